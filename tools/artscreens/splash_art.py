"""Splash marks and the loading screen."""

import math
import random

import icons
import letters
from svgkit import (BONE, BRASS, CREAM, INK, NEAR_BLACK, RED, RED2, RED_DARK, THREAD, Svg, cross, f, fill,
                    frayed_circle, frayed_rect, rect_d, seam, stroke)

FOLDERS = ("splash",)


def velmo(s, cx, cy, r):
    """The maker's mark: a cloth roundel with a stitched red V and the name on a ribbon."""
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy+8)}" r="{f(r)}" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill(frayed_circle(random.Random(5), cx, cy, r, n=48, jitter=2.5),
               s.radial([(0, "#3a2c24"), (0.7, "#231a15"), (1, "#140e0b")], cx="45%", cy="40%", r="65%"),
               outline=INK, width=6))
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.86)}" fill="none" stroke="{THREAD}" stroke-width="4" '
          f'stroke-dasharray="16 11" stroke-linecap="round"/>')
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s.add(cross(cx + r * 0.94 * math.cos(a), cy + r * 0.94 * math.sin(a), r * 0.07, CREAM, 3.5))
    # the V, as on the coin: a red thread in a dark furrow
    v = f"M{f(cx-r*0.42)} {f(cy-r*0.5)} L{f(cx)} {f(cy+r*0.3)} L{f(cx+r*0.42)} {f(cy-r*0.5)}"
    s.add(stroke(v, INK, r * 0.2))
    s.add(stroke(v, "#5a1410", r * 0.14))
    s.add(stroke(v, "#c0463a", r * 0.05, dash=f"{f(r*0.09)} {f(r*0.07)}"))
    for x, y in ((cx - r * 0.42, cy - r * 0.5), (cx + r * 0.42, cy - r * 0.5)):
        s.add(cross(x, y, r * 0.12, BONE, 5))
    # ribbon with the name
    bw, bh = r * 1.6, r * 0.36
    by = cy + r * 0.48
    ribbon = (f"M{f(cx-bw/2)} {f(by)} Q{f(cx)} {f(by-bh*0.25)} {f(cx+bw/2)} {f(by)} L{f(cx+bw/2-12)} {f(by+bh/2)} "
              f"L{f(cx+bw/2)} {f(by+bh)} Q{f(cx)} {f(by+bh*0.75)} {f(cx-bw/2)} {f(by+bh)} L{f(cx-bw/2+12)} {f(by+bh/2)} Z")
    s.add(fill(ribbon, s.linear([(0, "#8e221a"), (1, "#4a110d")]), outline=INK, width=5))
    lh = bh * 0.62
    lw = letters.word_width("VELMO", lh, gap=lh * 0.16)
    letters.word(s, "VELMO", cx - lw / 2, by + bh * 0.12, lh, cloth=BONE, light="#ffffff", stitch=RED_DARK,
                 gap=lh * 0.16, seed=9, wobble=1.5, width=26, shadow=False)


def grimsew_emblem(s, cx, cy, r):
    """The game's mark: a rag doll's face, one button eye, a needle through the seam of its head."""
    s.add(f'<circle cx="{f(cx)}" cy="{f(cy+8)}" r="{f(r)}" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill(frayed_circle(random.Random(8), cx, cy, r, n=40, jitter=2.5),
               s.radial([(0, "#e6dbc2"), (0.7, "#b5a88e"), (1, "#7d7160")], cx="42%", cy="38%", r="70%"),
               outline=INK, width=6))
    # seam across the top of the head
    seam_d = f"M{f(cx-r*0.8)} {f(cy-r*0.45)} Q{f(cx)} {f(cy-r*0.75)} {f(cx+r*0.8)} {f(cy-r*0.45)}"
    s.add(stroke(seam_d, "#5a4e40", 4))
    for i in range(1, 9):
        t = i / 9
        x = cx - r * 0.8 + r * 1.6 * t
        y = cy - r * 0.45 - r * 0.6 * t * (1 - t)
        s.add(stroke(f"M{f(x)} {f(y-12)} v24", RED, 4))
    # one button eye, one cross-stitched eye
    ex, ey = cx - r * 0.35, cy - r * 0.02
    s.add(f'<circle cx="{f(ex)}" cy="{f(ey)}" r="{f(r*0.2)}" fill="{NEAR_BLACK}"/>')
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        s.add(f'<circle cx="{f(ex+dx*r*0.06)}" cy="{f(ey+dy*r*0.06)}" r="{f(r*0.03)}" fill="#6a5e50"/>')
    s.add(cross(cx + r * 0.35, cy - r * 0.02, r * 0.28, NEAR_BLACK, 8))
    # a mouth sewn shut
    s.add(stroke(f"M{f(cx-r*0.36)} {f(cy+r*0.45)} Q{f(cx)} {f(cy+r*0.56)} {f(cx+r*0.36)} {f(cy+r*0.45)}",
                 "#3a2e24", 5))
    for i in range(7):
        x = cx - r * 0.3 + r * 0.1 * i
        s.add(stroke(f"M{f(x)} {f(cy+r*0.4)} v{f(r*0.18)}", NEAR_BLACK, 3.5))
    icons.needle(s, cx + r * 0.55, cy - r * 0.62, r * 1.3, "#d8d2c6", thread=RED2, angle=-55)


