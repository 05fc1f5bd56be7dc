"""Doll 4, the wax doll: a wax head, arms and legs on a stained cloth shift,
all of it sagging; the wax has run down the dress and the wick on its head
is burnt black."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, drip
from svgkit import (BONE, CREAM, INK, INK2, THREAD, button, cross_seam, lin, limb_outline, patch, rad, smooth,
                    stitches, threads, torn_cuff, wound)

WAX = "#d8c25a"


def build():
    d = Doll("WaxDoll", (640, 800), WAX)
    d.defs += [
        rad("waxr", 0.4, 0.34, 0.72, [(0, "#f0e39a"), (0.55, "#d8c25a"), (1, "#8f7826")]),
        lin("waxl", 0, 0, 1, 0, [(0, "#a48c34"), (0.45, "#e6d47a"), (1, "#98802c")]),
        lin("shift", 0, 0, 0.25, 1, [(0, "#d3cab0"), (0.6, "#b4aa8c"), (1, "#7e765e")]),
        rad("stain", 0.5, 0.5, 0.5, [(0, "#8f7826", 0.55), (1, "#8f7826", 0)]),
    ]
    b = d.body
    la, ra = d.part("LeftArm", -30), d.part("RightArm", 26)
    ll, rl = d.part("LeftLeg", -18), d.part("RightLeg", 16)
    head = d.part("Head", 16)
    shift = [(250, 336), (320, 328), (390, 336), (412, 400), (430, 500), (452, 592), (400, 606), (320, 614),
             (240, 606), (188, 592), (210, 500), (228, 400)]
    b.path(smooth(shift), fill="url(#shift)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    for x0, x1 in ((290, 250), (320, 320), (350, 392)):
        b.path("M%d 360 Q%d 480 %d 600" % (x0, (x0 + x1) / 2 + 4, x1), stroke=INK2, stroke_width=3.5,
               stroke_opacity=0.3)
    b.ellipse(360, 520, 60, 40, fill="url(#stain)")
    b.ellipse(260, 440, 40, 30, fill="url(#stain)")
    stitches(b, smooth([(196, 588), (240, 600), (320, 606), (400, 600), (446, 588)], False), THREAD, 2.4, "7 6")
    threads(b, 196, 606, 446, 606, 10, 12, 21, THREAD)
    patch(b, [(262, 480), (304, 486), (298, 528), (258, 522)], "#9a906f")
    # a ribbon at the waist, the bow gone limp
    b.path("M214 452 Q320 470 426 452 L428 470 Q320 490 212 470 Z", fill="#8f7826", stroke=INK, stroke_width=3)
    b.path("M320 468 L292 500 L302 506 Z M320 468 L346 504 L336 508 Z", fill="#8f7826", stroke=INK,
           stroke_width=2.5, stroke_linejoin="round")
    # wax that ran down from the neck onto the cloth
    for x, y, L, w in ((300, 340, 46, 12), (336, 340, 70, 14), (356, 338, 30, 9), (284, 338, 24, 8)):
        drip(b, x, y, L, w, WAX)
    la.seam = wound(b, 252, 364, 12, 24, 4, 141, "#7e765e")
    ra.seam = wound(b, 388, 364, 12, 24, -4, 143, "#7e765e")
    ll.seam = wound(b, 286, 606, 18, 9, 0, 145, "#7e765e")
    rl.seam = wound(b, 354, 606, 18, 9, 0, 147, "#7e765e")
    head.seam = wound(b, 320, 340, 30, 11, 0, 149, "#7e765e")

    for p, sx, seed in ((la, -1, 150), (ra, 1, 152)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 640 - x)
        fore = [(X(224), 428), (X(208), 480), (X(196), 524)]
        g.path(limb_outline(fore, [34, 30, 28]), fill="url(#waxl)", stroke=INK, stroke_width=3.5)
        g.path(smooth([(X(180), 524), (X(212), 520), (X(218), 556), (X(200), 572), (X(178), 560)]), fill=WAX,
               stroke=INK, stroke_width=3)
        drip(g, X(196), 566, 20, 8, WAX)
        cover(g, X(252), 364, 12, 24, -sx * 4, "#9a906f")
        sleeve = [(X(250), 362), (X(236), 400), (X(226), 432)]
        g.path(limb_outline(sleeve, [48, 46, 44]), fill="url(#shift)", stroke=INK, stroke_width=3.5)
        torn_cuff(g, X(204), 432, X(250), 440, "#b4aa8c", seed, 8, 1 if sx < 0 else -1)
        drip(g, X(222), 446, 28, 10, WAX)
        threads(g, X(262), 346, X(266), 384, 3, 10, seed + 1, THREAD, -sx)
    for p, x0, sx, seed in ((ll, 286, -1, 160), (rl, 354, 1, 162)):
        g = p.g
        cover(g, x0, 606, 18, 9, 0, "#b4aa8c")
        leg = [(x0, 606), (x0 + sx * 3, 676), (x0 + sx * 5, 728)]
        g.path(limb_outline(leg, [40, 36, 34]), fill="url(#waxl)", stroke=INK, stroke_width=3.5)
        g.path(smooth([(x0 + sx * 5 - 22, 728), (x0 + sx * 5 + 22, 726), (x0 + sx * 14 + 30, 744),
                       (x0 + sx * 10, 760), (x0 + sx * 14 - 34, 752)]), fill=WAX, stroke=INK, stroke_width=3)
        drip(g, x0 - 8 * sx, 640, 30, 9, "#e6d47a")
        threads(g, x0 - 20, 610, x0 + 20, 610, 3, 10, seed, THREAD, 1)
    # the head: wax gone soft, one eye slid down its cheek
    g = head.g
    g.path("M294 266 L346 266 L350 338 L290 338 Z", fill="url(#waxl)", stroke=INK, stroke_width=3.5)
    cover(g, 320, 340, 30, 11, 0, "#b4aa8c")
    torn_cuff(g, 280, 336, 360, 336, "#b4aa8c", 170, 9, 1)
    face = [(224, 190), (236, 124), (280, 94), (320, 88), (366, 96), (406, 128), (418, 190), (414, 240),
            (398, 262), (384, 292), (370, 270), (350, 286), (320, 296), (286, 290), (266, 304), (252, 270),
            (232, 248)]
    g.path(smooth(face), fill="url(#waxr)", stroke=INK, stroke_width=5)
    for x, y, L, w in ((384, 280, 30, 12), (266, 290, 34, 11), (300, 290, 18, 8), (352, 282, 22, 9)):
        drip(g, x, y, L, w, WAX)
    # the wick, burnt out
    g.path("M320 92 Q314 70 324 58 Q334 48 328 36", stroke="#1a1410", stroke_width=6, stroke_linecap="round")
    g.circle(328, 34, 5, fill="#3a2e24")
    g.ellipse(320, 94, 22, 7, fill="#8f7826", fill_opacity=0.7)
    # eyes: a button on one side; on the other the socket has run
    button(g, 282, 180, 18, "#2a2418", "#0d0b08", CREAM)
    g.path("M348 172 Q366 160 384 174 Q382 196 372 214 Q366 236 360 214 Q352 196 348 172 Z", fill="#2a2418",
           stroke=INK, stroke_width=2.5)
    g.circle(366, 180, 6, fill="#0d0b08")
    drip(g, 364, 214, 36, 9, "#e6d47a")
    # the mouth, sagging open to one side
    g.path("M286 246 Q320 256 350 244 Q346 262 322 266 Q296 264 286 246 Z", fill="#3a2210", stroke=INK,
           stroke_width=2.5)
    cross_seam(g, 290, 248, 346, 248, 5, 14, BONE, 2)
    g.path("M246 150 Q262 116 300 104", stroke="#ffffff", stroke_opacity=0.3, stroke_width=6, stroke_linecap="round")
    # the close-up: still running, still looking
    o = _G()
    for x, y, L, w in ((236, 210, 60, 12), (404, 226, 54, 12), (318, 292, 44, 10)):
        drip(o, x, y, L, w, WAX)
    stare(o, 366, 182)
    stare(o, 282, 180)
    d.closeup = closeup_doc(d, [head.g, o], 320, 190, 4.1, 5, "#2a2410")
    return d
