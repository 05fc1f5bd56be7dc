"""Story pictures: the opening, one bridging picture per doll, the ending.

Full-frame 1920x1080 scenes told with light and shadow; eerie, never gory. The
dolls in them are the dolls of the table, copied from their own art, and the
workroom is the room the game is played in (see dollart.py)."""

import random

import dollart
from svgkit import BRASS, INK, NEAR_BLACK, RED2, Svg, f, fill, poly, stroke

FOLDERS = ("stories",)
W, H = 1920, 1080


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


# How far down its canvas a doll's feet (or seat) reach, as a share of its height.
FOOT = 0.965


def stand(s, key, x, foot_y, height, name="Whole", **kw):
    """A doll from its own art, standing (or sitting) on a line at foot_y."""
    return dollart.place(s, key, x, foot_y - height * (FOOT - 0.5), height, name=name, **kw)


def shelf(s, x, y, w, colour="#1a110c"):
    s.add(f'<rect x="{x}" y="{y}" width="{w}" height="18" fill="{colour}" stroke="{INK}" stroke-width="3"/>')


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
    stand(s, "AlteredMimic", 975, 590, 160, shadow="#1a0f08")
    s.add(f'<path d="M960 420 V590 M900 505 H1020" stroke="#0d0c0e" stroke-width="10"/>')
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


def room(s):
    """The room the game is played in, as the table screen draws it."""
    dollart.place_file(s, "game/GameplayBackground", 0, 0)
    dollart.place_file(s, "game/Table", 960 - 1200, 710 - 410)
    s.add(f'<rect width="{W}" height="{H}" fill="#070504" fill-opacity="0.35"/>')


