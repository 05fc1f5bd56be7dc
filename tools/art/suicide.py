"""Doll 2, the suicide doll: a limp sackcloth rag doll in a faded lilac
pinafore, slumped where it was left, head lolled, hair over its eyes. Eerie
by its stillness alone."""

from dollkit import closeup as closeup_doc
from dollkit import stare
from svgkit import Group as _G
from dollkit import Doll, cover, mitten, rotor
from svgkit import (CREAM, INK, INK2, RED, THREAD, button, jagged_ellipse, lin, limb_outline, patch, rad,
                    smooth, stitches, threads, wound, xstitch)

LILAC = "#8c7a9c"
SACK = "#bdb097"
YARN = "#1c1616"


def build():
    d = Doll("SuicideDoll", (640, 800), LILAC)
    d.defs += [
        lin("sack", 0, 0, 1, 1, [(0, "#cfc3aa"), (0.6, "#ab9e84"), (1, "#7c705a")]),
        rad("sackr", 0.42, 0.38, 0.7, [(0, "#d8cdb6"), (0.6, "#b5a88e"), (1, "#7f735c")]),
        lin("pina", 0, 0, 0.2, 1, [(0, "#9a88aa"), (0.6, "#6f5f80"), (1, "#463b54")]),
        # grime, not red: nothing on this doll should read as a hurt
        rad("stain", 0.5, 0.5, 0.5, [(0, "#2a2420", 0.5), (1, "#2a2420", 0)]),
    ]
    b = d.body
    la, ra, rl, head = d.part("LeftArm", -35), d.part("RightArm", 30), d.part("RightLeg", 20), d.part("Head", 25)
    # the leg that is still on, splayed out
    leg = [(282, 592), (240, 660), (208, 716)]
    b.path(limb_outline(leg, [62, 56, 50]), fill="url(#sack)", stroke=INK, stroke_width=4)
    b.ellipse(196, 734, 34, 22, fill="#2c2420", stroke=INK, stroke_width=3.5)
    patch(b, [(228, 648), (262, 662), (250, 694), (216, 680)], "#8f8270")
    stitches(b, smooth([(270, 604), (236, 664), (214, 704)], False), THREAD, 2, "6 6", 0.6)
    torso = [(244, 368), (320, 352), (396, 368), (414, 460), (430, 580), (384, 612), (320, 618), (256, 612),
             (210, 580), (226, 460)]
    b.path(smooth(torso), fill="url(#sackr)", stroke=INK, stroke_width=5, stroke_linejoin="round")
    pina = [(250, 424), (320, 416), (390, 424), (412, 520), (440, 612), (400, 626), (360, 616), (320, 630),
            (280, 616), (240, 626), (200, 612), (228, 520)]
    b.path(smooth(pina), fill="url(#pina)", stroke=INK, stroke_width=4, stroke_linejoin="round")
    for x0, x1 in ((290, 262), (320, 322), (350, 384)):
        b.path(smooth([(x0, 440), ((x0 + x1) / 2, 530), (x1, 612)], False), stroke=INK2, stroke_width=3.5,
               stroke_opacity=0.35)
    b.path("M262 426 L254 372 M378 426 L386 372", stroke="#6f5f80", stroke_width=14, stroke_linecap="round")
    stitches(b, smooth([(206, 608), (240, 618), (280, 608), (320, 622), (360, 608), (400, 618), (436, 606)],
                       False), CREAM, 2.4, "7 6", 0.75)
    threads(b, 206, 624, 436, 624, 10, 13, 9, THREAD)
    b.ellipse(350, 520, 40, 26, fill="url(#stain)")
    patch(b, [(264, 470), (300, 466), (304, 502), (266, 506)], "#b5a88e")
    button(b, 262, 424, 8, "#d9cdb4", "#4a3a48", "#4a3a48", False)
    button(b, 378, 424, 8, "#d9cdb4", "#4a3a48", "#4a3a48", False)
    la.seam = wound(b, 246, 398, 12, 24, 10, 91, "#6a5e4a")
    ra.seam = wound(b, 394, 398, 12, 24, -10, 93, "#6a5e4a")
    rl.seam = wound(b, 358, 604, 28, 12, -31, 95, "#463b54")
    head.seam = wound(b, 322, 358, 28, 11, 8, 97, "#6a5e4a")

    # arms hang to the floor
    for p, sx, seed in ((la, -1, 100), (ra, 1, 102)):
        g = p.g
        X = (lambda x: x) if sx < 0 else (lambda x: 640 - x)
        arm = [(X(246), 398), (X(222), 486), (X(190), 566)]
        cover(g, X(246), 398, 12, 24, sx * -10, "#a89b81")
        g.path(limb_outline(arm, [44, 40, 36]), fill="url(#sack)", stroke=INK, stroke_width=4)
        mitten(g, X(184), 588, 22, "#b5a88e", -sx * 30)
        stitches(g, smooth([(X(238), 420), (X(218), 490), (X(196), 556)], False), THREAD, 2, "6 6", 0.6)
        threads(g, X(236), 378, X(240), 420, 3, 10, seed, THREAD, sx)
    # the leg that was torn away
    g = rl.g
    leg = [(358, 604), (400, 664), (432, 718)]
    cover(g, 358, 604, 28, 12, -31, "#a89b81")
    g.path(limb_outline(leg, [60, 54, 50]), fill="url(#sack)", stroke=INK, stroke_width=4)
    g.ellipse(446, 736, 34, 22, fill="#2c2420", stroke=INK, stroke_width=3.5)
    threads(g, 330, 586, 390, 622, 4, 12, 104, THREAD, -1)
    stitches(g, smooth([(372, 622), (404, 668), (428, 706)], False), THREAD, 2, "6 6", 0.6)
    xstitch(g, 404, 672, 8, RED, 3)
    # the head, lolled over to one side
    g = head.g
    T = rotor(336, 250, 24)
    cover(g, 322, 358, 28, 11, 8, "#a89b81")
    g.path(smooth([T(-30, 60), T(30, 60), T(28, 104), T(-28, 104)]), fill="url(#sack)", stroke=INK,
           stroke_width=3.5)
    g.path(smooth(jagged_ellipse(336, 250, 92, 100, 24, 0, 20, 0)), fill="url(#sackr)", stroke=INK,
           stroke_width=5)
    # yarn hair: a cap over the crown, strands hanging straight down
    cap = [T(-94, -10), T(-80, -70), T(-30, -102), T(30, -102), T(80, -70), T(94, -10), T(60, -50), T(10, -64),
           T(-40, -52)]
    g.path(smooth(cap), fill=YARN, stroke=INK, stroke_width=3)
    strands = []
    for i, u in enumerate((-88, -76, -62, -48, 48, 62, 76, 88)):
        x, y = T(u, -30 - abs(u) * 0.1)
        L = 120 - abs(abs(u) - 70) * 1.2 + (i % 3) * 14
        L = min(L, 356 - y)  # clear of the shoulders, where the arms are sewn on
        strands.append("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x, y, x + 6, y + L * 0.5, x - 2, y + L))
    g.path(" ".join(strands), stroke=YARN, stroke_width=9, stroke_linecap="round")
    g.path(" ".join(strands), stroke="#3a3030", stroke_width=2, stroke_linecap="round", stroke_opacity=0.7)
    bangs = []
    for u in (-44, -34, -26):
        a, m, e = T(u, -64), T(u + 8, -24), T(u + 4, 22 + (u % 3) * 3)
        bangs.append("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (a + m + e))
    bangs_d = " ".join(bangs)
    for u in (-36, 36):
        x, y = T(u, 12)
        button(g, x, y, 15, "#141010", "#050303")
    g.path(bangs_d, stroke=YARN, stroke_width=4.5, stroke_linecap="round")
    m1, m2 = T(-26, 52), T(26, 52)
    g.path("M%.1f %.1f L%.1f %.1f" % (m1 + m2), stroke=INK2, stroke_width=2.5, stroke_opacity=0.6)
    for k in range(4):
        x, y = T(-21 + k * 14, 52)
        g.path("M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f" % (x - 5, y - 5, x + 5, y + 5, x + 5, y - 5, x - 5,
                                                                y + 5), stroke="#5c1712", stroke_width=2.6,
               stroke_linecap="round")
    s1, s2 = T(-60, -80), T(-18, 96)
    g.path("M%.1f %.1f L%.1f %.1f" % (s1 + s2), stroke=THREAD, stroke_width=2.2, stroke_dasharray="6 6",
           stroke_opacity=0.6)
    # the close-up: it has lifted its head; something glints behind the hair
    o = _G()
    for u in (-36, 36):
        x, y = T(u, 12)
        stare(o, x, y)
    d.closeup = closeup_doc(d, [head.g, o], 336, 246, 4.2, -20, "#241c2a")
    return d
