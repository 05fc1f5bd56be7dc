#!/usr/bin/env python3
"""Renders the doll art through SDL_image (nanosvg), as the game does.

    python3 tools/art/check.py [Key ...]    PNGs land in /tmp/grimsew-art/

Regenerates the dolls first. For each doll: every SVG alone, and a sheet of Body (seams marked) | Body with
every part laid at its attached point | Whole, with the difference printed; where parts overlap one another; and
whether any wound still shows on the whole doll.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = "/tmp/grimsew-art"
TOOL = os.path.join(OUT, "render_check")


def main():
    os.makedirs(OUT, exist_ok=True)
    subprocess.check_call(["cc", "-O2", "-Wall", "-o", TOOL, os.path.join(HERE, "render_check.c"),
                           "-I/usr/include/SDL2", "-lSDL2", "-lSDL2_image"])
    env = dict(os.environ, GRIMSEW_ART_CHECK=OUT)
    subprocess.check_call([sys.executable, os.path.join(HERE, "dolls.py")], env=env, stdout=subprocess.DEVNULL)
    dolls = os.path.join(ROOT, "assets", "sprites", "dolls")
    keys = sys.argv[1:] or sorted(k for k in os.listdir(dolls) if os.path.isdir(os.path.join(dolls, k)))
    for key in keys:
        d = os.path.join(dolls, key)
        for name in sorted(os.listdir(d)):
            if name.endswith(".svg"):
                subprocess.check_call([TOOL, "one", os.path.join(d, name),
                                       os.path.join(OUT, "%s_%s.png" % (key, name[:-4]))], stdout=subprocess.DEVNULL)
        layout = json.load(open(os.path.join(d, "layout.json")))
        args = [TOOL, "doll", os.path.join(OUT, key + "_sheet.png"), os.path.join(d, "Body.svg"),
                os.path.join(d, "Whole.svg")]
        for p in layout["parts"]:
            (x1, y1), (x2, y2) = p["seam"]
            args += [os.path.join(d, p["name"] + ".svg"), str(p["attached"][0]), str(p["attached"][1]),
                     str(x1), str(y1), str(x2), str(y2)]
        for p in layout.get("extras", []):
            args += [os.path.join(d, p["name"] + ".svg"), str(p["attached"][0]), str(p["attached"][1]),
                     "0", "0", "0", "0"]
        print(key, end=": ")
        sys.stdout.flush()
        subprocess.check_call(args)
        print("  wounds left showing on the whole doll", end=": ")
        sys.stdout.flush()
        subprocess.check_call([TOOL, "doll", os.path.join(OUT, key + "_wounds.png"),
                               os.path.join(OUT, key + "_WholeClean.svg"), os.path.join(d, "Whole.svg")])


if __name__ == "__main__":
    main()
