"""The practice doll of the first run: plain muslin, only its head torn off."""

from dollkit import Doll, arm_tube, cover, mitten
from svgkit import (BRASS, CREAM, INK, INK2, RED, THREAD, button, cross_seam, lin, patch, rad, smooth, stitches,
                    torn_cuff, wound, xstitch)

MUSLIN = "#d6c7a4"


def build():
    d = Doll("Tutorial", (560, 760), "#c9b48a")
    d.defs += [
        rad("mus", 0.4, 0.35, 0.75, [(0, "#e6d9ba"), (0.6, "#cdbb94"), (1, "#9c8b68")]),
        lin("musb", 0, 0, 0.2, 1, [(0, "#d9caa7"), (1, "#a8956f")]),
    ]
    b = d.body
    # legs, then arms behind the torso's edge
    for sx in (-1, 1):
        x = 280 + sx * 46
        leg = [(x, 500), (x + sx * 6, 600), (x + sx * 10, 690)]
        arm_tube(b, leg, [62, 56, 52], "url(#musb)", 11 + sx)
        b.ellipse(x + sx * 16, 704, 40, 24, fill="#3a2c24", stroke=INK, stroke_width=3.5)
        b.path("M%d 690 Q%d 684 %d 694" % (x + sx * 16 - 20, x + sx * 16, x + sx * 16 + 20), stroke=THREAD,
               stroke_width=2, stroke_opacity=0.6)
    for sx in (-1, 1):
        arm = [(280 + sx * 82, 330), (280 + sx * 128, 400), (280 + sx * 150, 470)]
        arm_tube(b, arm, [50, 44, 40], "url(#musb)", 21 + sx)
        mitten(b, 280 + sx * 154, 492, 26, MUSLIN, -sx * 20)
    torso = [(200, 300), (280, 288), (360, 300), (378, 400), (384, 510), (280, 540), (176, 510), (182, 400)]
    b.path(smooth(torso), fill="url(#mus)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    stitches(b, smooth([(280, 318), (282, 420), (280, 528)], False), THREAD, 2.4, "7 6", 0.8)
    stitches(b, smooth([(192, 506), (280, 528), (368, 506)], False), THREAD, 2.4, "7 6", 0.8)
    # a practice tag pinned to the chest and an old mended tear
    patch(b, [(300, 360), (352, 366), (348, 410), (298, 404)], "#b9a27a")
    b.path("M296 372 L330 350", stroke=BRASS, stroke_width=3.5, stroke_linecap="round")
    b.circle(330, 350, 4, fill=BRASS)
    b.path("M214 430 L236 452 L226 470", stroke="#5a4a36", stroke_width=3, stroke_linejoin="round")
    cross_seam(b, 214, 430, 226, 470, 4, 12, CREAM, 2.2)
    xstitch(b, 250, 370, 9, RED, 3.2)
    head = d.part("Head", -14)
    head.seam = wound(b, 280, 300, 36, 13, 0, 5, "#8f7d5c")

    g = head.g
    cover(g, 280, 300, 36, 13, 0, "#c2b08a")
    g.path(smooth([(238, 250), (322, 250), (326, 306), (234, 306)]), fill="url(#musb)", stroke=INK,
           stroke_width=4)
    torn_cuff(g, 232, 304, 328, 304, "#c2b08a", 31, 10, 1)
    g.circle(280, 170, 104, fill="url(#mus)", stroke=INK, stroke_width=5)
    stitches(g, smooth([(190, 120), (230, 84), (280, 72), (330, 84), (370, 120)], False), THREAD, 2.4, "7 6",
             0.8)
    patch(g, [(300, 96), (352, 110), (346, 146), (296, 134)], "#b49d74")
    button(g, 240, 170, 21, "#2a1f18")
    button(g, 322, 166, 19, "#7d6a4c", "#2a1f18")
    g.path("M236 226 Q280 236 326 222", stroke=INK2, stroke_width=4, stroke_linecap="round")
    cross_seam(g, 238, 227, 324, 223, 6, 12, CREAM, 2.4)
    g.circle(212, 204, 13, fill="#b0705a", fill_opacity=0.25)
    g.circle(350, 200, 13, fill="#b0705a", fill_opacity=0.25)
    return d
