"""Doll 3, the silent doll: tall and thin in slate mourning cloth under a
black veil, its mouth sewn shut; it kept its head and lost its limbs."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, mitten
from svgkit import (BONE, INK, THREAD, button, cross_seam, lin, limb_outline, patch, rad, smooth, stitches, threads,
                    wound)

SLATE = "#7f8f9c"


def build():
    d = Doll("SilentDoll", (640, 800), SLATE)
    d.defs += [
        rad("stain", 0.5, 0.5, 0.5, [(0, "#070504", 0.55), (1, "#070504", 0)]),
        lin("dress", 0, 0, 0.25, 1, [(0, "#4a5661"), (0.6, "#323b44"), (1, "#1f252b")]),
        lin("sleeve", 0, 0, 1, 0, [(0, "#2c343c"), (0.5, "#56636f"), (1, "#2c343c")]),
        lin("stock", 0, 0, 1, 0, [(0, "#121416"), (0.5, "#30363c"), (1, "#121416")]),
        rad("pale", 0.42, 0.36, 0.72, [(0, "#f1ece2"), (0.6, "#d4cdc0"), (1, "#918a7e")]),
        lin("veil", 0, 0, 0, 1, [(0, "#0b0807", 0.92), (1, "#0b0807", 0.55)]),
    ]
    b = d.body
    la, ra, ll, rl = d.part("LeftArm", -24), d.part("RightArm", 26), d.part("LeftLeg", -16), d.part("RightLeg", 14)
    # the veil falls behind the head to the shoulders
    b.path(smooth([(236, 150), (254, 84), (320, 62), (386, 84), (404, 150), (418, 250), (436, 340), (392, 330),
                   (320, 300), (248, 330), (204, 340), (222, 250)]), fill="url(#veil)", stroke="#4a5661",
           stroke_width=3)
    # dress: a narrow bodice and a long A-line skirt
    skirt = [(284, 424), (356, 424), (378, 500), (396, 584), (360, 596), (320, 590), (280, 596), (244, 584),
             (262, 500)]
    b.path(smooth(skirt), fill="url(#dress)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    for x0, x1 in ((304, 290), (320, 320), (336, 352)):
        b.path("M%d 440 Q%d 520 %d 588" % (x0, (x0 + x1) / 2, x1), stroke="#000000", stroke_width=3,
               stroke_opacity=0.3)
    stitches(b, smooth([(248, 578), (284, 588), (320, 582), (356, 588), (392, 578)], False), SLATE, 2.4, "7 6")
    threads(b, 250, 594, 392, 594, 8, 12, 13, THREAD)
    bodice = [(268, 300), (320, 294), (372, 300), (380, 360), (360, 432), (280, 432), (260, 360)]
    b.path(smooth(bodice), fill="url(#dress)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    b.path("M280 420 L360 420 L358 438 L282 438 Z", fill=SLATE, stroke=INK, stroke_width=3)
    for y in (320, 346, 372, 398):
        button(b, 320, y, 6.5, "#9aa7b1", "#1f252b", "#1f252b", False)
    b.ellipse(292, 540, 30, 40, fill="url(#stain)")
    patch(b, [(336, 470), (366, 476), (362, 508), (332, 502)], "#56636f", SLATE)
    # the head, kept, and silenced
    fg = d.face = _G()
    fg.path("M296 248 L344 248 L350 304 L290 304 Z", fill="#2a3138", stroke=INK, stroke_width=4)
    stitches(fg, "M294 290 L346 290", SLATE, 2, "5 5")
    fg.ellipse(320, 172, 78, 92, fill="url(#pale)", stroke=INK, stroke_width=5)
    fg.path(smooth([(244, 150), (256, 96), (320, 76), (384, 96), (396, 150), (360, 118), (320, 112), (280, 118)]),
           fill="url(#veil)", stroke=INK, stroke_width=3)
    for x in (290, 350):
        fg.ellipse(x, 176, 22, 20, fill="#3a3634", fill_opacity=0.35)
        button(fg, x, 174, 17, "#0d0c0c", "#050404", BONE)
        fg.path("M%d 194 Q%d 220 %d 240" % (x - 4, x - 7, x - 3), stroke="#6b6660", stroke_width=2.5,
               stroke_opacity=0.6, stroke_linecap="round")
    fg.path("M284 232 Q320 226 356 234", stroke="#4a1410", stroke_width=4, stroke_linecap="round")
    cross_seam(fg, 286, 232, 354, 233, 9, 16, BONE, 2.2)
    b.add(fg)
    la.seam = wound(b, 266, 326, 11, 22, 6, 111, "#2c343c")
    ra.seam = wound(b, 374, 326, 11, 22, -6, 113, "#2c343c")
    ll.seam = wound(b, 297, 590, 14, 9, 0, 115, "#1f252b")
    rl.seam = wound(b, 343, 590, 14, 9, 0, 117, "#1f252b")

    for p, sx, seed in ((la, -1, 120), (ra, 1, 122)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 640 - x)
        cover(g, X(266), 326, 11, 22, sx * -6, "#3a434c")
        arm = [(X(264), 326), (X(244), 420), (X(236), 512)]
        g.path(limb_outline(arm, [34, 30, 28]), fill="url(#sleeve)", stroke=INK, stroke_width=3.5)
        g.path("M%d 508 L%d 508 L%d 526 L%d 526 Z" % (X(218), X(254), X(254), X(218)), fill="#e9e2d4",
               stroke=INK, stroke_width=2.5)
        mitten(g, X(236), 544, 17, "#ddd6c8", sx * -6)
        stitches(g, smooth([(X(258), 346), (X(242), 420), (X(238), 496)], False), SLATE, 1.8, "5 5", 0.8)
        threads(g, X(252), 310, X(256), 344, 3, 10, seed, THREAD, sx)
    for p, x0, sx, seed in ((ll, 300, -1, 130), (rl, 340, 1, 132)):
        g = p.g
        cover(g, x0 + sx * 3, 590, 14, 9, 0, "#1f252b")
        leg = [(x0, 590), (x0 + sx * 2, 660), (x0 + sx * 2, 720)]
        g.path(limb_outline(leg, [28, 24, 22]), fill="url(#stock)", stroke=INK, stroke_width=3.5)
        bx = x0 + sx * 4
        g.path(smooth([(bx - 15, 712), (bx + 15, 712), (bx + 16, 744), (bx - 14, 748)]), fill="#0d0c0c", stroke=INK,
               stroke_width=3)
        g.ellipse(x0 + sx * 10, 746, 22, 10, fill="#0d0c0c", stroke=INK, stroke_width=3)
        for y in (620, 650, 680):
            g.path("M%d %d L%d %d" % (x0 - 10, y, x0 + 10, y + 4), stroke="#3e464e", stroke_width=2)
        threads(g, x0 - 20, 596, x0 + 20, 596, 3, 10, seed, THREAD, 1)
    # the close-up: the stitches strain as if it is trying to speak
    o = _G()
    o.path("M284 232 Q320 250 356 234 Q320 262 284 232 Z", fill="#1a0a08", stroke=INK, stroke_width=2)
    cross_seam(o, 286, 236, 354, 237, 9, 20, BONE, 2.4)
    for x in (290, 350):
        stare(o, x, 174)
    d.closeup = closeup_doc(d, [d.face, o], 320, 172, 4.6, 0, "#1c2228")
    return d
