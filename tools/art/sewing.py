#!/usr/bin/env python3
"""Draws the sewing pieces: the needle (and its selected look), the sew
points open and sewn, a thread segment and the part button.

    python3 tools/art/sewing.py           (writes assets/sprites/sewing/)
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import BONE, CREAM, INK, INK2, RED, RED2, THREAD, Group, document, lin, poly, rad, xstitch  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sprites", "sewing")
GLOW = "#f2d9a0"

DEFS = [
    lin("steel", 0, 0, 1, 0, [(0, "#6f6a63"), (0.45, "#ece6da"), (1, "#5b5650")]),
    rad("hole", 0.5, 0.5, 0.5, [(0, "#070504"), (0.6, "#1a1210"), (1, "#3a2c24")]),
    lin("cloth", 0, 0, 0.3, 1, [(0, "#3a2c24"), (0.55, "#2a201a"), (1, "#1a1310")]),
    lin("clothsel", 0, 0, 0.3, 1, [(0, "#54443a"), (0.55, "#3e322a"), (1, "#2a201a")]),
]

# The needle lies on a slant with its point at the very centre of its
# canvas, so placing the sprite centred on a sew point puts the point on it.
NEEDLE = [(80, 80), (86, 62), (140, 12), (150, 20), (96, 70)]


def needle(selected):
    g = Group()
    shaft = "M80 80 L88 64 L138 14 Q150 8 148 24 L98 72 Z"
    if selected:
        for w, op in ((30, 0.16), (20, 0.28), (11, 0.45)):
            g.path(shaft, stroke=GLOW, stroke_width=w, stroke_opacity=op, stroke_linejoin="round")
        g.circle(80, 80, 18, fill=GLOW, fill_opacity=0.28)
        g.circle(80, 80, 10, fill=GLOW, fill_opacity=0.35)
    g.path(shaft, fill="url(#steel)", stroke=INK2, stroke_width=3, stroke_linejoin="round")
    g.path("M132 24 L142 16", stroke=INK2, stroke_width=4, stroke_linecap="round")
    g.path("M92 66 L132 28", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.5, stroke_linecap="round")
    # thread through the eye, trailing off
    tail = "M138 20 C150 40 132 60 118 86 C106 108 118 130 132 148"
    g.path(tail, stroke=RED, stroke_width=5, stroke_linecap="round")
    g.path(tail, stroke="#b8322a", stroke_width=2, stroke_dasharray="6 5", stroke_linecap="round")
    # drawn on a 160 grid, shown at the scale of the dolls it sews; the glow
    # gets a margin of its own (same scale, same centre) so its edge is never
    # cut off square round the eye
    if selected:
        return document(g.svg(), DEFS, (-20, -20, 200, 200)).replace('width="200" height="200"',
                                                                     'width="140" height="140"', 1)
    return document(g.svg(), DEFS, (0, 0, 160, 160)).replace('width="160" height="160"', 'width="112" height="112"',
                                                             1)


def sew_point(done):
    g = Group()
    g.circle(24, 24, 21, fill=BONE, fill_opacity=0.18)
    g.circle(24, 24, 15, fill="none", stroke=INK, stroke_width=5)
    g.circle(24, 24, 15, fill="none", stroke=CREAM, stroke_width=3, stroke_dasharray="5 4")
    g.circle(24, 24, 9, fill="url(#hole)", stroke=INK, stroke_width=2)
    if done:
        g.path("M12 12 L36 36 M36 12 L12 36", stroke=INK, stroke_width=7, stroke_linecap="round")
        g.path("M12 12 L36 36 M36 12 L12 36", stroke=RED2, stroke_width=4.5, stroke_linecap="round")
        g.path("M14 14 L22 22 M34 14 L28 20", stroke="#d8564a", stroke_width=1.5, stroke_linecap="round",
               stroke_opacity=0.8)
    else:
        g.path("M20 20 Q22 18 25 18", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.35,
               stroke_linecap="round")
    # drawn on a 48 grid, shown at 20 px: the dolls' wounds are 26 to 66 px long and hold two rows
    return document(g.svg(), DEFS, (0, 0, 48, 48)).replace('width="48" height="48"', 'width="20" height="20"', 1)


def thread():
    # 64 px long, 8 high; the twist repeats every 8 px so it tiles end to end
    g = Group()
    g.path("M0 4 L64 4", stroke=INK, stroke_width=6)
    g.path("M0 4 L64 4", stroke=RED2, stroke_width=3.6)
    twist = " ".join("M%d 5.6 L%d 2.4" % (x, x + 3) for x in range(0, 64, 8))
    g.path(twist, stroke="#c0443a", stroke_width=1.4, stroke_linecap="round")
    g.path("M0 3 L64 3", stroke="#ffffff", stroke_width=0.8, stroke_opacity=0.2)
    return document(g.svg(), DEFS, (0, 0, 64, 8))


def part_button(selected):
    g = Group()
    edge = [(12, 14), (80, 9), (150, 13), (209, 10), (212, 80), (209, 150), (211, 210), (140, 213), (70, 209),
            (10, 212), (13, 140), (9, 70)]
    if selected:
        g.path(poly([(4, 4), (218, 4), (218, 218), (4, 218)]), stroke=GLOW, stroke_width=7, stroke_opacity=0.75,
               stroke_linejoin="round")
        g.path(poly([(4, 4), (218, 4), (218, 218), (4, 218)]), stroke="#efe3c6", stroke_width=2.5,
               stroke_opacity=0.8, stroke_linejoin="round")
    g.path(poly(edge), fill="url(#clothsel)" if selected else "url(#cloth)", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    col, w = (BONE, 3.4) if selected else (THREAD, 2.4)
    g.path(poly([(24, 24), (198, 24), (198, 198), (24, 198)]), stroke=col, stroke_width=w, stroke_dasharray="10 7",
           stroke_linecap="round")
    for x, y in ((15, 15), (207, 15), (15, 207), (207, 207)):
        xstitch(g, x, y, 7, col, 2.6)
    return document(g.svg(), DEFS, (0, 0, 222, 222))


def part_halo():
    """Behind a part picked out by the remote: a warm pool of light centred on
    the part and a ring of bone running stitches around it. Stretched to the
    part's button (a touch target, larger than a thin limb), so it reads as
    one glow from across a room, with nothing offset to read as a double."""
    g = Group()
    g.ellipse(150, 150, 148, 148, fill="url(#halo)")
    g.ellipse(150, 150, 128, 128, fill="none", stroke="#3a2410", stroke_width=9, stroke_opacity=0.55)
    g.ellipse(150, 150, 128, 128, fill="none", stroke=BONE, stroke_width=5, stroke_dasharray="16 10", stroke_linecap="round")
    return document(g.svg(), [rad("halo", 0.5, 0.5, 0.5, [(0, "#ffd890", 0.85), (0.55, "#f0b45a", 0.7),
                                                          (0.8, "#c97a2a", 0.45), (1, "#c97a2a", 0)])],
                    (0, 0, 300, 300))


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"Needle.svg": needle(False), "NeedleSelected.svg": needle(True), "SewPoint.svg": sew_point(False),
             "SewPointDone.svg": sew_point(True), "Thread.svg": thread(), "PartButton.svg": part_button(False),
             "PartButtonSelected.svg": part_button(True), "PartHalo.svg": part_halo()}
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w") as fh:
            fh.write(text)
        print(name)
    rows = [("Needle.svg", "112x112", "the sewing needle; its point is at the centre of the canvas, so the sprite "
                                      "centred on a sew point puts the point on it"),
            ("NeedleSelected.svg", "140x140", "the same needle, at the same scale and centre, in the warm selection "
             "glow (television focus); the canvas is larger so the glow is not cut off"),
            ("SewPoint.svg", "20x20", "a sew point still to be sewn: a hole ringed with bone thread"),
            ("SewPointDone.svg", "20x20", "a sew point already sewn: the hole crossed with red thread"),
            ("Thread.svg", "64x8", "a straight run of red thread, left to right; its twist repeats every 8 px, "
                                    "so it tiles end to end or stretches along a stitch"),
            ("PartButton.svg", "222x222", "the cloth patch behind a torn-off part's picture in the part row"),
            ("PartButtonSelected.svg", "222x222", "the same patch when selected: lighter cloth, bone stitching "
                                                  "and the warm selection tint"),
            ("PartHalo.svg", "300x300", "behind a torn-off part the remote selects, stretched to its button and "
                                        "centred on it: a warm glow ringed with bone running stitches")]
    text = ["# Sewing art", "", "Drawn by `tools/art/sewing.py` (python3, standard library only; rerun it to remake",
            "these files). Sizes are design pixels of the 1920x1080 frame.", "", "| File | Size (px) | What it is |",
            "|---|---|---|"] + ["| %s | %s | %s |" % r for r in rows]
    with open(os.path.join(OUT, "README.md"), "w") as fh:
        fh.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