def velmo_mark():
    s = Svg(640, 640, seed=111)
    velmo(s, 320, 320, 290)
    return s


def grimsew_mark():
    w, h = 1100, 640
    s = Svg(w, h, seed=112)
    grimsew_emblem(s, w / 2, 200, 170)
    lh = 150
    lw = letters.word_width("GRIMSEW", lh, gap=26)
    letters.word(s, "GRIMSEW", (w - lw) / 2, 420, lh, gap=26, seed=5, wobble=3, width=30)
    return s


def splash_logo():
    """Both marks on one picture: the maker's at the left, the game's at the right."""
    w, h = 1500, 640
    s = Svg(w, h, seed=113)
    velmo(s, 310, 320, 260)
    s.add(seam(f"M640 110 V530", THREAD, 3, dash="14 10"))
    grimsew_emblem(s, 1070, 210, 150)
    lh = 120
    lw = letters.word_width("GRIMSEW", lh, gap=22)
    letters.word(s, "GRIMSEW", 1070 - lw / 2, 420, lh, gap=22, seed=5, wobble=3, width=30)
    return s


def splash_background():
    w, h = 1920, 1080
    s = Svg(w, h, seed=114)
    s.add(f'<rect width="{w}" height="{h}" fill="#0b0807"/>')
    s.glow(960, 540, 900, 520, "#3a2c24", 0.6)
    s.glow(960, 560, 520, 320, "#e0a050", 0.08)
    s.add(stroke(rect_d(60, 60, w - 120, h - 120, 10), NEAR_BLACK, 8, opacity=0.8))
    s.add(stroke(rect_d(60, 60, w - 120, h - 120, 10), "#6a5e50", 3, dash="18 14", opacity=0.6))
    for x, y in ((60, 60), (w - 60, 60), (60, h - 60), (w - 60, h - 60)):
        s.add(cross(x, y, 28, "#8a7d68", 4))
    return s


def loading_background():
    w, h = 1920, 1080
    s = Svg(w, h, seed=115)
    rng = random.Random(115)
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, "#1c1613"), (1, "#0a0706")])}"/>')
    # seen from above: the sewing cloth, a long thread wandering off the spool
    s.add(fill(frayed_rect(rng, 140, 110, w - 280, h - 220, step=160, jitter=5),
               s.linear([(0, "#2a221e"), (1, "#171210")]), outline=INK, width=5))
    s.add(stroke(rect_d(170, 140, w - 340, h - 280, 8), THREAD, 3, dash="16 12", opacity=0.7))
    thread = "M1640 230 C1400 320 1500 470 1200 470 S800 380 620 520 S360 820 240 860"
    s.add(stroke(thread, INK, 8))
    s.add(stroke(thread, RED2, 4.5))
    s.add(f'<circle cx="1660" cy="220" r="66" fill="#4a3428" stroke="{INK}" stroke-width="5"/>')
    s.add(f'<circle cx="1660" cy="220" r="48" fill="{RED}" stroke="{INK}" stroke-width="3"/>')
    for r in (40, 32, 24):
        s.add(f'<circle cx="1660" cy="220" r="{r}" fill="none" stroke="#a0362a" stroke-width="2"/>')
    s.add(f'<circle cx="1660" cy="220" r="12" fill="{INK}"/>')
    for _ in range(9):
        x, y, r = rng.uniform(260, 1660), rng.uniform(230, 860), rng.uniform(10, 18)
        if 560 < x < 1360 and 420 < y < 700:
            continue  # keep the bar's place clear
        s.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#4a3c32" stroke="{INK}" stroke-width="3"/>')
        s.add(f'<circle cx="{f(x-r*0.3)}" cy="{f(y)}" r="2.5" fill="{INK}"/><circle cx="{f(x+r*0.3)}" cy="{f(y)}" r="2.5" fill="{INK}"/>')
    # a small hand of a doll reaching in at the bottom left
    s.add(fill("M0 900 C120 880 200 900 250 930 C280 946 270 966 240 960 L200 952 C210 980 180 990 160 970 L0 980 Z",
               "#0c0908"))
    s.glow(960, 560, 700, 260, "#000000", 0.35)
    s.add(f'<rect width="{w}" height="{h}" fill="{s.radial([(0, "#000000", 0), (0.7, "#000000", 0.2), (1, "#000000", 0.8)], r="75%")}"/>')
    return s


