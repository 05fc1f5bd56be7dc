"""Doll 6, the siamese twins: two heads on one body sewn from two cloths, a
red half and a bone half joined by a heavy seam. Both heads are torn off
and are sewn back together; once they are on, a strip of cloth binds them
at the temples."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, mitten, rotor
from svgkit import (BONE, CREAM, DRIED, INK, INK2, RED, THREAD, button, cross_seam, jagged_ellipse, lin,
                    limb_outline, patch, poly, rad, smooth, stitches, threads, torn_cuff, wound, xstitch)

RED_T = "#9a4a3e"
BONE_T = "#cfc4a8"


def build():
    d = Doll("SiameseTwins", (860, 800), RED_T)
    d.defs += [
        rad("stain", 0.5, 0.5, 0.5, [(0, DRIED, 0.45), (1, DRIED, 0)]),
        lin("redc", 0, 0, 0.3, 1, [(0, "#a8564a"), (0.6, "#7e3a30"), (1, "#4e201a")]),
        lin("bonec", 0, 0, 0.3, 1, [(0, "#e2d8bf"), (0.6, "#bfb396"), (1, "#8a7f66")]),
        lin("redl", 0, 0, 1, 0, [(0, "#5e2a22"), (0.5, "#9a4a3e"), (1, "#5e2a22")]),
        lin("bonel", 0, 0, 1, 0, [(0, "#9c9076"), (0.5, "#d9cdb4"), (1, "#9c9076")]),
        rad("facer", 0.42, 0.36, 0.72, [(0, "#e8cfc0"), (0.6, "#cfae9c"), (1, "#8e6e60")]),
        rad("faceb", 0.42, 0.36, 0.72, [(0, "#eeead8"), (0.6, "#cfcdb6"), (1, "#8d8c76")]),
    ]
    b = d.body
    la, ra = d.part("LeftArm", -30), d.part("RightArm", 28)
    ll, rl = d.part("LeftLeg", -16), d.part("RightLeg", 18)
    lh, rh = d.part("LeftHead", -14, "SiamesePart"), d.part("RightHead", 16, "SiamesePart")
    d.parts[:] = [lh, rh, la, ra, ll, rl]
    left = [(300, 352), (366, 336), (430, 346), (430, 420), (430, 520), (430, 608), (320, 600), (270, 560),
            (280, 440)]
    right = [(2 * 430 - x, y) for x, y in left]
    b.path(smooth(left), fill="url(#redc)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    b.path(smooth(right), fill="url(#bonec)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    b.path("M430 348 L430 606", stroke=INK, stroke_width=6)
    cross_seam(b, 430, 352, 430, 600, 14, 22, BONE, 3)
    for x0, x1, c in ((350, 320, "#000000"), (390, 380, "#000000"), (470, 480, "#000000"), (510, 540, "#000000")):
        b.path("M%d 380 Q%d 490 %d 596" % (x0, (x0 + x1) / 2, x1), stroke=c, stroke_width=3.5, stroke_opacity=0.25)
    stitches(b, smooth([(276, 560), (320, 590), (426, 598)], False), CREAM, 2.4, "7 6", 0.75)
    stitches(b, smooth([(434, 598), (540, 590), (584, 560)], False), "#7a1c16", 2.4, "7 6", 0.85)
    threads(b, 290, 604, 570, 604, 12, 12, 31, THREAD)
    b.ellipse(440, 540, 56, 34, fill="url(#stain)")
    b.ellipse(322, 420, 26, 20, fill="url(#stain)")
    patch(b, [(462, 430), (506, 436), (500, 478), (458, 472)], RED_T, CREAM)
    patch(b, [(330, 470), (372, 464), (378, 504), (334, 510)], BONE_T, "#5e2a22")
    for y in (390, 420):
        button(b, 396, y, 8, "#d9cdb4", "#4e201a", "#4e201a", False)
        button(b, 464, y, 8, "#7e3a30", "#2a120e", CREAM, False)
    la.seam = wound(b, 302, 378, 12, 24, 8, 201, "#4e201a")
    ra.seam = wound(b, 558, 378, 12, 24, -8, 203, "#8a7f66")
    ll.seam = wound(b, 374, 606, 18, 9, 0, 205, "#4e201a")
    rl.seam = wound(b, 486, 606, 18, 9, 0, 207, "#8a7f66")
    lh.seam = wound(b, 366, 340, 26, 10, 0, 209, "#4e201a")
    rh.seam = wound(b, 494, 340, 26, 10, 0, 211, "#8a7f66")

    for p, sx, fill, grad, seed in ((la, -1, "#7e3a30", "url(#redl)", 220), (ra, 1, "#bfb396", "url(#bonel)", 222)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 860 - x)
        cover(g, X(302), 378, 12, 24, -sx * 8, fill)
        arm = [(X(300), 380), (X(270), 470), (X(244), 548)]
        g.path(limb_outline(arm, [46, 42, 38]), fill=grad, stroke=INK, stroke_width=4)
        mitten(g, X(240), 572, 22, "#d6c7a4", -sx * 14)
        stitches(g, smooth([(X(292), 400), (X(268), 470), (X(248), 536)], False), THREAD, 2, "6 6", 0.6)
        threads(g, X(290), 358, X(296), 400, 3, 10, seed, THREAD, sx)
    for p, x0, sx, grad, shoe, seed in ((ll, 374, -1, "url(#redl)", "#2a120e", 230),
                                         (rl, 486, 1, "url(#bonel)", "#3a342a", 232)):
        g = p.g
        cover(g, x0, 606, 18, 9, 0, "#5e2a22" if sx < 0 else "#9c9076")
        leg = [(x0, 606), (x0 + sx * 4, 672), (x0 + sx * 8, 720)]
        g.path(limb_outline(leg, [40, 36, 34]), fill=grad, stroke=INK, stroke_width=3.5)
        for y in (636, 664, 692):
            g.path("M%d %d L%d %d" % (x0 - 18 + sx * (y - 606) / 16, y, x0 + 18 + sx * (y - 606) / 16, y + 3),
                   stroke=INK2, stroke_width=4, stroke_opacity=0.35)
        g.ellipse(x0 + sx * 18, 736, 34, 18, fill=shoe, stroke=INK, stroke_width=3.5)
        threads(g, x0 - 20, 612, x0 + 20, 612, 3, 10, seed, THREAD, 1)

    def head(p, cx, cy, tilt, face, cloth, hair, seedx, sx):
        g = p.g
        T = rotor(cx, cy, tilt)
        nx = cx + (366 - 350 if sx < 0 else 494 - 510)
        cover(g, nx, 340, 26, 10, 0, cloth)
        g.path(smooth([(nx - 24, 268), (nx + 24, 268), (nx + 26, 336), (nx - 26, 336)]), fill=face, stroke=INK,
               stroke_width=3.5)
        torn_cuff(g, nx - 34, 334, nx + 34, 334, cloth, seedx, 9, 1)
        g.path(smooth(jagged_ellipse(cx, cy, 76, 86, tilt, 0, 20, 0)), fill=face, stroke=INK, stroke_width=5)
        cap = [T(-78, -6), T(-66, -64), T(-20, -90), T(30, -88), T(70, -58), T(78, -6), T(50, -44), T(0, -56),
               T(-46, -42)]
        g.path(smooth(cap), fill=hair, stroke=INK, stroke_width=3)
        # a plait on the outer side
        for k in range(4):
            x, y = T(sx * 74 + sx * k * 3, -10 + k * 26)
            g.ellipse(x, y, 14, 16, fill=hair, stroke=INK, stroke_width=2.5)
        return g, T

    g, T = head(lh, 350, 196, -10, "url(#facer)", "#7e3a30", "#2a1a16", 240, -1)
    for u in (-30, 30):
        x, y = T(u, 4)
        button(g, x, y, 15, "#1a1210", "#070504", CREAM)
    a, m, e = T(-28, 46), T(0, 60), T(28, 46)
    g.path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (a + m + e), stroke="#4a1410", stroke_width=4, stroke_linecap="round")
    cross_seam(g, a[0], a[1] + 4, e[0], e[1] + 4, 5, 12, BONE, 2)
    g, T = head(rh, 510, 196, 10, "url(#faceb)", "#bfb396", "#cdbb8e", 250, 1)
    x, y = T(-30, 4)
    button(g, x, y, 15, "#7e3a30", "#2a120e", CREAM)
    x, y = T(30, 4)
    g.path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x - 16, y, x, y + 8, x + 16, y), stroke=INK, stroke_width=4,
           stroke_linecap="round")
    cross_seam(g, x - 14, y + 2, x + 14, y + 2, 4, 12, RED, 2.2)
    mx, my = T(0, 50)
    g.ellipse(mx, my, 9, 11, fill="#2a120e", stroke=INK, stroke_width=2.5)
    # what binds them once both heads are back on
    j = d.extra("Join")
    jg = j.g
    jg.path(poly([(404, 150), (456, 150), (460, 214), (400, 214)]), fill=RED_T, stroke=INK, stroke_width=3,
            stroke_linejoin="round")
    jg.path(poly([(430, 150), (456, 150), (460, 214), (430, 214)]), fill=BONE_T)
    jg.path("M430 152 L430 212", stroke=INK, stroke_width=2.5)
    stitches(jg, poly([(410, 158), (450, 158), (452, 206), (408, 206)]), CREAM, 2.2, "5 4")
    xstitch(jg, 430, 182, 9, "#7a1c16", 3)
    # the close-up: both of them, leaning in together
    o = _G()
    for u, (cx, cy, tilt) in ((-30, (350, 196, -10)), (30, (350, 196, -10)), (-30, (510, 196, 10))):
        stare(o, *rotor(cx, cy, tilt)(u, 4))
    d.closeup = closeup_doc(d, [lh.g, rh.g, jg, o], 430, 190, 5.0, 0, "#2a1a18")
    return d
