"""Doll 1, the missing marionette: a wooden puppet in a faded blue tunic,
still hanging from its cross; its head and legs are gone and their strings
hang loose."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, mitten
from svgkit import (CREAM, INK, THREAD, button, lin, limb_outline, patch, rad, smooth, stitches, threads, torn_cuff,
                    wound)

BLUE = "#5f7a94"
WOOD = "#a27a4e"
STRING = "#d9cdb4"


def string(g, a, b, loose=False):
    if loose:
        # a cut string: hangs slack and ends in a frayed knot
        mx, my = (a[0] + b[0]) / 2 + 8, (a[1] + b[1]) / 2
        g.path("M%s %s Q%s %s %s %s" % (a[0], a[1], mx, my, b[0], b[1]), stroke=STRING, stroke_width=1.8,
               stroke_opacity=0.85)
        g.circle(b[0], b[1], 3, fill=STRING)
        g.path("M%s %s L%s %s M%s %s L%s %s" % (b[0], b[1], b[0] - 4, b[1] + 9, b[0], b[1], b[0] + 3, b[1] + 10),
               stroke=STRING, stroke_width=1.4, stroke_opacity=0.8)
    else:
        g.path("M%s %s L%s %s" % (a[0], a[1], b[0], b[1]), stroke=STRING, stroke_width=1.8, stroke_opacity=0.85)


def joint(g, x, y, r):
    g.circle(x, y, r, fill="url(#woodr)", stroke=INK, stroke_width=3)
    g.circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill="#ffffff", fill_opacity=0.18)


def build():
    d = Doll("MissingMarionette", (640, 800), BLUE)
    d.defs += [
        rad("stain", 0.5, 0.5, 0.5, [(0, "#1a120c", 0.5), (1, "#1a120c", 0)]),
        lin("tunic", 0, 0, 0.2, 1, [(0, "#6f8aa4"), (0.6, "#4f6780"), (1, "#34465a")]),
        lin("trews", 0, 0, 1, 0, [(0, "#3e536a"), (0.5, "#58718b"), (1, "#34465a")]),
        lin("wood", 0, 0, 1, 0, [(0, "#7a5634"), (0.45, "#b88c5a"), (1, "#6e4c2c")]),
        rad("woodr", 0.4, 0.35, 0.7, [(0, "#c89c68"), (1, "#6e4c2c")]),
        rad("face", 0.4, 0.36, 0.7, [(0, "#e2cba4"), (0.65, "#bf9f74"), (1, "#7d6240")]),
    ]
    b = d.body
    # the cross it hangs from
    b.path("M196 34 L444 30 L446 48 L198 52 Z", fill="url(#wood)", stroke=INK, stroke_width=3.5,
           stroke_linejoin="round")
    b.path("M312 12 L330 12 L332 100 L314 100 Z", fill="url(#wood)", stroke=INK, stroke_width=3.5,
           stroke_linejoin="round")
    for x, y in ((204, 42), (436, 39), (322, 92), (276, 41), (366, 40)):
        b.circle(x, y, 3.5, fill="#2a1c10")
    head, ll, rl = d.part("Head", -10), d.part("LeftLeg", -22), d.part("RightLeg", 18)
    d.parts[:] = [ll, rl, head]
    string(b, (322, 92), (330, 160), True)
    string(b, (276, 41), (286, 578), True)
    string(b, (366, 40), (354, 570), True)
    string(b, (204, 42), (170, 270))
    string(b, (436, 39), (448, 516))
    # arms: one lifted by its string, one hanging
    for sleeve, fore, hand, rot in (([(254, 338), (224, 362), (196, 370)], [(194, 370), (178, 330), (170, 292)],
                                     (168, 274), 170),
                                    ([(386, 338), (414, 380), (428, 420)], [(430, 420), (440, 470), (446, 500)],
                                     (448, 520), 0)):
        b.path(limb_outline(fore, [22, 20, 18]), fill="url(#wood)", stroke=INK, stroke_width=3)
        b.path(limb_outline(sleeve, [44, 40, 38]), fill="url(#trews)", stroke=INK, stroke_width=3.5)
        joint(b, fore[0][0], fore[0][1], 13)
        mitten(b, hand[0], hand[1], 17, "#b88c5a", rot)
        b.circle(hand[0], hand[1] + (-8 if rot else 8), 3, fill=STRING)
    tunic = [(252, 318), (320, 310), (388, 318), (402, 400), (398, 476), (320, 486), (242, 476), (238, 400)]
    b.path(smooth(tunic), fill="url(#tunic)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    b.path("M240 440 L400 440 L400 458 L240 458 Z", fill="#3b2a1e", stroke=INK, stroke_width=3)
    b.path("M312 436 L330 436 L330 462 L312 462 Z", fill="none", stroke=BRASS_, stroke_width=3)
    for y in (350, 384, 416):
        button(b, 320, y, 9, "#c9b68e", "#4a3a28", "#4a3a28", False)
    b.ellipse(284, 400, 34, 46, fill="url(#stain)")
    b.ellipse(372, 452, 30, 18, fill="url(#stain)")
    patch(b, [(352, 360), (390, 366), (386, 404), (350, 398)], "#8aa0b4")
    stitches(b, smooth([(262, 330), (258, 400), (262, 432)], False), CREAM, 2.2, "6 6", 0.7)
    threads(b, 244, 476, 396, 476, 9, 12, 5, THREAD)
    head.seam = wound(b, 320, 318, 30, 11, 0, 71, "#34465a")
    ll.seam = wound(b, 286, 474, 20, 10, 0, 73, "#34465a")
    rl.seam = wound(b, 354, 474, 20, 10, 0, 75, "#34465a")

    # legs: blue breeches, a wooden knee ball, a wooden shin, a clog
    for p, x0, sx, seed in ((ll, 286, -1, 80), (rl, 354, 1, 82)):
        g = p.g
        shin = [(x0 - 2 * sx, 598), (x0 + 2 * sx, 660), (x0 + 4 * sx, 708)]
        g.path(limb_outline(shin, [26, 24, 22]), fill="url(#wood)", stroke=INK, stroke_width=3)
        g.ellipse(x0 + 14 * sx, 724, 32, 16, fill="#3b2a1e", stroke=INK, stroke_width=3.5)
        g.path("M%s 716 Q%s 710 %s 718" % (x0 + 14 * sx - 18, x0 + 14 * sx, x0 + 14 * sx + 18), stroke="#ffffff",
               stroke_opacity=0.15, stroke_width=2)
        cover(g, x0, 474, 20, 10, 0, "#4f6780")
        thigh = [(x0, 470), (x0 - 1 * sx, 530), (x0 - 2 * sx, 582)]
        g.path(limb_outline(thigh, [52, 46, 40]), fill="url(#trews)", stroke=INK, stroke_width=3.5)
        g.path("M%s 462 L%s 462 L%s 488 L%s 488 Z" % (x0 - 31, x0 + 31, x0 + 29, x0 - 29), fill="#4f6780")
        torn_cuff(g, x0 - 31, 464, x0 + 31, 464, "#4f6780", seed, 9, -1)
        stitches(g, smooth([(x0 - 6 * sx, 492), (x0 - 7 * sx, 540), (x0 - 8 * sx, 574)], False), CREAM, 2, "6 6",
                 0.6)
        joint(g, x0 - 2 * sx, 594, 17)
    # head: carved wood with a hinged jaw, faded blue cap, buttons for eyes
    g = head.g
    cover(g, 320, 318, 30, 11, 0, "#cfc2a6")
    g.path("M306 262 L334 262 L336 318 L304 318 Z", fill="url(#wood)", stroke=INK, stroke_width=3)
    g.path(smooth([(266, 300), (320, 290), (374, 300), (360, 326), (320, 332), (280, 326)]), fill="#e0d4bc",
           stroke=INK, stroke_width=3)
    for i in range(7):
        x = 276 + i * 15
        g.path("M%s 300 Q%s 322 %s 304" % (x, x + 7, x + 14), stroke="#8f8270", stroke_width=2)
    torn_cuff(g, 272, 322, 368, 322, "#cfc2a6", 88, 9, 1)
    g.ellipse(320, 200, 76, 86, fill="url(#face)", stroke=INK, stroke_width=5)
    # the cap and its tassel
    g.path(smooth([(246, 176), (262, 120), (320, 100), (378, 120), (394, 176), (320, 158)]), fill=BLUE, stroke=INK,
           stroke_width=4)
    stitches(g, smooth([(254, 170), (320, 152), (386, 170)], False), CREAM, 2.2, "6 5", 0.8)
    g.path("M372 128 Q410 120 420 150", stroke=BLUE, stroke_width=10, stroke_linecap="round")
    g.circle(420, 158, 10, fill="#8aa0b4", stroke=INK, stroke_width=2.5)
    button(g, 292, 200, 15, "#6f8aa4", "#1e2a36")
    # one eye hangs by its thread; the paint has run beneath it
    g.path("M340 212 Q346 236 352 250 L344 252 Q338 232 334 212 Z", fill="#4f6780", fill_opacity=0.5)
    g.path("M348 200 Q354 214 350 226", stroke=CREAM, stroke_width=1.8)
    g.ellipse(348, 200, 12, 10, fill="#1e160e")
    button(g, 350, 230, 14, "#6f8aa4", "#1e2a36")
    # painted mouth and the jaw's two cuts
    g.path("M296 240 Q320 250 344 240", stroke="#5c1712", stroke_width=5, stroke_linecap="round")
    g.path("M296 242 L298 278 M344 242 L342 278", stroke=INK, stroke_width=3, stroke_linecap="round")
    g.circle(270, 228, 12, fill="#b06a5a", fill_opacity=0.3)
    g.circle(370, 228, 12, fill="#b06a5a", fill_opacity=0.3)
    g.path("M262 180 Q270 150 296 140", stroke="#ffffff", stroke_opacity=0.18, stroke_width=5,
           stroke_linecap="round")
    g.circle(320, 116, 4, fill="#2a1c10")
    # the close-up: the jaw has dropped on its hinge
    o = _G()
    o.path("M296 240 Q320 250 344 240 L343 266 Q320 276 297 266 Z", fill="#0b0706", stroke=INK, stroke_width=3)
    o.path("M297 266 L298 282 M343 266 L342 282", stroke=INK, stroke_width=3, stroke_linecap="round")
    stare(o, 292, 200)
    stare(o, 350, 230)
    d.closeup = closeup_doc(d, [head.g, o], 320, 196, 4.8, 6, "#1e2630")
    return d


BRASS_ = "#c9a54a"