def opening2():
    """The workroom as the game shows it: the papered wall, the table under the lamp, a box of torn dolls."""
    s = Svg(W, H, seed=202)
    rng = random.Random(202)
    room(s)
    # the box, the torn dolls heaped in it: bodies without their parts, and the parts
    s.glow(960, 640, 560, 260, "#e0a050", 0.16)
    s.add(f'<ellipse cx="960" cy="806" rx="330" ry="34" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill("M700 540 L1220 540 L1250 800 L670 800 Z", "#241810", outline=INK, width=5))
    stand(s, "SilentDoll", 770, 790, 500, name="Body", rotate=-16, tone=("#120b07", 0.3))
    stand(s, "MissingMarionette", 1150, 790, 470, name="Body", rotate=14, tone=("#120b07", 0.25))
    stand(s, "AlteredMimic", 960, 800, 430, name="Body", rotate=-4, tone=("#120b07", 0.15))
    dollart.place(s, "WaxDoll", 850, 500, 190, name="Head", rotate=-30, tone=("#120b07", 0.2))
    dollart.place(s, "CarpenterDoll", 1090, 530, 240, name="LeftArm", rotate=60, tone=("#120b07", 0.2))
    dollart.place(s, "SuicideDoll", 1210, 500, 170, name="Head", rotate=24, tone=("#120b07", 0.25))
    # each wrapped in a note in the old mender's hand
    for x, y, r in ((700, 560, -12), (1196, 600, 10)):
        s.add(f'<g transform="translate({x} {y}) rotate({r})">'
              + fill("M-34 -22 h68 v44 h-68 Z", "#d9cdb4", outline=INK, width=3)
              + stroke("M-24 -8 q8 -4 16 0 t16 0 t14 0 M-24 6 q8 -4 16 0 t16 0", "#5a4c3a", 2.5)
              + stroke("M0 -22 q6 -30 -10 -56", "#b5a88e", 2) + "</g>")
    # the front of the box over them, and its flaps open
    s.add(fill("M680 640 L1240 640 L1250 800 L670 800 Z", "#2e1f15", outline=INK, width=5))
    s.add(stroke("M700 700 H1220", "#3f2c1e", 4, dash="16 12"))
    s.add(fill("M700 540 L640 480 L660 640 L680 640 Z", "#2a1c13", outline=INK, width=4))
    s.add(fill("M1220 540 L1290 488 L1262 640 L1240 640 Z", "#2a1c13", outline=INK, width=4))
    s.add(fill("M900 664 h120 v44 h-120 Z", "#b5a88e", outline=INK, width=3))
    s.add(stroke("M914 686 H1006", "#6d604c", 3, dash="8 6"))
    eyes_in_dark(s, rng, 6, 1300, 1880, 80, 240)
    vignette(s, 0.8)
    return s


def opening3():
    """The first doll on the table, its head torn off; its shadow on the wall stands up."""
    s = Svg(W, H, seed=203)
    room(s)
    # the shadow: the doll whole and standing, head cocked, rising off the table onto the wall
    dollart.place(s, "Tutorial", 1290, 380, 720, rotate=8, shadow="#0a0706")
    s.glow(900, 620, 700, 300, "#e0a050", 0.22)
    # the doll on the table as the first night meets it, the head lying beside it
    s.add(f'<ellipse cx="900" cy="800" rx="250" ry="38" fill="#000000" fill-opacity="0.45"/>')
    stand(s, "Tutorial", 900, 810, 600, name="Body")
    dollart.place(s, "Tutorial", 1270, 720, 220, name="Head", rotate=-70)
    # needle and red thread ready
    s.add(fill("M400 780 L660 720 L664 728 Z", "#cfc8bc", outline=INK, width=3))
    s.add(stroke("M400 784 C340 800 310 860 360 880 S460 890 500 940", RED2, 4))
    vignette(s, 0.8)
    return s


def doll0():
    """Altered mimic: the doll before a mirror; its reflection is not doing the same."""
    s = Svg(W, H, seed=210)
    backdrop(s, "#161210", "#060404")
    # the mirror, cracked
    s.add(f'<ellipse cx="1100" cy="470" rx="330" ry="420" fill="#2a2420" stroke="{INK}" stroke-width="8"/>')
    s.add(f'<ellipse cx="1100" cy="470" rx="300" ry="390" fill="{s.radial([(0, "#3c4450"), (1, "#101418")], cx="45%", cy="40%")}"/>')
    s.add(f'<ellipse cx="1100" cy="470" rx="318" ry="408" fill="none" stroke="{BRASS}" stroke-width="6" stroke-opacity="0.7"/>')
    # in the mirror: the same doll facing out, its head tilted the wrong way
    s.glow(1120, 430, 260, 330, "#a8bcd8", 0.14)
    dollart.place(s, "AlteredMimic", 1120, 470, 640, rotate=9, tone=("#1c2434", 0.3))
    s.add(stroke("M940 160 L1040 330 L1010 420 L1120 560 M1040 330 L1130 300", "#d6dde4", 3, opacity=0.6))
    # in front: the doll itself, a shape against the glass, head tilted as it should be
    s.add(fill(poly([(0, 980), (1920, 980), (1920, 1080), (0, 1080)]), "#0a0706"))
    s.glow(700, 700, 340, 420, "#a8bcd8", 0.08)
    # the mirror's light catches its edge on one side
    stand(s, "AlteredMimic", 668, 1004, 860, rotate=-5, flip=True, shadow="#3c4858")
    stand(s, "AlteredMimic", 660, 1010, 860, rotate=-5, flip=True, shadow="#140f0d")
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
    # the strings hanging from the fly, cut
    for x, ln in ((630, 330), (700, 260), (800, 300), (870, 360), (750, 220)):
        s.add(stroke(f"M{x} 200 L{x+6} {312+ln}", "#b8c0c8", 1.8, opacity=0.8))
        s.add(stroke(f"M{x+6} {312+ln} l-8 10 M{x+6} {312+ln} l6 12", "#b8c0c8", 1.5, opacity=0.7))
    # off the stage, in the dark: the marionette walking, carrying its own cross
    s.glow(1560, 640, 320, 440, blue, 0.2)
    stand(s, "MissingMarionette", 1560, 880, 700, rotate=5, tone=("#141c2a", 0.22))
    floor(s, 940, "#08080a")
    s.glow(1560, 880, 220, 30, blue, 0.25)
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
    s.add(f'<ellipse cx="960" cy="900" rx="230" ry="26" fill="#000000" fill-opacity="0.5"/>')
    stand(s, "SuicideDoll", 960, 910, 700, tone=("#1c2434", 0.28))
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
    s.glow(vx, vy + 160, 300, 300, "#e0a050", 0.35)
    stand(s, "SilentDoll", vx, vy + 250, 560, tone=("#1a0f08", 0.18))
    s.add(f'<rect x="{vx+110}" y="{vy+196}" width="22" height="48" fill="#d8ccb0"/>')
    s.add(f'<ellipse cx="{vx+121}" cy="{vy+184}" rx="8" ry="16" fill="#ffd070"/>')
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
    # the doll, running, and the pool of wax it stands in
    s.add(f'<ellipse cx="960" cy="856" rx="190" ry="28" fill="{wax}" fill-opacity="0.55"/>')
    stand(s, "WaxDoll", 960, 870, 700, tone=("#2a2208", 0.12))
    vignette(s)
    return s


def doll5():
    """The carpenter doll: jointed, of raw wood, standing in the shavings of its workbench."""
    s = Svg(W, H, seed=215)
    dark = "#5a3e24"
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
    stand(s, "CarpenterDoll", 1040, 800, 980, rotate=4, shadow="#0c0806")
    # the bench
    s.add(f'<rect x="240" y="780" width="1440" height="60" fill="{dark}" stroke="{INK}" stroke-width="4"/>')
    for x in (300, 1600):
        s.add(f'<rect x="{x}" y="840" width="50" height="240" fill="#3a2816"/>')
    s.glow(760, 800, 520, 80, "#e0a050", 0.3)
    # the doll on the bench, under the lamp
    stand(s, "CarpenterDoll", 760, 786, 560, tone=("#1a0f06", 0.1))
    # curls of shavings
    rng = random.Random(215)
    for _ in range(16):
        x, y = rng.uniform(300, 1600), rng.uniform(770, 790)
        s.add(stroke(f"M{f(x)} {f(y)} q10 -16 20 0 q6 10 -6 12", "#c8a070", 3))
    vignette(s)
    return s


def doll6():
    """The siamese twins: one body, two heads leaning apart; the room split into two lights."""
    s = Svg(W, H, seed=216)
    s.add(f'<rect width="960" height="{H}" fill="{s.linear([(0, "#1a2230"), (1, "#07090c")])}"/>')
    s.add(f'<rect x="960" width="960" height="{H}" fill="{s.linear([(0, "#2a1a12"), (1, "#0a0605")])}"/>')
    s.glow(520, 380, 460, 420, "#8fa8c8", 0.12)
    s.glow(1400, 380, 460, 420, "#e0a050", 0.14)
    # an old bed behind them
    s.add(fill("M420 760 H1500 V900 H420 Z", "#1c1410", outline=INK, width=4))
    s.add(fill("M420 700 Q960 660 1500 700 V770 H420 Z", "#3a302a", outline=INK, width=4))
    for x in (440, 1480):
        s.add(f'<rect x="{x-14}" y="520" width="28" height="460" fill="#140e0b"/>')
        s.add(f'<circle cx="{x}" cy="512" r="20" fill="#2a201a"/>')
    floor(s, 900, "#060404")
    s.add(f'<ellipse cx="960" cy="890" rx="240" ry="26" fill="#000000" fill-opacity="0.5"/>')
    stand(s, "SiameseTwins", 960, 900, 800, tone=("#140c0a", 0.12))
    s.glow(700, 560, 220, 360, "#8fa8c8", 0.1)
    s.glow(1220, 560, 220, 360, "#e0a050", 0.1)
    vignette(s)
    return s


def ending1():
    """Every doll mended, standing together on one shelf; behind them a single shadow made of all of them."""
    s = Svg(W, H, seed=220)
    backdrop(s, "#1b1410", "#060404")
    s.glow(960, 420, 1000, 520, "#e0a050", 0.08)
    # one great shadow on the wall, the seven of them huddled into one shape
    for i, key in enumerate(dollart.KEYS):
        x = 960 + (i - 3) * 120
        dollart.place(s, key, x, 380 + abs(i - 3) * 30, 980 - abs(i - 3) * 70, shadow="#0d0908",
                      rotate=(i - 3) * 4)
    lamp(s, 960, 120, 70)
    cone(s, 960, 144, 36, 900, 1080, "#f0c070", 0.16)
    shelf(s, 150, 760, 1620, "#3a281c")
    s.add(f'<rect x="150" y="778" width="1620" height="26" fill="#1e140e"/>')
    for x in (260, 1660):
        s.add(fill(f"M{x} 804 h24 l-12 90 Z", "#1e140e", outline=INK, width=3))
    s.glow(960, 760, 860, 120, "#e0a050", 0.22)
    for i, key in enumerate(dollart.KEYS):
        x = 300 + i * 220
        away = abs(i - 3) / 3
        stand(s, key, x, 766, 420, tone=("#120b07", 0.12 + 0.3 * away))
    vignette(s)
    return s


def new_doll(s):
    """You, made over: a sackcloth doll in your own coat, sewn in the dolls' own line."""
    coat = s.linear([(0, "#2a221d"), (1, "#0e0b0a")])
    cloth = s.radial([(0, "#e2d4b6"), (0.65, "#c4b292"), (1, "#8e7c60")], cx="42%", cy="36%")
    # the coat: shoulders, lapels, a seam and dark buttons
    s.add(fill("M632 706 L644 566 Q654 500 720 496 Q786 500 796 566 L812 706 Z", coat, outline=INK, width=5))
    s.add(fill("M690 506 L720 600 L700 640 L668 540 Z M750 506 L720 600 L740 640 L772 540 Z", "#352b25",
               outline=INK, width=3))
    s.add(stroke("M676 548 L700 628 M764 548 L740 628", "#6d604c", 2.5, dash="8 6"))
    for y in (620, 656, 692):
        s.add(f'<circle cx="720" cy="{y}" r="7" fill="#1a1412" stroke="{INK}" stroke-width="2"/>')
    # the arm reaching for the table, a rag hand round the needle
    s.add(stroke("M782 560 C820 600 842 628 858 640", INK, 36))
    s.add(stroke("M782 560 C820 600 842 628 858 640", "#1e1815", 28))
    s.add(stroke("M790 572 C824 606 842 628 852 636", "#6d604c", 2, dash="7 6"))
    s.add(fill("M930 600 L862 636 L866 644 Z", "#d8d0c2", outline=INK, width=2))
    s.add(f'<ellipse cx="864" cy="644" rx="20" ry="16" fill="{cloth}" stroke="{INK}" stroke-width="4"/>')
    s.add(stroke("M932 602 C962 588 972 640 942 650 S900 690 920 720", RED2, 3))
    # the head: sackcloth, a seam down one side, mismatched buttons, a mouth sewn in red
    s.add(f'<rect x="704" y="488" width="32" height="22" fill="#a8967a" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<circle cx="720" cy="440" r="64" fill="{cloth}" stroke="{INK}" stroke-width="5"/>')
    s.add(stroke("M752 384 Q770 432 752 500", "#7d6e58", 3, dash="9 7"))
    for i in range(6):
        y = 392 + i * 18
        s.add(stroke(f"M{746 + (i % 2) * 2} {y} l14 6", "#5a4c3a", 2.5))
    s.add(fill("M668 452 h26 v24 h-26 Z", "#8e7f66", outline=INK, width=2))
    s.add(stroke("M672 456 h18 v16 h-18 Z", "#d9cdb4", 1.5, dash="4 3"))
    s.add(f'<circle cx="697" cy="428" r="15" fill="#1a1412" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<circle cx="744" cy="430" r="11" fill="#4a3222" stroke="{INK}" stroke-width="3"/>')
    for cx, cy, d in ((697, 428, 5), (744, 430, 3.5)):
        s.add(stroke(f"M{cx-d} {cy-d} L{cx+d} {cy+d} M{cx+d} {cy-d} L{cx-d} {cy+d}", "#d9cdb4", 2.2))
    s.add(stroke("M690 478 Q720 490 750 476", INK, 4))
    for i in range(5):
        x = 696 + i * 12
        s.add(stroke(f"M{x} 474 l4 14", RED2, 2.5))
    # a few locks of yarn, the colour of your own hair
    s.add(stroke("M666 404 q-16 12 -14 38 M684 386 q-22 0 -32 22 M714 377 q-8 -14 -26 -14 M744 384 q20 -6 30 12",
                 "#3a2a20", 8))
    s.glow(720, 430, 120, 120, "#f0e0c0", 0.08)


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
    new_doll(s)
    # the others watching from the shelf above
    shelf(s, 140, 300, 700, "#2a1c14")
    for i, key in enumerate(dollart.KEYS):
        stand(s, key, 190 + i * 100, 304, 170, tone=("#0b0807", 0.4))
    vignette(s)
    return s


PICTURES = {
    "Opening1": (opening1, "opening, page 1: a rainy night, the old doll-mender's shop with one window lit; you at its door"),
    "Opening2": (opening2, "opening, page 2: the workroom as the table shows it, a box of torn dolls (their bodies and loose parts) under the lamp"),
    "Opening3": (opening3, "opening, page 3: the first night's doll on the table, its head torn off beside it; its shadow stands up whole"),
    "Doll0": (doll0, "bridging picture for the altered mimic: the doll before a cracked mirror; its reflection tilts the other way"),
    "Doll1": (doll1, "bridging picture for the missing marionette: a puppet stage with cut strings; the marionette walks off alone with its cross (faded blue)"),
    "Doll2": (doll2, "bridging picture for the suicide doll: slumped against an attic wall in moonlight, a wilted flower (sadness only)"),
    "Doll3": (doll3, "bridging picture for the silent doll: veiled at a corridor's end, lit by a candle, mouth sewn shut"),
    "Doll4": (doll4, "bridging picture for the wax doll: melting among burning candles in sickly yellow light"),
    "Doll5": (doll5, "bridging picture for the carpenter doll: on its workbench among the shavings, its shadow towering"),
    "Doll6": (doll6, "bridging picture for the siamese twins: one body, two heads, before an old bed, the room split into cold and warm light"),
    "Ending1": (ending1, "ending, page 1: all seven dolls mended on one shelf; behind them one great shadow made of all of them"),
    "Ending2": (ending2, "ending, page 2: dawn through the open door; a new doll in your coat sits in your chair with the needle, the seven watch from the shelf"),
}


def write_all(out):
    for name, (make, _) in PICTURES.items():
        out(f"stories/{name}.svg", make().text())


TITLE = "Story pictures"
INTRO = """Full-frame pictures (1920x1080) for the opening story, the bridging story after
each newly collected doll (Doll0..Doll6 by doll id), and the ending. Light and
shadow; eerie, never gory; no text in the pictures (the game draws the story text
over or beside them, so the lower fifth of each picture is kept quiet). The dolls
are copies of their own art (`../dolls/`, toned to the scene's light or flattened
into shadows) and the workroom is the table screen's room (`../game/`), so a story
and the table look like one game. Made by `tools/artscreens/make_art.py stories`
after the dolls and the room; edit the generators, not the files."""

DESCR = {name: d for name, (_, d) in PICTURES.items()}
