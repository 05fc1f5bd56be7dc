"""Story pictures: the opening, one bridging picture per doll, the ending.

Full-frame 1920x1080 scenes told with silhouettes and light; eerie, never gory."""

import math
import random

from svgkit import BONE, BRASS, CREAM, INK, NEAR_BLACK, RED, RED2, RED_DARK, THREAD, Svg, cross, f, fill, poly, stroke

FOLDERS = ("stories",)
W, H = 1920, 1080
SHADOW = "#070504"


# ---- pieces -------------------------------------------------------------------

def backdrop(s, top, bottom):
    s.add(f'<rect width="{W}" height="{H}" fill="{s.linear([(0, top), (1, bottom)])}"/>')


def vignette(s, strength=0.85):
    s.add(f'<rect width="{W}" height="{H}" fill="{s.radial([(0, "#000000", 0), (0.6, "#000000", 0.2), (1, "#000000", strength)], r="72%")}"/>')


def cone(s, x, y, half_top, half_bottom, y_end, colour="#f0c070", alpha=0.22):
    """A beam of light from a lamp at (x, y) down to y_end."""
    g = s.linear([(0, colour, alpha), (1, colour, 0)], x1="0", y1=str(y), x2="0", y2=str(y_end), user=True)
    s.add(fill(poly([(x - half_top, y), (x + half_top, y), (x + half_bottom, y_end), (x - half_bottom, y_end)]), g))


def lamp(s, x, y, shade=70):
    s.add(stroke(f"M{x} 0 V{y-40}", "#040302", 4))
    s.add(fill(f"M{x-shade} {y+20} L{x-shade*0.4} {y-40} H{x+shade*0.4} L{x+shade} {y+20} Z", "#120c09",
               outline=INK, width=3))
    s.add(f'<ellipse cx="{x}" cy="{y+22}" rx="{shade*0.5:.0f}" ry="10" fill="#ffe2b0"/>')


def rain(s, rng, n=160, alpha=0.18):
    d = []
    for _ in range(n):
        x, y = rng.uniform(-100, W), rng.uniform(-50, H)
        ln = rng.uniform(30, 70)
        d.append(f"M{f(x)} {f(y)} l{f(ln*0.22)} {f(ln)}")
    s.add(stroke(" ".join(d), "#9fb3d0", 1.6, opacity=alpha))


def floor(s, y, colour="#0d0907"):
    s.add(f'<rect x="0" y="{y}" width="{W}" height="{H-y}" fill="{colour}"/>')


def eyes_in_dark(s, rng, n, x0, x1, y0, y1, colour="#d9cdb4"):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(3, 6)
        gap = r * rng.uniform(3, 4.5)
        a = rng.uniform(0.35, 0.7)
        for dx in (-gap / 2, gap / 2):
            s.add(f'<circle cx="{f(x+dx)}" cy="{f(y)}" r="{f(r)}" fill="{colour}" fill-opacity="{a:.2f}"/>')


