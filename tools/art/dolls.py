#!/usr/bin/env python3
"""Draws every doll of Grimsew: the body with its wounds, each torn-off part
on its own canvas, the whole doll, the jumpscare close-up and layout.json.

    python3 tools/art/dolls.py            (writes assets/sprites/dolls/)

All of one doll is drawn in one space (its body canvas); a part's file is
that same drawing cut to the part's own box, so a part laid centred at its
"attached" point over Body.svg is exactly Whole.svg. Deterministic: every
ragged edge comes from a fixed seed.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import mimic  # noqa: E402
import marionette  # noqa: E402
import suicide  # noqa: E402
import silent  # noqa: E402
import wax  # noqa: E402
import carpenter  # noqa: E402
import twins  # noqa: E402


# the tutorial doll is the altered mimic with only its head off
DOLLS = [lambda: mimic.build(tutorial=True), mimic.build, marionette.build, suicide.build, silent.build, wax.build,
         carpenter.build, twins.build]


NOTES = {
    "Tutorial": "The altered mimic as the first run meets it: only its head is torn off (arms and legs are part "
                "of Body), so the tutorial offers the head alone. Same drawing and scale as AlteredMimic, whose "
                "close-up it shares.",
    "AlteredMimic": "Doll 0. Porcelain head on a rose rag dress: one glass eye, one button, a grin painted too "
                    "wide and sewn shut. Accent: faded rose.",
    "MissingMarionette": "Doll 1. Wooden puppet in a faded blue tunic, still on its cross; the strings of the "
                         "missing head and legs hang cut. Accent: faded blue.",
    "SuicideDoll": "Doll 2. A limp sackcloth rag doll in a lilac pinafore, slumped, head lolled, hair over its "
                   "eyes. Nothing but stillness; no harm shown. Accent: faded lilac.",
    "SilentDoll": "Doll 3. Tall and thin in slate mourning cloth under a black veil, mouth sewn shut. It keeps "
                  "its head; the four limbs come off. Accent: slate.",
    "WaxDoll": "Doll 4. Wax head, hands and legs on a stained cloth shift, all of it running; a burnt wick on "
               "its head. Accent: sickly yellow.",
    "CarpenterDoll": "Doll 5. Jointed raw wood in a leather apron, shavings for hair, a hammer in its hand. "
                     "Accent: raw wood.",
    "SiameseTwins": "Doll 6. Two heads on one body sewn from a red half and a bone half. LeftHead and RightHead "
                    "are the siamese pair (type SiamesePart): either may be picked and both are sewn on "
                    "together. Extra Join (in \"extras\", not a torn-off part) is the strip that binds the "
                    "two heads once they are on: the siamese extra part, hidden until then. Accent: the red "
                    "half.",
}

PURPOSE = {"Body.svg": "the doll without its torn-off parts, wounds where they go",
           "Whole.svg": "the doll with every part on (gallery, stories, new-doll popup)",
           "Closeup.svg": "the jumpscare close-up, full screen",
           "layout.json": "canvas size, the drawn doll's box, accent and where each part is sewn on"}


def svg_size(path):
    import re
    head = open(path).read(300)
    m = re.search(r'width="(\d+)" height="(\d+)"', head)
    return "%sx%s" % m.groups()


def readme(layouts):
    out = ["# Doll art", "",
           "Drawn by `tools/art/dolls.py` (python3, standard library only; rerun it to remake every file here)",
           "and checked through SDL_image, as the game loads them, with `python3 tools/art/check.py`, which",
           "renders each file and lays every part at its attached point over the body to compare with Whole.",
           "",
           "## How a doll fits together", "",
           "- Every picture of a doll is drawn at its on-screen size in design pixels (1920x1080 frame).",
           "  Body.svg and Whole.svg share the doll canvas (`size` in layout.json).",
           "- `figure`: the drawn doll's own box on that canvas, left bottom and right top (px from the",
           "  canvas centre, y up): how tall the doll stands, whatever margin the canvas leaves.",
           "- A part's sprite placed with its centre at `attached` (px from the doll canvas centre, y up)",
           "  over Body.svg gives exactly Whole.svg. Parts never overlap each other, so their drawing order",
           "  does not matter; each one covers its own wound.",
           "- `seam`: the wound's two ends on the body (same units); the sew points go in two rows along it.",
           "- `detachedRotation`: a suggested tilt in degrees for the part lying on the table.",
           "- `type`: the part's kind (`normal`, or `SiamesePart` for the twins' heads).",
           "- `parts` are listed in a suggested order for the clues (limbs first, the head last).",
           "- Left and Right are as seen on screen.",
           "- The sprite key is `Sprite/dolls/<Key>/<Name>` -> `assets/sprites/dolls/<Key>/<Name>.svg`.",
           ""]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "dolls")
    for layout in layouts:
        key = layout["doll"]
        out += ["## %s" % key, "", NOTES[key], "", "| File | Size (px) | File (KB) | What it is |", "|---|---|---|---|"]
        names = ["Body.svg", "Whole.svg"] + [p["name"] + ".svg" for p in layout["parts"]]
        names += [p["name"] + ".svg" for p in layout.get("extras", [])]
        if os.path.exists(os.path.join(root, key, "Closeup.svg")):
            names.append("Closeup.svg")
        names.append("layout.json")
        parts = {p["name"] + ".svg": p for p in layout["parts"] + layout.get("extras", [])}
        for n in names:
            size = "-" if n.endswith(".json") else svg_size(os.path.join(root, key, n))
            if n in parts:
                p = parts[n]
                what = "torn-off part, sewn on at %s" % (p["attached"],) if "seam" in p else \
                    "extra, shown at %s once the siamese pair is on" % (p["attached"],)
            else:
                what = PURPOSE[n]
            kb = os.path.getsize(os.path.join(root, key, n)) / 1024.0
            out.append("| %s | %s | %.1f | %s |" % (n, size, kb, what))
        out.append("")
    with open(os.path.join(root, "README.md"), "w") as fh:
        fh.write("\n".join(out))


def main():
    only = sys.argv[1:]
    layouts = []
    for build in DOLLS:
        doll = build()
        layout = doll.write() if not only or doll.key in only else None
        if layout is None:
            continue
        layouts.append(layout)
        print("%-18s %s" % (doll.key, ", ".join(p["name"] for p in layout["parts"])))
    if not only:
        readme(layouts)


if __name__ == "__main__":
    main()