def loading_bar_frame():
    w, h = 1040, 100
    s = Svg(w, h, seed=116)
    s.add(fill(frayed_rect(random.Random(116), 6, 10, w - 12, h - 16, step=90, jitter=2.5), "#000000", 0.5))
    s.add(fill(frayed_rect(random.Random(116), 6, 6, w - 12, h - 16, step=90, jitter=2.5),
               s.linear([(0, "#3a2c24"), (1, "#1a1310")]), outline=INK, width=4))
    s.add(f'<rect x="36" y="25" width="968" height="50" rx="6" fill="{NEAR_BLACK}" stroke="{INK}" stroke-width="3"/>')
    s.add(seam(rect_d(18, 14, w - 36, h - 32, 6), THREAD, 2.6, dash="12 9", bed=False))
    for x in (12, w - 12):
        s.add(cross(x, h / 2 - 2, 16, CREAM, 3))
    return s


def loading_bar_fill():
    """A tailor's tape measure unrolling: filled from the left."""
    w, h = 960, 44
    s = Svg(w, h, seed=117)
    s.add(f'<rect width="{w}" height="{h}" rx="4" fill="{s.linear([(0, "#e8d9a8"), (1, "#b39a5e")])}"/>')
    ticks = []
    for i in range(0, w // 12 + 1):
        x = i * 12 + 6
        ln = 16 if i % 5 == 0 else 9
        ticks.append(f"M{x} 0 v{ln}")
    s.add(stroke(" ".join(ticks), "#3a2a14", 2, cap="butt"))
    for i in range(0, w // 60 + 1):
        x = i * 60 + 6
        s.add(f'<rect x="{x-1.5}" y="22" width="3" height="12" fill="{RED}"/>')
    s.add(f'<rect y="{h-5}" width="{w}" height="5" fill="#000000" fill-opacity="0.3"/>')
    return s


def write_all(out):
    files = {
        "VelmoMark": velmo_mark(),
        "GrimsewMark": grimsew_mark(),
        "SplashLogo": splash_logo(),
        "SplashBackground": splash_background(),
        "LoadingBackground": loading_background(),
        "LoadingBarFrame": loading_bar_frame(),
        "LoadingBarFill": loading_bar_fill(),
    }
    for name, svg in files.items():
        out(f"splash/{name}.svg", svg.text())


TITLE = "Splash and loading art"
INTRO = """The splash scene's pictures and the loading overlay. Sizes are design pixels of
the 1920x1080 frame. Made by `tools/artscreens/make_art.py splash`; edit the
generator, not the files.

The splash fades SplashBackground in, then its logo: SplashLogo holds both marks
side by side; VelmoMark and GrimsewMark are the two marks alone, for a splash
that shows them one after the other. The loading overlay draws LoadingBackground,
LoadingBarFrame centred at (960, 560) and LoadingBarFill centred on the frame (its
960x44 strip sits in the frame's channel at x 40..1000, y 28..72) as a filled image
filling from the left; the percent text goes below the bar (the middle of the
background is kept clear for both)."""

DESCR = {
    "VelmoMark": "the maker's mark alone: a cloth roundel with a red stitched V and VELMO on a red ribbon",
    "GrimsewMark": "the game's mark alone: a rag doll's face pierced by a threaded needle over the stitched GRIMSEW wordmark",
    "SplashLogo": "the splash logo: the Velmo mark at the left, a seam, the Grimsew mark at the right",
    "SplashBackground": "splash backdrop: near-black cloth, a soft light in the middle, a faint stitched border",
    "LoadingBackground": "loading screen backdrop: the sewing cloth from above, a spool and its wandering thread, a doll's hand at the edge",
    "LoadingBarFrame": "loading bar frame: stitched cloth strip with a dark channel",
    "LoadingBarFill": "loading bar fill: a tailor's tape measure (filled image, horizontal, from the left)",
}