def doll(s, x, y, k, pose="stand", body=SHADOW, face=None, eyes="button", mouth="stitch", tilt=0,
         accent=None, hair=True, glints=False, flip=False, heads=1, face2=None):
    """A rag doll drawn in its own frame: head centre at (0, 0), head radius 50.

    Unlit dolls are a silhouette (optionally with glinting eyes); lit ones get a
    face in `face` with button or cross-stitched eyes and a stitched mouth."""
    sx = -k if flip else k
    g = [f'<g transform="translate({f(x)} {f(y)}) scale({sx:.3f} {k:.3f})">']
    limb = 26
    if pose == "stand":
        arms = ["M-38 62 C-60 90 -72 120 -76 158", "M38 62 C60 90 72 120 76 158"]
        legs = ["M-22 168 L-26 290", "M22 168 L26 290"]
    elif pose == "sit":
        arms = ["M-38 62 C-62 92 -70 126 -66 160", "M38 62 C62 92 70 126 66 160"]
        legs = ["M-24 168 C-36 190 -50 206 -58 214", "M24 168 C36 190 50 206 58 214"]
    else:  # limp: arms fallen to the sides, legs splayed
        arms = ["M-38 62 C-52 110 -60 160 -58 206", "M38 62 C50 110 56 150 70 196"]
        legs = ["M-24 168 C-50 192 -80 206 -104 212", "M24 168 C50 192 80 204 104 206"]
    lit = face is not None
    if lit:  # a dark edge so a lit doll stands off the dark behind it
        for d in arms + legs:
            g.append(stroke(d, INK, limb + 8))
        g.append(f'<path d="M-40 44 C-46 26 46 26 40 44 L50 172 C20 182 -20 182 -50 172 Z" fill="{body}" '
                 f'stroke="{INK}" stroke-width="8"/>')
    for d in arms + legs:
        g.append(stroke(d, body, limb))
    if accent:
        for d in legs:
            g.append(stroke(d, accent, 8, dash="10 12", opacity=0.6))
    g.append(f'<path d="M-40 44 C-46 26 46 26 40 44 L50 172 C20 182 -20 182 -50 172 Z" fill="{body}"/>')
    if accent:
        g.append(f'<path d="M-30 80 L30 80 L36 150 L-36 150 Z" fill="{accent}" fill-opacity="0.35"/>')
    centres = [(0, 0, tilt)] if heads == 1 else [(-44, 6, tilt - 16), (44, 6, tilt + 16)]
    for i, (hx, hy, ht) in enumerate(centres):
        fc = face if i == 0 else (face2 or face)
        g.append(f'<g transform="translate({hx} {hy}) rotate({f(ht)})">')
        if hair:
            if lit:
                g.append(stroke("M-40 -24 q-20 14 -16 52 M40 -24 q20 14 16 52 M-26 -40 q-8 -22 -26 -24 "
                                "M2 -48 q4 -22 -10 -32 M26 -40 q12 -18 28 -16", INK, 16))
            g.append(stroke("M-40 -24 q-20 14 -16 52 M40 -24 q20 14 16 52 M-26 -40 q-8 -22 -26 -24 "
                            "M2 -48 q4 -22 -10 -32 M26 -40 q12 -18 28 -16", body, 10))
        g.append(f'<circle cx="0" cy="0" r="50" fill="{fc or body}"/>')
        if fc:
            g.append(f'<circle cx="0" cy="0" r="50" fill="none" stroke="{INK}" stroke-width="4"/>')
            e = eyes if i == 0 else ("x" if eyes == "button" else "button")
            for ex in (-18, 18):
                if e == "button":
                    g.append(f'<circle cx="{ex}" cy="-4" r="11" fill="{NEAR_BLACK}"/>'
                             f'<circle cx="{ex-3}" cy="-7" r="2.5" fill="#ffffff" fill-opacity="0.5"/>')
                elif e == "x":
                    g.append(cross(ex, -4, 18, NEAR_BLACK, 5))
                elif e == "hollow":
                    g.append(f'<ellipse cx="{ex}" cy="-4" rx="10" ry="13" fill="{NEAR_BLACK}"/>')
            if mouth == "stitch":
                g.append(stroke("M-18 24 Q0 30 18 24", NEAR_BLACK, 4))
            elif mouth == "sewn":
                g.append(stroke("M-22 24 H22", NEAR_BLACK, 4))
                for mx in range(-18, 22, 9):
                    g.append(stroke(f"M{mx-4} 17 l8 14 M{mx+4} 17 l-8 14", "#5a1410", 3))
            elif mouth == "grin":
                g.append(fill("M-30 16 Q0 46 30 16 Q0 30 -30 16 Z", NEAR_BLACK))
                for mx in range(-24, 28, 8):
                    g.append(stroke(f"M{mx} 18 v10", BONE, 2.5, opacity=0.7))
            elif mouth == "frown":
                g.append(stroke("M-16 30 Q0 20 16 30", NEAR_BLACK, 4))
        elif glints:
            for ex in (-18, 18):
                g.append(f'<circle cx="{ex}" cy="-4" r="6" fill="{CREAM}" fill-opacity="0.6"/>')
        g.append("</g>")
    g.append("</g>")
    s.add("".join(g))


def shelf(s, x, y, w, colour="#1a110c"):
    s.add(f'<rect x="{x}" y="{y}" width="{w}" height="18" fill="{colour}" stroke="{INK}" stroke-width="3"/>')


