"""Doll 0, the altered mimic: a porcelain head on a rose rag dress, its face
changed by someone else's hand: one glass eye, one button, a grin painted
too wide and sewn shut, a crack mended with thread."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, mitten
from svgkit import (BONE, CREAM, DRIED, INK, INK2, RED, THREAD, button, cross_seam, lin, limb_outline, patch, rad,
                    smooth, stitches, threads, torn_cuff, wound, xstitch)

ROSE = "#b07a76"
HAIR = "#3a2418"


def mirror(points, cx=320):
    return [(2 * cx - x, y) for x, y in points]


def build(tutorial=False):
    """The altered mimic; with `tutorial`, the same doll as the first run
    meets it: only its head torn off, its arms still on."""
    d = Doll("Tutorial" if tutorial else "AlteredMimic", (640, 800), ROSE)
    d.defs += [
        lin("skirt", 0, 0, 0.3, 1, [(0, "#a8706c"), (0.6, "#7d4a46"), (1, "#4e2a28")]),
        lin("bodice", 0, 0, 0, 1, [(0, "#925a56"), (1, "#6a3a38")]),
        lin("sleeve", 0, 0, 1, 1, [(0, "#b88480"), (1, "#7a4844")]),
        rad("china", 0.42, 0.38, 0.7, [(0, "#f6efe3"), (0.6, "#ddd0bb"), (1, "#a99b86")]),
        lin("chinal", 0, 0, 1, 0, [(0, "#c9bca6"), (0.5, "#efe6d6"), (1, "#b3a58f")]),
        rad("stain", 0.5, 0.5, 0.5, [(0, DRIED, 0.55), (1, DRIED, 0)]),
    ]
    b = d.body
    for x in (292, 348):
        b.ellipse(x, 750, 26, 15, fill="#16100d", stroke=INK, stroke_width=3)
        b.path("M%d 742 Q%d 738 %d 744" % (x - 14, x, x + 12), stroke="#ffffff", stroke_opacity=0.15,
               stroke_width=2)
    skirt = [(272, 440), (368, 440), (404, 520), (452, 620), (498, 712), (470, 738), (430, 726), (390, 744),
             (350, 730), (310, 746), (270, 730), (230, 744), (190, 726), (150, 738), (142, 712), (188, 620),
             (236, 520)]
    b.path(smooth(skirt), fill="url(#skirt)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    for x0, x1 in ((300, 262), (320, 318), (340, 380), (284, 214), (356, 428)):
        b.path(smooth([(x0, 462), ((x0 + x1) / 2 + 6, 600), (x1, 728)], False), stroke=INK2, stroke_width=4,
               stroke_opacity=0.35, stroke_linecap="round")
    stitches(b, smooth([(150, 716), (190, 708), (230, 724), (270, 712), (310, 726), (350, 712), (390, 724),
                        (430, 708), (490, 714)], False), CREAM, 2.6, "8 7", 0.8)
    threads(b, 150, 736, 490, 736, 12, 14, 3, THREAD)
    b.ellipse(222, 664, 56, 30, fill="url(#stain)")
    patch(b, [(378, 588), (436, 600), (428, 652), (372, 644)], "#cdbfa2")
    xstitch(b, 404, 620, 8, RED, 3)
    bodice = [(250, 336), (320, 326), (390, 336), (404, 382), (374, 452), (266, 452), (236, 382)]
    b.path(smooth(bodice), fill="url(#bodice)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    b.path("M264 446 L376 446 L372 466 L268 466 Z", fill=RED, stroke=INK, stroke_width=3)
    stitches(b, "M272 456 L368 456", BONE, 2.2, "6 5")
    for y in (376, 404, 430):
        button(b, 320, y, 8, "#e8dcc2", "#6d5a48", "#6d5a48", False)
    # lace collar
    lace = []
    for i in range(9):
        x = 262 + i * 14.5
        lace.append("M%s 336 Q%s 356 %s 336" % (x, x + 7.25, x + 14.5))
    b.path(" ".join(lace), fill="#efe4cc", stroke=INK, stroke_width=2)
    head = d.part("Head", 12)
    la, ra = d.part("LeftArm", -28), d.part("RightArm", 24)
    parts_order = [la, ra, head]
    d.parts[:] = parts_order
    if not tutorial:
        la.seam = wound(b, 250, 366, 12, 24, 0, 41, "#6a3a38")
        ra.seam = wound(b, 390, 366, 12, 24, 0, 43, "#6a3a38")
    head.seam = wound(b, 320, 330, 30, 11, 0, 47, "#6a3a38")

    # ---- arms: puffed rose sleeves, porcelain forearms
    for p, sx in ((la, -1), (ra, 1)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 640 - x)
        fore = [(X(232), 428), (X(222), 500), (X(212), 552)]
        g.path(limb_outline(fore, [26, 22, 20]), fill="url(#chinal)", stroke=INK, stroke_width=3.5)
        mitten(g, X(210), 572, 17, "#e4d9c6", sx * -8)
        g.ellipse(X(240), 380, 32, 52, fill="url(#sleeve)", stroke=INK, stroke_width=4)
        for k in (-16, 0, 16):
            g.path(smooth([(X(240 + k * 0.6), 334), (X(240 + k * 1.1), 380), (X(240 + k * 0.7), 426)], False),
                   stroke=INK2, stroke_width=2.5, stroke_opacity=0.4)
        frill = " ".join("M%s 428 Q%s 444 %s 428" % (X(210 + i * 10), X(215 + i * 10), X(220 + i * 10))
                         for i in range(6))
        g.path(frill, fill="#efe4cc", stroke=INK, stroke_width=2)
        threads(g, X(266), 346, X(268), 402, 4, 12, 50 + sx, THREAD, -sx)
        cross_seam(g, X(262), 344, X(264), 400, 5, 10, CREAM, 2.2)

    if tutorial:
        b.add(la.g).add(ra.g)
        d.parts[:] = [head]

    # ---- head
    g = head.g
    g.path(smooth([(200, 200), (210, 110), (260, 62), (320, 52), (380, 62), (430, 110), (440, 200),
                   (446, 280), (424, 304), (404, 252), (236, 252), (216, 304), (194, 280)]), fill=HAIR,
           stroke=INK, stroke_width=4)
    cover(g, 320, 330, 30, 11, 0, "#925a56")
    g.path(smooth([(296, 276), (344, 276), (346, 318), (294, 318)]), fill="url(#chinal)", stroke=INK,
           stroke_width=3.5)
    g.path("M282 316 L358 316 L358 334 L282 334 Z", fill="#925a56")
    torn_cuff(g, 282, 332, 358, 332, "#925a56", 61, 10, 1)
    g.path("M282 316 L358 316", stroke=INK, stroke_width=3)
    g.ellipse(320, 185, 100, 112, fill="url(#china)", stroke=INK, stroke_width=5)
    g.path(smooth([(222, 156), (236, 100), (300, 68), (362, 70), (410, 102), (420, 156), (388, 118),
                   (344, 134), (300, 116), (258, 136)]), fill=HAIR, stroke=INK, stroke_width=3)
    for sx in (-1, 1):
        for i, y in enumerate((214, 252, 290)):
            x = 320 + sx * (116 - i * 3)
            g.circle(x, y, 18, fill=HAIR, stroke=INK, stroke_width=3)
            g.path("M%s %s Q%s %s %s %s" % (x - 8, y - 8, x + 6, y - 12, x + 8, y + 4), stroke="#6b4a34",
                   stroke_width=2.5)
    # the bow
    g.path("M392 86 L360 64 L364 104 Z M392 86 L426 66 L420 106 Z", fill=ROSE, stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    g.circle(392, 86, 9, fill="#925a56", stroke=INK, stroke_width=2.5)
    # glass eye, and a button where the other eye was
    g.ellipse(282, 188, 24, 17, fill="#efe8da", stroke=INK, stroke_width=3)
    g.circle(284, 190, 12, fill="#3c4d56")
    g.circle(284, 190, 6, fill=INK)
    g.circle(279, 185, 3.5, fill="#ffffff", fill_opacity=0.85)
    g.path("M256 182 Q282 162 308 180", stroke=INK, stroke_width=4, stroke_linecap="round")
    for k in range(4):
        x = 262 + k * 13
        g.path("M%s %s L%s %s" % (x, 176 - (2 if k in (1, 2) else 0), x - 4, 164 - (2 if k in (1, 2) else 0)),
               stroke=INK, stroke_width=2.5, stroke_linecap="round")
    g.ellipse(360, 190, 24, 18, fill="#2a2019", fill_opacity=0.35)
    button(g, 360, 188, 20, "#2b1b16", "#0a0706", CREAM)
    # the mended crack
    g.path("M346 76 L370 116 L354 146 L386 172 L378 204 L404 238", stroke="#3a2e26", stroke_width=3.5,
           stroke_linejoin="round")
    cross_seam(g, 346, 76, 370, 116, 3, 10, CREAM, 2)
    cross_seam(g, 386, 172, 404, 238, 3, 10, CREAM, 2)
    # the grin, far too wide, sewn shut
    g.path("M248 228 Q262 236 270 244 Q320 274 370 244 Q380 236 394 226 Q386 248 370 256 Q320 284 270 256 "
           "Q254 248 248 228 Z", fill="#5c1712", stroke=INK, stroke_width=2.5)
    cross_seam(g, 262, 240, 380, 240, 9, 18, BONE, 2.2)
    g.circle(256, 226, 14, fill=ROSE, fill_opacity=0.3)
    g.circle(390, 224, 14, fill=ROSE, fill_opacity=0.3)
    # the close-up: the grin has torn its stitches open; the glass eye has found you
    o = _G()
    o.path("M250 230 Q268 250 276 254 Q320 292 366 254 Q378 248 394 228 Q388 262 366 276 Q320 306 274 276 "
           "Q254 262 250 230 Z", fill="#140605", stroke=INK, stroke_width=2.5)
    cross_seam(o, 262, 244, 300, 258, 3, 20, BONE, 2.2)
    threads(o, 330, 262, 380, 246, 3, 16, 66, BONE, 1)
    o.circle(284, 190, 12, fill="#4a5e68")
    o.circle(284, 190, 2.6, fill=INK)
    o.circle(280, 186, 2.4, fill="#ffffff", fill_opacity=0.9)
    stare(o, 360, 188)
    d.closeup = closeup_doc(d, [head.g, o], 320, 190, 3.9, -4)
    return d
