"""Doll 5, the carpenter doll: a jointed figure of raw wood in a leather
apron, shavings for hair, a hammer still in its hand; its limbs are
pulled out of their sockets."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover
from svgkit import CREAM, INK, button, lin, limb_outline, poly, rad, smooth, stitches, wound

WOOD = "#b98a55"


def grain(g, pts_list, opacity=0.35):
    for p in pts_list:
        g.path(smooth(p, False), stroke="#5e3e1e", stroke_width=1.8, stroke_opacity=opacity, stroke_linecap="round")


def ball(g, x, y, r):
    g.circle(x, y, r, fill="url(#woodr)", stroke=INK, stroke_width=3)
    g.path("M%s %s Q%s %s %s %s" % (x - r * 0.5, y - r * 0.2, x - r * 0.3, y - r * 0.6, x + r * 0.2, y - r * 0.6),
           stroke="#ffffff", stroke_opacity=0.22, stroke_width=2.5, stroke_linecap="round")


def nail(g, x, y):
    g.circle(x, y, 5, fill="#6f6a62", stroke=INK, stroke_width=2)
    g.circle(x - 1.5, y - 1.5, 1.8, fill="#c9c2b4")


def segment(g, a, b, w0, w1):
    g.path(limb_outline([a, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), b], [w0, (w0 + w1) / 2, w1]), fill="url(#wood)",
           stroke=INK, stroke_width=3.5)
    grain(g, [[(a[0] - 3, a[1] + 8), ((a[0] + b[0]) / 2 - 5, (a[1] + b[1]) / 2), (b[0] - 2, b[1] - 6)]], 0.3)


def build():
    d = Doll("CarpenterDoll", (640, 800), WOOD)
    d.defs += [
        rad("stain", 0.5, 0.5, 0.5, [(0, "#3a2414", 0.55), (1, "#3a2414", 0)]),
        lin("wood", 0, 0, 1, 0.2, [(0, "#8a6034"), (0.45, "#c99a62"), (1, "#7d552c")]),
        rad("woodr", 0.38, 0.34, 0.7, [(0, "#d6a86e"), (1, "#7a5229")]),
        lin("block", 0, 0, 1, 1, [(0, "#d0a46c"), (0.55, "#b48450"), (1, "#7a5229")]),
        lin("leather", 0, 0, 0.2, 1, [(0, "#6a4428"), (1, "#3a2414")]),
    ]
    b = d.body
    la, ra = d.part("LeftArm", -26), d.part("RightArm", 30)
    ll, rl = d.part("LeftLeg", -14), d.part("RightLeg", 18)
    head = d.part("Head", -12)
    # chest block, waist ball, pelvis block
    ball(b, 320, 452, 22)
    b.path(poly([(266, 462), (374, 462), (380, 548), (260, 548)]), fill="url(#block)", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    b.path(poly([(246, 322), (394, 322), (380, 442), (260, 442)]), fill="url(#block)", stroke=INK, stroke_width=5,
           stroke_linejoin="round")
    b.ellipse(360, 400, 30, 24, fill="url(#stain)")
    b.ellipse(290, 520, 26, 16, fill="url(#stain)")
    grain(b, [[(262, 340), (300, 352), (340, 346), (378, 358)], [(270, 400), (318, 410), (372, 404)],
              [(272, 488), (320, 496), (368, 490)]])
    # the apron, its pocket and tools
    b.path(smooth([(272, 366), (368, 366), (376, 460), (380, 522), (320, 532), (260, 522), (264, 460)]),
           fill="url(#leather)", stroke=INK, stroke_width=4)
    b.path("M276 368 L262 326 M364 368 L378 326", stroke="#3a2414", stroke_width=7, stroke_linecap="round")
    stitches(b, smooth([(278, 378), (270, 450), (266, 516)], False), CREAM, 2, "6 5", 0.7)
    stitches(b, smooth([(362, 378), (370, 450), (374, 516)], False), CREAM, 2, "6 5", 0.7)
    b.path(poly([(286, 448), (354, 448), (352, 500), (288, 500)]), fill="#4a2e1a", stroke=INK, stroke_width=3)
    stitches(b, poly([(292, 454), (348, 454), (346, 494), (294, 494)]), CREAM, 1.8, "5 4", 0.7)
    b.path(poly([(300, 416), (310, 416), (310, 464), (300, 464)]), fill="#c9a54a", stroke=INK, stroke_width=2.5)
    b.path("M300 416 L305 402 L310 416 Z", fill="#2a1c10")
    b.path(poly([(322, 426), (344, 422), (346, 464), (324, 466)]), fill="#d9c27a", stroke=INK, stroke_width=2.5)
    for y in (434, 444, 454):
        b.path("M324 %d L332 %d" % (y, y - 1), stroke=INK, stroke_width=1.5)
    for x, y in ((258, 334), (382, 334), (270, 540), (370, 540)):
        nail(b, x, y)
    la.seam = wound(b, 250, 348, 12, 22, 0, 181, "#6a4428")
    ra.seam = wound(b, 390, 348, 12, 22, 0, 183, "#6a4428")
    ll.seam = wound(b, 292, 552, 17, 9, 0, 185, "#5e3e1e")
    rl.seam = wound(b, 348, 552, 17, 9, 0, 187, "#5e3e1e")
    head.seam = wound(b, 320, 326, 26, 10, 0, 189, "#5e3e1e")

    for p, sx in ((la, -1), (ra, 1)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 640 - x)
        if sx > 0:
            # the hammer, head down, hanging from the hand
            g.path(poly([(X(196), 540), (X(206), 540), (X(210), 636), (X(198), 636)]), fill="#8a6034", stroke=INK,
                   stroke_width=3)
            g.path(poly([(X(170), 630), (X(236), 626), (X(238), 650), (X(172), 654)]), fill="#55504a", stroke=INK,
                   stroke_width=3.5)
            g.path("M%d 634 L%d 632" % (X(180), X(226)), stroke="#9a948a", stroke_width=2)
        cover(g, X(250), 348, 12, 22, 0, "#8a6034")
        ball(g, X(248), 348, 20)
        segment(g, (X(240), 360), (X(222), 428), 34, 30)
        ball(g, X(220), 440, 14)
        segment(g, (X(218), 452), (X(206), 516), 28, 24)
        g.path(smooth([(X(190), 514), (X(222), 512), (X(224), 548), (X(206), 562), (X(188), 548)]),
               fill="url(#woodr)", stroke=INK, stroke_width=3)
    for p, x0, sx in ((ll, 292, -1), (rl, 348, 1)):
        g = p.g
        cover(g, x0, 552, 17, 9, 0, "#8a6034")
        ball(g, x0, 556, 18)
        segment(g, (x0, 568), (x0 - sx * 2, 630), 36, 32)
        ball(g, x0 - sx * 2, 642, 15)
        segment(g, (x0 - sx * 2, 654), (x0 - sx * 2, 712), 30, 26)
        g.path(poly([(x0 - 22 + sx * 6, 712), (x0 + 22 + sx * 6, 712), (x0 + 26 + sx * 14, 744),
                     (x0 - 20 + sx * 2, 744)]), fill="url(#block)", stroke=INK, stroke_width=3.5,
               stroke_linejoin="round")
    # the head: a carved block, shavings for hair
    g = head.g
    cover(g, 320, 326, 26, 10, 0, "#8a6034")
    g.path(poly([(304, 256), (336, 256), (338, 330), (302, 330)]), fill="url(#wood)", stroke=INK, stroke_width=3)
    g.path(smooth([(252, 110), (320, 96), (388, 110), (394, 200), (380, 262), (320, 276), (260, 262), (246, 200)]),
           fill="url(#block)", stroke=INK, stroke_width=5)
    grain(g, [[(262, 130), (300, 142), (344, 134), (380, 146)], [(256, 226), (290, 236), (330, 228)],
              [(360, 240), (380, 230)]])
    curls = []
    for i, x in enumerate(range(252, 392, 18)):
        y = 104 - (8 if i % 2 else 0)
        curls.append("M%d %d Q%d %d %d %d Q%d %d %d %d" % (x, y + 10, x - 6, y - 14, x + 10, y - 16, x + 22, y - 10,
                                                           x + 14, y + 4))
    g.path(" ".join(curls), stroke="#e0c08a", stroke_width=7, stroke_linecap="round")
    g.path(" ".join(curls), stroke="#8a6034", stroke_width=2, stroke_linecap="round", stroke_opacity=0.6)
    for x in (290, 350):
        g.circle(x, 176, 22, fill="#4a2e1a", fill_opacity=0.55)
        button(g, x, 174, 16, "#7a5229", "#2a1c10", CREAM)
    # a carved grin of saw teeth
    teeth = [(276, 226)]
    for i in range(8):
        teeth.append((282 + i * 11, 238 if i % 2 == 0 else 228))
    teeth.append((364, 226))
    g.path(smooth([(272, 222), (320, 232), (368, 222), (360, 252), (320, 260), (280, 252)]), fill="#2a1c10",
           stroke=INK, stroke_width=3)
    g.path(poly(teeth + [(364, 226), (360, 236), (280, 236)]), fill="#d8c4a0", stroke=INK, stroke_width=1.5)
    g.path("M318 120 L326 168 L316 200", stroke="#4a2e1a", stroke_width=3, stroke_linejoin="round")
    nail(g, 372, 124)
    # the close-up: the saw-tooth grin, too near
    o = _G()
    stare(o, 290, 174)
    stare(o, 350, 174)
    d.closeup = closeup_doc(d, [head.g, o], 320, 182, 4.5, -5, "#2a1c10")
    return d