def window(s, x, y, w, h, sky=("#2a3650", "#0c1220"), moon=True, bars=True, frame="#120c09"):
    s.add(f'<rect x="{x-16}" y="{y-16}" width="{w+32}" height="{h+32}" fill="{frame}"/>')
    s.add(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{s.linear([(0, sky[0]), (1, sky[1])])}"/>')
    if moon:
        s.add(f'<circle cx="{x+w*0.65:.0f}" cy="{y+h*0.28:.0f}" r="{w*0.12:.0f}" fill="#d0d6de" fill-opacity="0.85"/>')
        s.glow(x + w * 0.65, y + h * 0.28, w * 0.4, w * 0.4, "#a8bcd8", 0.25)
    if bars:
        s.add(f'<path d="M{x+w/2} {y} V{y+h} M{x} {y+h/2} H{x+w}" stroke="{frame}" stroke-width="12"/>')


# ---- the pictures ----------------------------------------------------------------

def opening1():
    """A rainy night; the old doll-mender's shop, one window lit; you at the door."""
    s = Svg(W, H, seed=201)
    rng = random.Random(201)
    backdrop(s, "#141a26", "#07080b")
    s.add(f'<circle cx="1520" cy="190" r="70" fill="#cfd5dc" fill-opacity="0.7"/>')
    s.glow(1520, 190, 260, 260, "#9fb3d0", 0.18)
    # crooked roofs of the street
    s.add(fill(poly([(0, 520), (160, 380), (300, 470), (300, 380), (420, 300), (560, 420), (560, 1080), (0, 1080)]), "#0a0b0f"))
    s.add(fill(poly([(1400, 1080), (1400, 430), (1520, 330), (1640, 420), (1700, 360), (1920, 470), (1920, 1080)]), "#0a0b0f"))
    # the shop: tall, narrow, leaning
    shop = poly([(700, 1080), (700, 360), (960, 170), (1220, 360), (1220, 1080)])
    s.add(fill(shop, "#0d0c0e"))
    s.add(f'<rect x="1010" y="150" width="50" height="130" fill="#0d0c0e"/>')
    # the sign hangs on one chain
    s.add(stroke("M760 470 L900 470 M790 470 L800 520", "#050506", 6))
    s.add(fill("M780 520 L880 508 L886 580 L786 594 Z", "#16120f", outline=INK, width=3))
    s.add(stroke("M800 540 Q834 528 866 536", "#3a2c24", 4))
    # the lit window upstairs, a small figure in it
    s.add(f'<rect x="900" y="420" width="120" height="170" fill="#e8b060"/>')
    s.glow(960, 505, 260, 220, "#e0a050", 0.35)
    s.add(f'<path d="M960 420 V590 M900 505 H1020" stroke="#0d0c0e" stroke-width="10"/>')
    doll(s, 985, 500, 0.32, pose="sit", body="#1a0f08", hair=True)
    # dark windows
    for x, y in ((760, 650), (1100, 650), (1100, 420)):
        s.add(f'<rect x="{x}" y="{y}" width="90" height="130" fill="#151820"/>')
    # the door, ajar, light spilling
    s.add(f'<rect x="900" y="800" width="130" height="280" fill="#050404"/>')
    s.add(fill("M1030 800 L1000 812 L1000 1080 L1030 1080 Z", "#c89048"))
    s.glow(1015, 1060, 200, 50, "#e0a050", 0.35)
    # street and lamp
    floor(s, 1020, "#0a0a0c")
    s.add(stroke("M320 1080 V560 Q320 520 360 520 H400", "#050506", 12))
    s.add(f'<ellipse cx="410" cy="530" rx="22" ry="14" fill="#f0d090"/>')
    cone(s, 410, 540, 20, 240, 1080, "#f0d090", 0.16)
    # you: a figure in a long coat, seen from behind
    s.add(fill("M560 1080 L580 900 Q600 820 640 820 Q680 820 700 900 L720 1080 Z", "#030303"))
    s.add(f'<circle cx="640" cy="790" r="34" fill="#030303"/>')
    rain(s, rng, 220, 0.2)
    vignette(s)
    return s


def workroom(s, rng, lamp_x=960, lamp_y=300):
    backdrop(s, "#17110e", "#060404")
    # shelves along the wall with dolls in the dark
    for y in (250, 470, 690):
        shelf(s, 60, y, 560)
        shelf(s, 1300, y, 560)
    for y in (250, 470, 690):
        for i in range(5):
            doll(s, 110 + i * 110, y - 70, 0.42, pose="sit", tilt=rng.uniform(-20, 20), glints=rng.random() < 0.6)
            doll(s, 1350 + i * 110, y - 70, 0.42, pose="sit", tilt=rng.uniform(-20, 20), glints=rng.random() < 0.6)
    lamp(s, lamp_x, lamp_y)
    cone(s, lamp_x, lamp_y + 24, 36, 560, 880, "#f0c070", 0.2)
    # the worktable
    s.add(fill(poly([(300, 820), (1620, 820), (1760, 1080), (160, 1080)]), s.linear([(0, "#3a281c"), (1, "#120b07")])))
    s.add(stroke("M300 820 H1620", "#4a3424", 4))
    s.glow(lamp_x, 900, 640, 160, "#e0a050", 0.25)


def opening2():
    """The workroom: shelves of waiting dolls, a box of torn ones under the lamp."""
    s = Svg(W, H, seed=202)
    rng = random.Random(202)
    workroom(s, rng)
    # the box, with arms and heads sticking out of it
    s.add(fill("M760 760 L1160 760 L1190 960 L730 960 Z", "#2a1c14", outline=INK, width=4))
    s.add(stroke("M760 760 L700 700 M1160 760 L1230 706", "#2a1c14", 14))
    for d in ("M820 770 C800 700 780 660 740 640", "M1080 770 C1100 690 1140 660 1170 650",
              "M960 770 C960 720 970 690 990 670"):
        s.add(stroke(d, "#c9b99a", 22))
        s.add(stroke(d, "#8e7f66", 4, dash="8 8"))
    s.add(f'<circle cx="900" cy="740" r="42" fill="#c9b99a" stroke="{INK}" stroke-width="4"/>')
    s.add(cross(886, 736, 14, NEAR_BLACK, 4))
    s.add(f'<circle cx="916" cy="736" r="7" fill="{NEAR_BLACK}"/>')
    s.add(stroke("M880 760 H920", NEAR_BLACK, 3))
    s.add(f'<circle cx="1040" cy="748" r="36" fill="#a89878" stroke="{INK}" stroke-width="4"/>')
    s.add(f'<circle cx="1028" cy="744" r="7" fill="{NEAR_BLACK}"/><circle cx="1052" cy="744" r="7" fill="{NEAR_BLACK}"/>')
    eyes_in_dark(s, rng, 14, 40, 1880, 60, 760)
    vignette(s)
    return s


def opening3():
    """The first doll on the table, an arm torn off; its shadow on the wall stands up."""
    s = Svg(W, H, seed=203)
    backdrop(s, "#1c1410", "#080504")
    # the shadow on the wall: tall, standing, head cocked
    s.add(f'<g opacity="0.8">')
    doll(s, 1240, 210, 1.55, pose="stand", body="#0a0605", tilt=-18, hair=True)
    s.add("</g>")
    lamp(s, 700, 120, 80)
    cone(s, 700, 146, 40, 700, 1080, "#f0c070", 0.2)
    s.add(fill(poly([(0, 700), (1920, 700), (1920, 1080), (0, 1080)]), s.linear([(0, "#3a281c"), (1, "#140d08")])))
    s.add(stroke("M0 700 H1920", "#4a3424", 5))
    s.glow(720, 860, 700, 200, "#e0a050", 0.3)
    # the doll lying on its back, seen from the side of the table
    rag, seam_c = "#c9b99a", "#7d6e58"
    s.add(f'<ellipse cx="700" cy="900" rx="380" ry="50" fill="#000000" fill-opacity="0.45"/>')
    limbs = ("M850 846 C920 836 980 840 1050 834", "M850 884 C920 896 980 900 1046 904",
             "M560 836 C600 790 660 786 706 800")
    for d in limbs:
        s.add(stroke(d, INK, 40))
    s.add(fill("M520 826 Q690 806 866 830 Q880 866 866 900 Q690 918 520 896 Z", INK, outline=INK, width=10))
    for d in limbs:
        s.add(stroke(d, rag, 30))
    s.add(fill("M520 826 Q690 806 866 830 Q880 866 866 900 Q690 918 520 896 Z", rag))
    s.add(stroke("M530 862 Q690 852 860 864", seam_c, 4, dash="10 8"))
    s.add(fill("M1040 818 q24 -4 30 14 q4 16 -22 14 Z M1036 892 q28 -2 30 16 q0 14 -26 12 Z", "#3a2418", outline=INK, width=4))
    s.add(f'<circle cx="460" cy="846" r="70" fill="{rag}" stroke="{INK}" stroke-width="6"/>')
    s.add(stroke("M404 800 q-34 -8 -44 24 M424 782 q-12 -32 -44 -30 M456 778 q2 -32 -20 -46 M486 782 q18 -26 6 -48",
                 "#3a2418", 11))
    s.add(f'<circle cx="440" cy="834" r="14" fill="{NEAR_BLACK}"/><circle cx="436" cy="830" r="3.5" fill="#ffffff" fill-opacity="0.5"/>')
    s.add(cross(488, 836, 22, NEAR_BLACK, 5))
    s.add(stroke("M428 880 H492", NEAR_BLACK, 4))
    for x in range(434, 492, 10):
        s.add(stroke(f"M{x} 873 v14", NEAR_BLACK, 2.5))
    # the torn shoulder, loose threads; the arm lying apart
    s.add(stroke("M600 908 q10 22 0 44 M618 906 q20 14 22 38 M584 906 q-6 20 -20 30", THREAD, 3))
    s.add(stroke("M700 992 C760 1002 830 992 884 1000", INK, 38))
    s.add(stroke("M700 992 C760 1002 830 992 884 1000", rag, 28))
    s.add(stroke("M700 992 C760 1002 830 992 884 1000", seam_c, 3, dash="8 8"))
    s.add(stroke("M700 980 q-14 6 -16 20 M702 1004 q-14 2 -20 14", THREAD, 3))
    # needle and red thread ready
    s.add(fill("M1120 960 L1380 900 L1384 908 Z", "#cfc8bc", outline=INK, width=3))
    s.add(stroke("M1380 904 C1440 890 1460 960 1400 980 S1300 1000 1280 1040", RED2, 4))
    vignette(s, 0.9)
    return s


def doll0():
    """Altered mimic: a doll before a mirror; its reflection is not doing the same."""
    s = Svg(W, H, seed=210)
    backdrop(s, "#161210", "#060404")
    # the mirror, cracked
    s.add(f'<ellipse cx="1100" cy="470" rx="330" ry="420" fill="#2a2420" stroke="{INK}" stroke-width="8"/>')
    s.add(f'<ellipse cx="1100" cy="470" rx="300" ry="390" fill="{s.radial([(0, "#3c4450"), (1, "#101418")], cx="45%", cy="40%")}"/>')
    s.add(f'<ellipse cx="1100" cy="470" rx="318" ry="408" fill="none" stroke="{BRASS}" stroke-width="6" stroke-opacity="0.7"/>')
    # in the mirror: the same doll, head tilted the other way, grinning
    doll(s, 1140, 420, 1.3, pose="stand", body="#2e2823", face="#cfc4b0", eyes="button", mouth="grin", tilt=24,
         accent="#6a7a5a")
    s.add(stroke("M940 160 L1040 330 L1010 420 L1120 560 M1040 330 L1130 300", "#d6dde4", 3, opacity=0.6))
    # in front: the doll, seen from behind, head tilted as it should be
    s.add(fill(poly([(0, 980), (1920, 980), (1920, 1080), (0, 1080)]), "#0a0706"))
    s.glow(700, 700, 340, 420, "#a8bcd8", 0.08)
    doll(s, 700, 520, 1.75, pose="stand", body="#1a1614", tilt=-10)
    s.add(stroke("M760 470 C800 500 812 560 800 610 M788 640 C820 700 830 760 832 800", "#a8bcd8", 5, opacity=0.4))
    s.glow(1100, 520, 500, 460, "#a8bcd8", 0.1)
    vignette(s)
    return s


def doll1():
    """Missing marionette: a little stage, its strings cut; the marionette walks away by itself."""
    s = Svg(W, H, seed=211)
    blue = "#5a7090"
    backdrop(s, "#121418", "#050506")
    # the puppet stage
    s.add(f'<rect x="300" y="180" width="900" height="700" fill="#0a0909"/>')
    s.add(fill("M300 180 H1200 V260 Q750 300 300 260 Z", "#3a4a60", outline=INK, width=4))
    for x0, sgn in ((300, 1), (1200, -1)):
        s.add(fill(f"M{x0} 180 L{x0+sgn*170} 180 Q{x0+sgn*120} 500 {x0+sgn*190} 880 L{x0} 880 Z", "#2e3a4c",
                   outline=INK, width=4))
        for i in (50, 100, 140):
            s.add(stroke(f"M{x0+sgn*i} 200 Q{x0+sgn*(i-30)} 520 {x0+sgn*(i+10)} 870", "#1a2230", 5))
    s.add(f'<rect x="260" y="870" width="980" height="70" fill="#1c140f" stroke="{INK}" stroke-width="4"/>')
    cone(s, 750, 190, 40, 360, 870, "#c8d4e8", 0.14)
    # the control bar with its strings hanging, cut
    s.add(f'<rect x="620" y="300" width="260" height="14" rx="4" fill="#3a2a1e" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<rect x="742" y="260" width="16" height="100" rx="4" fill="#3a2a1e" stroke="{INK}" stroke-width="3"/>')
    for x, ln in ((630, 330), (700, 260), (800, 300), (870, 360), (750, 220)):
        s.add(stroke(f"M{x} 312 L{x+6} {312+ln}", "#b8c0c8", 1.8, opacity=0.8))
        s.add(stroke(f"M{x+6} {312+ln} l-8 10 M{x+6} {312+ln} l6 12", "#b8c0c8", 1.5, opacity=0.7))
    # off the stage, in the dark: the marionette, walking, its cut strings trailing
    s.glow(1560, 660, 300, 420, blue, 0.2)
    dx0, k = 1560, 1.15
    # slack strings trailing from its head and hands back to the stage, cut short
    for sx, sy in ((0, -50), (-76, 158), (76, 158)):
        x, y = dx0 + sx * k, 560 + sy * k
        s.add(stroke(f"M{f(x)} {f(y)} C{f(x-80)} {f(y+120)} {f(x-200)} 930 {f(x-320)} 936", "#b8c0c8", 1.8, opacity=0.5))
    doll(s, dx0, 560, k, pose="stand", body="#1c2230", face="#8a9ab0", eyes="hollow", mouth="stitch", tilt=14,
         accent=blue)
    floor(s, 940, "#08080a")
    s.glow(1560, 940, 200, 30, blue, 0.25)
    vignette(s)
    return s


def doll2():
    """The suicide doll: limp, slumped against the attic wall under a small round window. Only sadness shown."""
    s = Svg(W, H, seed=212)
    backdrop(s, "#131216", "#060506")
    # sloping attic roof beams
    for x in range(-200, 2200, 260):
        s.add(stroke(f"M{x} 0 L{x+380} 620", "#0a0909", 30))
    # round window, moonlight falling on the doll
    s.add(f'<circle cx="1180" cy="300" r="120" fill="#120e0c"/>')
    s.add(f'<circle cx="1180" cy="300" r="100" fill="{s.linear([(0, "#3a4660"), (1, "#141a28")])}"/>')
    s.add(f'<path d="M1080 300 H1280 M1180 200 V400" stroke="#120e0c" stroke-width="10"/>')
    s.add(fill(poly([(1090, 340), (1270, 340), (1260, 960), (640, 960)]), "#a8bcd8", 0.1))
    s.glow(960, 880, 420, 110, "#a8bcd8", 0.18)
    floor(s, 880, "#0c0a0a")
    s.add(stroke("M0 880 H1920", "#1a1614", 4))
    # the doll, sitting against the wall, head fallen to one side, arms limp
    doll(s, 960, 600, 1.35, pose="limp", body="#4a4452", face="#c4bcb0", eyes="x", mouth="frown", tilt=30,
         accent="#6a6678")
    # a dropped flower, wilted; dust in the beam
    s.add(stroke("M1180 930 C1220 910 1250 920 1290 904", "#3a4430", 5))
    s.add(fill("M1288 904 q14 -20 30 -6 q-6 20 -30 6 Z", "#7a4a52"))
    s.add(fill("M1250 916 q4 -16 16 -12 q-2 12 -16 12 Z", "#3a4430"))
    rng = random.Random(212)
    for _ in range(40):
        t = rng.random()
        x = 1100 + (700 - 1100) * t + rng.uniform(0, 300)
        y = 360 + 600 * t
        s.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(1, 2.5))}" fill="#d0d8e0" fill-opacity="0.35"/>')
    vignette(s)
    return s


def doll3():
    """The silent doll: at the end of a long corridor, lit from below, its mouth sewn shut."""
    s = Svg(W, H, seed=213)
    backdrop(s, "#100d0c", "#050404")
    vx, vy = 960, 470
    # corridor walls in one-point perspective
    s.add(fill(poly([(0, 0), (vx - 220, vy - 260), (vx - 220, vy + 240), (0, H)]), "#14100e"))
    s.add(fill(poly([(W, 0), (vx + 220, vy - 260), (vx + 220, vy + 240), (W, H)]), "#120e0c"))
    s.add(fill(poly([(0, H), (vx - 220, vy + 240), (vx + 220, vy + 240), (W, H)]), "#0a0807"))
    for t in (0.25, 0.5, 0.7):
        for side in (-1, 1):
            x0 = vx + side * (220 + (960 - 220) * (1 - t))
            x1 = vx + side * (220 + (960 - 220) * (1 - t - 0.08))
            h0 = 260 + (540 - 260) * (1 - t)
            s.add(fill(poly([(x0, vy - h0 * 0.7), (x1, vy - h0 * 0.64), (x1, vy + h0 * 0.8), (x0, vy + h0 * 0.86)]),
                       "#070505"))
    s.add(f'<rect x="{vx-220}" y="{vy-260}" width="440" height="500" fill="#080606"/>')
    # the doll and the candle at its feet
    s.glow(vx, vy + 200, 260, 240, "#e0a050", 0.35)
    doll(s, vx, vy - 20, 0.85, pose="stand", body="#2a2220", face="#e6e0d6", eyes="hollow", mouth="sewn", tilt=0)
    s.add(f'<rect x="{vx+70}" y="{vy+196}" width="22" height="48" fill="#d8ccb0"/>')
    s.add(f'<ellipse cx="{vx+81}" cy="{vy+184}" rx="8" ry="16" fill="#ffd070"/>')
    vignette(s, 0.9)
    return s


def doll4():
    """The wax doll: melting among candles, its face running, a sickly yellow light."""
    s = Svg(W, H, seed=214)
    wax = "#d8c46a"
    backdrop(s, "#17140a", "#060503")
    s.glow(960, 560, 800, 480, "#c8b040", 0.14)
    floor(s, 860, "#0c0a05")
    s.add(fill(poly([(260, 860), (1660, 860), (1760, 1080), (160, 1080)]), s.linear([(0, "#2a2210"), (1, "#0c0904")])))
    # candles of all heights, burning
    rng = random.Random(214)
    for x, hgt in ((420, 220), (540, 140), (1340, 260), (1470, 160), (1580, 100), (320, 120), (700, 90), (1220, 110)):
        top = 900 - hgt
        s.add(f'<rect x="{x-22}" y="{top}" width="44" height="{hgt}" fill="#e6dcb0" stroke="{INK}" stroke-width="3"/>')
        for _ in range(2):
            dx = rng.uniform(-18, 18)
            s.add(stroke(f"M{f(x+dx)} {top} v{f(rng.uniform(20, 70))}", "#f4ecc8", 8))
        s.add(f'<ellipse cx="{x}" cy="{top-22}" rx="9" ry="20" fill="#ffe080"/>')
        s.glow(x, top - 20, 110, 110, "#ffd060", 0.3)
    # the doll: wax running from its face and hands
    doll(s, 960, 470, 1.2, pose="stand", body="#8a7a38", face=wax, eyes="hollow", mouth="frown", tilt=-6,
         accent="#c0a840", hair=False)
    for dx, ln in ((-30, 90), (-6, 130), (22, 70), (40, 110)):
        s.add(stroke(f"M{960+dx} 500 v{ln}", wax, 12))
        s.add(f'<circle cx="{960+dx}" cy="{500+ln}" r="8" fill="{wax}"/>')
    for hx in (960 - 91, 960 + 91):
        s.add(stroke(f"M{hx} 660 v70", "#a89440", 10))
        s.add(f'<circle cx="{hx}" cy="735" r="7" fill="#a89440"/>')
    s.add(f'<ellipse cx="960" cy="830" rx="150" ry="24" fill="{wax}" fill-opacity="0.55"/>')
    vignette(s)
    return s


def doll5():
    """The carpenter doll: jointed, of raw wood, standing in the shavings of its workbench."""
    s = Svg(W, H, seed=215)
    wood, dark = "#a07850", "#5a3e24"
    backdrop(s, "#18120c", "#060403")
    lamp(s, 760, 200, 60)
    cone(s, 760, 224, 30, 520, 1000, "#f0c070", 0.18)
    # tools hanging on the wall: saw, hammer, square
    s.add(fill("M1240 200 L1540 220 L1540 280 L1240 300 Z", "#6a6660", outline=INK, width=3))
    s.add(stroke("M1250 300 " + " ".join(f"l10 10 l10 -10" for _ in range(14)), "#6a6660", 4))
    s.add(fill("M1200 210 h60 v90 h-60 Z", dark, outline=INK, width=3))
    s.add(stroke("M1640 200 V420", dark, 16))
    s.add(fill("M1600 190 h90 v40 h-90 Z", "#4a4640", outline=INK, width=3))
    s.add(stroke("M1320 400 V560 H1480", "#8a8478", 10))
    # its shadow on the wall, much taller than the doll
    s.add('<g opacity="0.7">')
    _wood_doll(s, 1000, 110, 1.9, "#0a0705", "#0a0705")
    s.add("</g>")
    # the bench
    s.add(f'<rect x="240" y="780" width="1440" height="60" fill="{dark}" stroke="{INK}" stroke-width="4"/>')
    for x in (300, 1600):
        s.add(f'<rect x="{x}" y="840" width="50" height="240" fill="#3a2816"/>')
    s.glow(760, 800, 520, 80, "#e0a050", 0.3)
    # the doll: blocks and pegs; its shadow on the wall much taller
    _wood_doll(s, 760, 430, 1.0, wood, dark)
    # curls of shavings
    rng = random.Random(215)
    for _ in range(16):
        x, y = rng.uniform(300, 1600), rng.uniform(770, 790)
        s.add(stroke(f"M{f(x)} {f(y)} q10 -16 20 0 q6 10 -6 12", "#c8a070", 3))
    vignette(s)
    return s


def _wood_doll(s, x, y, k, wood, dark):
    g = [f'<g transform="translate({f(x)} {f(y)}) scale({k})">']
    g.append(f'<ellipse cx="0" cy="0" rx="44" ry="52" fill="{wood}" stroke="{INK}" stroke-width="4"/>')
    g.append(f'<rect x="-10" y="48" width="20" height="18" fill="{dark}"/>')
    g.append(f'<rect x="-46" y="64" width="92" height="120" rx="10" fill="{wood}" stroke="{INK}" stroke-width="4"/>')
    for sx in (-1, 1):
        g.append(f'<circle cx="{sx*56}" cy="76" r="12" fill="{dark}" stroke="{INK}" stroke-width="3"/>')
        g.append(f'<rect x="{sx*56-11}" y="84" width="22" height="64" rx="8" fill="{wood}" stroke="{INK}" stroke-width="3"/>')
        g.append(f'<circle cx="{sx*56}" cy="152" r="10" fill="{dark}"/>')
        g.append(f'<rect x="{sx*56-10}" y="158" width="20" height="56" rx="7" fill="{wood}" stroke="{INK}" stroke-width="3"/>')
        g.append(f'<circle cx="{sx*24}" cy="196" r="12" fill="{dark}"/>')
        g.append(f'<rect x="{sx*24-13}" y="204" width="26" height="70" rx="8" fill="{wood}" stroke="{INK}" stroke-width="3"/>')
        g.append(f'<rect x="{sx*24-13}" y="280" width="26" height="70" rx="8" fill="{wood}" stroke="{INK}" stroke-width="3"/>')
    if wood != dark:
        g.append(f'<circle cx="-15" cy="-6" r="7" fill="{INK}"/><circle cx="15" cy="-6" r="7" fill="{INK}"/>')
        g.append(stroke("M-14 22 H14", INK, 4))
        g.append(stroke("M-30 -30 q10 -6 20 0 M10 -30 q10 -6 20 0", "#7a5636", 3))
        g.append(stroke("M-40 100 q40 10 80 0 M-40 140 q40 -8 80 0", "#7a5636", 2.5))
    g.append("</g>")
    s.add("".join(g))


def doll6():
    """The siamese twins: one body, two heads leaning apart; the room split into two lights."""
    s = Svg(W, H, seed=216)
    s.add(f'<rect width="960" height="{H}" fill="{s.linear([(0, "#1a2230"), (1, "#07090c")])}"/>')
    s.add(f'<rect x="960" width="960" height="{H}" fill="{s.linear([(0, "#2a1a12"), (1, "#0a0605")])}"/>')
    s.glow(520, 380, 460, 420, "#8fa8c8", 0.12)
    s.glow(1400, 380, 460, 420, "#e0a050", 0.14)
    # an old bed: the twins sit on its end
    s.add(fill("M420 760 H1500 V900 H420 Z", "#1c1410", outline=INK, width=4))
    s.add(fill("M420 700 Q960 660 1500 700 V770 H420 Z", "#3a302a", outline=INK, width=4))
    for x in (440, 1480):
        s.add(f'<rect x="{x-14}" y="520" width="28" height="460" fill="#140e0b"/>')
        s.add(f'<circle cx="{x}" cy="512" r="20" fill="#2a201a"/>')
    floor(s, 980, "#060404")
    doll(s, 960, 380, 1.6, pose="sit", body="#3a3038", face="#9cb0c8", face2="#d8b890", eyes="button",
         mouth="stitch", accent="#6a5a48", heads=2)
    s.add(stroke("M960 430 V660", BONE, 5, dash="12 9", opacity=0.8))
    vignette(s)
    return s


def ending1():
    """Every doll mended, sitting together on one shelf; behind them a single shadow."""
    s = Svg(W, H, seed=220)
    backdrop(s, "#17110e", "#060404")
    # one great shadow on the wall, made of all of them
    s.add('<g opacity="0.9">')
    doll(s, 960, 200, 2.4, pose="sit", body="#0b0706", tilt=-8)
    s.add("</g>")
    lamp(s, 960, 120, 70)
    cone(s, 960, 144, 36, 900, 1080, "#f0c070", 0.16)
    shelf(s, 200, 700, 1520, "#3a281c")
    pictures = [
        dict(face="#cfc4b0", eyes="button", mouth="grin", accent="#6a7a5a", tilt=12),
        dict(face="#b8c4d4", eyes="button", mouth="stitch", accent="#5a7090", tilt=-6),
        dict(face="#b8b0a4", eyes="x", mouth="frown", accent="#4a4658", tilt=20),
        dict(face="#e6e0d6", eyes="hollow", mouth="sewn", accent=None, tilt=0),
        dict(face="#d8c46a", eyes="hollow", mouth="frown", accent="#c0a840", tilt=-10, hair=False),
        dict(face="#a07850", eyes="button", mouth="stitch", accent="#5a3e24", tilt=6, hair=False),
        dict(face="#9cb0c8", face2="#d8b890", eyes="button", mouth="stitch", accent="#6a5a48", tilt=0, heads=2),
    ]
    for i, sp in enumerate(pictures):
        x = 330 + i * 210
        doll(s, x, 490, 0.85, pose="sit", body="#3a302a", **sp)
    s.glow(960, 700, 900, 160, "#e0a050", 0.15)
    vignette(s)
    return s


def ending2():
    """Dawn through the open door; the chair at the worktable is taken by a new doll in a long coat."""
    s = Svg(W, H, seed=221)
    backdrop(s, "#141010", "#060404")
    # the door open on a pale morning
    s.add(f'<rect x="1240" y="160" width="360" height="760" fill="{s.linear([(0, "#b8a890"), (0.6, "#7a6c5c"), (1, "#4a4038")])}"/>')
    s.add(fill("M1240 160 L1140 200 L1140 960 L1240 920 Z", "#1c140f", outline=INK, width=4))
    floor(s, 920, "#0c0907")
    s.add(fill(poly([(1240, 920), (1600, 920), (1300, 1080), (700, 1080)]), "#d8c8b0", 0.16))
    s.glow(1420, 560, 420, 520, "#f0e0c0", 0.14)
    s.glow(760, 520, 260, 300, "#f0e0c0", 0.07)
    # the worktable and the chair
    s.add(fill("M160 640 H880 L920 700 H120 Z", "#2a1c14", outline=INK, width=4))
    for x in (180, 840):
        s.add(f'<rect x="{x}" y="700" width="30" height="300" fill="#1a110c"/>')
    s.add(f'<rect x="600" y="460" width="24" height="520" fill="#1a110c"/>')
    s.add(f'<rect x="600" y="700" width="260" height="24" fill="#1a110c"/>')
    s.add(f'<rect x="840" y="720" width="20" height="280" fill="#1a110c"/>')
    # the new doll in your coat, sitting in your chair, the needle in its hand
    s.add(fill("M640 700 L650 560 Q660 500 720 500 Q780 500 790 560 L810 700 Z", "#0a0808"))
    s.add(stroke("M780 560 C820 600 840 630 860 640", "#0a0808", 26))
    s.add(f'<circle cx="720" cy="450" r="56" fill="#c9b99a" stroke="{INK}" stroke-width="4"/>')
    s.add(f'<circle cx="700" cy="446" r="10" fill="{NEAR_BLACK}"/><circle cx="740" cy="446" r="10" fill="{NEAR_BLACK}"/>')
    s.add(stroke("M700 476 H740", NEAR_BLACK, 3))
    s.add(stroke("M690 394 Q720 420 756 398", "#7d6e58", 3, dash="7 6"))
    s.add(fill("M860 640 L930 600 L932 606 Z", "#cfc8bc", outline=INK, width=2))
    s.add(stroke("M930 603 C960 590 970 640 940 650", RED2, 3))
    # the others watching from the shelf above
    shelf(s, 140, 300, 700, "#2a1c14")
    rng = random.Random(221)
    for i in range(6):
        doll(s, 200 + i * 118, 230, 0.4, pose="sit", tilt=rng.uniform(-16, 16), glints=True)
    vignette(s)
    return s


PICTURES = {
    "Opening1": (opening1, "opening, page 1: a rainy night, the old doll-mender's shop with one window lit; you at its door"),
    "Opening2": (opening2, "opening, page 2: the workroom, shelves of waiting dolls, a box of torn ones under the lamp"),
    "Opening3": (opening3, "opening, page 3: the first torn doll on the table, needle ready; its shadow on the wall stands up"),
    "Doll0": (doll0, "bridging picture for the altered mimic: a doll before a cracked mirror; its reflection grins and tilts the other way"),
    "Doll1": (doll1, "bridging picture for the missing marionette: a puppet stage with cut strings; the marionette walks off alone (faded blue)"),
    "Doll2": (doll2, "bridging picture for the suicide doll: a limp rag doll slumped against an attic wall in moonlight, a wilted flower (sadness only)"),
    "Doll3": (doll3, "bridging picture for the silent doll: a porcelain-faced doll at a corridor's end, lit by a candle, mouth sewn shut"),
    "Doll4": (doll4, "bridging picture for the wax doll: melting among burning candles in sickly yellow light"),
    "Doll5": (doll5, "bridging picture for the carpenter doll: a jointed doll of raw wood at a workbench, its shadow towering"),
    "Doll6": (doll6, "bridging picture for the siamese twins: one body, two heads, the room split into cold and warm light"),
    "Ending1": (ending1, "ending, page 1: all seven dolls mended on one shelf; behind them one great shadow"),
    "Ending2": (ending2, "ending, page 2: dawn through the open door; a new doll in your coat sits in your chair with the needle"),
}


def write_all(out):
    for name, (make, _) in PICTURES.items():
        out(f"stories/{name}.svg", make().text())


TITLE = "Story pictures"
INTRO = """Full-frame pictures (1920x1080) for the opening story, the bridging story after
each newly collected doll (Doll0..Doll6 by doll id), and the ending. Silhouettes and
light; eerie, never gory; no text in the pictures (the game draws the story text
over or beside them, so the lower fifth of each picture is kept quiet). Made by
`tools/artscreens/make_art.py stories`; edit the generator, not the files."""

DESCR = {name: d for name, (_, d) in PICTURES.items()}
