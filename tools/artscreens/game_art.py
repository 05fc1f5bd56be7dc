"""The gameplay screen: room, worktable, anger bar, merit icon, buttons, game-over panel."""

import math
import random

import icons
from svgkit import (BONE, BRASS, CREAM, INK, NEAR_BLACK, RED, RED2, RED_DARK, THREAD, Svg, cross, f, fill,
                    frayed_circle, frayed_rect, icon_colour, patch_button, poly, rect_d, seam, stroke)

STATES = ("Normal", "Selected", "Pressed")


def state_name(stem, state):
    return stem + ("" if state == "Normal" else state)


def doll_silhouette(s, x, y, k, colour="#0e0a09", eyes=True, tilt=0, limp=False):
    """A rag doll sitting, seen as a shape against the dark: head, body, arms, legs."""
    g = [f'<g transform="translate({f(x)} {f(y)}) rotate({f(tilt)}) scale({k:.3f})">']
    g.append(f'<path d="M-34 40 C-40 0 40 0 34 40 L40 110 L-40 110 Z" fill="{colour}"/>')
    arm = "M-30 48 C-60 70 -62 96 -58 112" if not limp else "M-30 48 C-44 80 -46 120 -42 150"
    g.append(stroke(arm, colour, 16))
    g.append(stroke("M30 48 C60 70 62 96 58 112", colour, 16))
    g.append(stroke("M-20 106 C-30 130 -44 136 -62 140", colour, 18))
    g.append(stroke("M20 106 C30 130 44 136 62 140", colour, 18))
    g.append(f'<circle cx="0" cy="0" r="36" fill="{colour}"/>')
    g.append(stroke("M-30 -18 q-14 10 -10 34 M30 -18 q14 10 10 34 M-18 -32 q-4 -14 -14 -16 M4 -36 q2 -14 -6 -20 "
                    "M18 -32 q8 -12 16 -12", colour, 7))
    if eyes:
        for ex in (-13, 13):
            g.append(f'<circle cx="{ex}" cy="-2" r="6" fill="#d9cdb4" fill-opacity="0.55"/>')
            g.append(f'<circle cx="{ex}" cy="-2" r="2.5" fill="{colour}"/>')
    g.append("</g>")
    s.add("".join(g))


def room_wall(s, w, h, seed, lamp=(960, 0), window=True, shelves=True, tone=("#1d1714", "#0d0a09")):
    rng = random.Random(seed)
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, tone[0]), (1, tone[1])])}"/>')
    # faded wallpaper: wide stripes with a row of small diamonds
    for i, x in enumerate(range(0, w, 96)):
        s.add(f'<rect x="{x}" y="0" width="40" height="{h}" fill="#2e2420" fill-opacity="0.35"/>')
        for y in range(60, int(h * 0.72), 120):
            yy = y + (60 if i % 2 else 0)
            s.add(f'<path d="M{x+68} {yy-12} l10 12 l-10 12 l-10 -12 Z" fill="#3a2d27" fill-opacity="0.35"/>')
    # damp stains running down from the ceiling
    for _ in range(5):
        cx = rng.uniform(0.05, 0.95) * w
        s.glow(cx, rng.uniform(0, 0.2) * h, rng.uniform(80, 200), rng.uniform(120, 300), "#000000", 0.35)
    # wainscot and skirting
    wy = int(h * 0.7)
    s.add(f'<rect x="0" y="{wy}" width="{w}" height="{h-wy}" fill="#120d0b"/>')
    s.add(f'<rect x="0" y="{wy}" width="{w}" height="10" fill="#2a1e18"/>')
    for x in range(40, w, 180):
        s.add(f'<rect x="{x}" y="{wy+40}" width="140" height="{h-wy-80}" rx="4" fill="none" stroke="#1f1612" '
              f'stroke-width="4"/>')
    if window:
        wx, wy0, ww, wh = int(w * 0.08), int(h * 0.12), int(w * 0.16), int(h * 0.42)
        s.add(f'<rect x="{wx-14}" y="{wy0-14}" width="{ww+28}" height="{wh+28}" fill="#1a120e"/>')
        g = s.linear([(0, "#26324a"), (1, "#0c1220")])
        s.add(f'<rect x="{wx}" y="{wy0}" width="{ww}" height="{wh}" fill="{g}"/>')
        s.add(f'<circle cx="{wx+ww*0.68}" cy="{wy0+wh*0.24}" r="{ww*0.13:.0f}" fill="#c9cfd6" fill-opacity="0.8"/>')
        s.glow(wx + ww * 0.68, wy0 + wh * 0.24, ww * 0.4, ww * 0.4, "#9fb3d0", 0.25)
        # bare branches across the glass
        s.add(stroke(f"M{wx} {wy0+wh*0.7:.0f} C{wx+ww*0.3:.0f} {wy0+wh*0.6:.0f} {wx+ww*0.5:.0f} {wy0+wh*0.3:.0f} "
                     f"{wx+ww*0.9:.0f} {wy0+wh*0.1:.0f} M{wx+ww*0.42:.0f} {wy0+wh*0.45:.0f} l{ww*0.25:.0f} {wh*0.1:.0f}",
                     "#06080c", 6))
        s.add(f'<path d="M{wx+ww/2} {wy0} V{wy0+wh} M{wx} {wy0+wh/2} H{wx+ww}" stroke="#1a120e" stroke-width="12"/>')
        # moonlight falling into the room
        s.add(fill(poly([(wx, wy0 + wh), (wx + ww, wy0 + wh), (wx + ww * 2.2, h), (wx + ww * 0.4, h)]),
                   "#9fb3d0", 0.05))
    if shelves:
        sx, sw = int(w * 0.7), int(w * 0.24)
        for j, sy in enumerate((int(h * 0.26), int(h * 0.5))):
            s.add(f'<rect x="{sx}" y="{sy}" width="{sw}" height="16" fill="#2b1d15" stroke="{INK}" stroke-width="3"/>')
            s.add(f'<path d="M{sx+30} {sy+16} v30 h-10 M{sx+sw-30} {sy+16} v30 h10" stroke="#1d140f" '
                  f'stroke-width="8" fill="none"/>')
            for i in range(3):
                doll_silhouette(s, sx + 60 + i * (sw - 100) / 2.3 + j * 30, sy - 76, 0.52 + 0.06 * ((i + j) % 2),
                                colour="#0a0706", eyes=(i + j) % 2 == 0, tilt=rng.uniform(-14, 14))
    # the hanging lamp and its warm light
    lx, ly = lamp
    s.glow(lx, ly + 200, w * 0.38, h * 0.5, "#e0a050", 0.16)
    s.add(stroke(f"M{lx} 0 V{ly+120}", "#050303", 4))
    s.add(fill(f"M{lx-70} {ly+190} L{lx-30} {ly+120} H{lx+30} L{lx+70} {ly+190} Z", "#1a120d", outline=INK, width=3))
    s.add(f'<ellipse cx="{lx}" cy="{ly+192}" rx="36" ry="10" fill="#ffd9a0" fill-opacity="0.85"/>')
    # vignette at the edges
    s.add(f'<rect width="{w}" height="{h}" fill="{s.radial([(0, "#000000", 0), (0.7, "#000000", 0.15), (1, "#000000", 0.75)], r="75%")}"/>')


def gameplay_background():
    s = Svg(1920, 1080, seed=11)
    room_wall(s, 1920, 1080, 11, lamp=(960, 0))
    return s


def table(w=2400, h=820, seed=5):
    """The worktable seen from the sewer's chair: planks running away from you."""
    s = Svg(w, h, seed)
    rng = random.Random(seed)
    back = 150  # the back edge is narrower: the table runs away from you
    top = poly([(back, 24), (w - back, 24), (w, h), (0, h)])
    s.add(f'<rect x="{back-10}" y="0" width="{w-2*back+20}" height="30" fill="#0a0605"/>')
    wood = s.linear([(0, "#3a281c"), (0.5, "#2a1c14"), (1, "#140d09")])
    s.add(fill(top, wood, outline=INK, width=5))
    # plank joints converge towards the back
    n = 9
    for i in range(1, n):
        t = i / n
        x0 = back + (w - 2 * back) * t
        x1 = w * t
        s.add(stroke(f"M{f(x0)} 26 L{f(x1)} {h}", "#0c0806", 5))
        s.add(stroke(f"M{f(x0+4)} 26 L{f(x1+6)} {h}", "#4a3424", 1.5, opacity=0.5))
    # grain streaks
    for _ in range(38):
        t = rng.uniform(0.02, 0.98)
        y0 = rng.uniform(40, h - 60)
        ln = rng.uniform(60, 200)
        sc = y0 / h
        x = back * (1 - sc) + (w - 2 * back * (1 - sc)) * t
        s.add(stroke(f"M{f(x)} {f(y0)} l{f((t-0.5)*ln*0.2)} {f(ln)}", "#120b07", rng.uniform(1.5, 3), opacity=0.6))
    # the front edge, worn bright
    s.add(stroke(f"M0 {h-3} H{w}", "#4a3322", 6))
    # the stained cloth the dolls lie on
    cx = w / 2
    mat = poly([(cx - 640, 150), (cx + 640, 150), (cx + 740, h - 40), (cx - 740, h - 40)])
    s.add(fill(mat, "#000000", 0.35))
    mat2 = poly([(cx - 630, 140), (cx + 630, 140), (cx + 730, h - 50), (cx - 730, h - 50)])
    s.add(fill(mat2, s.linear([(0, "#2c2420"), (1, "#1c1614")]), outline=INK, width=4))
    inner = poly([(cx - 600, 166), (cx + 600, 166), (cx + 692, h - 76), (cx - 692, h - 76)])
    s.add(seam(inner, THREAD, 3, dash="16 12"))
    for x, y in ((cx - 610, 156), (cx + 610, 156), (cx - 705, h - 66), (cx + 705, h - 66)):
        s.add(cross(x, y, 20, CREAM, 3.5))
    s.glow(cx + 420, h - 210, 170, 60, RED_DARK, 0.55)
    s.glow(cx - 480, 260, 90, 30, RED_DARK, 0.45)
    # lamp light pooled on the middle of the table
    s.glow(cx, h * 0.45, 980, 420, "#e0a050", 0.16)
    # sewing things at the table's ends, away from the doll
    spool(s, 420, 150, 1.0)
    pincushion(s, w - 430, 150, 0.95, rng)
    scissors(s, w - 700, 90, 0.8)
    for x, y, r in ((560, 250, 14), (610, 290, 11), (w - 600, 260, 13)):
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#4a3c32" stroke="{INK}" stroke-width="3"/>')
        s.add(f'<circle cx="{x-r*0.3:.0f}" cy="{y}" r="2.5" fill="{INK}"/><circle cx="{x+r*0.3:.0f}" cy="{y}" r="2.5" fill="{INK}"/>')
    loose = "M440 210 C500 300 430 330 560 380 S700 420 760 470"
    s.add(stroke(loose, INK, 7))
    s.add(stroke(loose, RED2, 4))
    # shade at the far sides
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, "#000000", 0.8), (0.22, "#000000", 0), (0.78, "#000000", 0), (1, "#000000", 0.8)], x2="100%", y2="0%")}"/>')
    return s


def spool(s, x, y, k):
    g = [f'<g transform="translate({x} {y}) scale({k})">']
    g.append(f'<ellipse cx="0" cy="60" rx="70" ry="22" fill="#000000" fill-opacity="0.5"/>')
    g.append(f'<rect x="-60" y="-70" width="120" height="22" rx="8" fill="#5a4030" stroke="{INK}" stroke-width="4"/>')
    g.append(f'<rect x="-46" y="-50" width="92" height="96" fill="{RED}" stroke="{INK}" stroke-width="4"/>')
    for yy in range(-42, 44, 9):
        g.append(f'<path d="M-46 {yy} Q0 {yy+5} 46 {yy}" stroke="#a0362a" stroke-width="2" fill="none"/>')
    g.append(f'<rect x="-60" y="42" width="120" height="22" rx="8" fill="#4a3428" stroke="{INK}" stroke-width="4"/>')
    g.append("</g>")
    s.add("".join(g))


def pincushion(s, x, y, k, rng):
    g = [f'<g transform="translate({x} {y}) scale({k})">']
    g.append(f'<ellipse cx="0" cy="44" rx="100" ry="26" fill="#000000" fill-opacity="0.5"/>')
    for i in range(9):
        a = -150 + i * 15 + rng.uniform(-5, 5)
        ex = 80 * math.cos(math.radians(a))
        ey = 60 * math.sin(math.radians(a)) - 10
        g.append(f'<path d="M{f(ex*0.5)} {f(ey*0.5)} L{f(ex*1.3)} {f(ey*1.3)}" stroke="#9a958c" stroke-width="3"/>')
        g.append(f'<circle cx="{f(ex*1.3)}" cy="{f(ey*1.3)}" r="7" fill="{RED2 if i % 3 else BONE}" stroke="{INK}" stroke-width="2"/>')
    g.append(f'<path d="M-90 20 C-90 -60 90 -60 90 20 C90 50 -90 50 -90 20 Z" fill="#5a1a14" stroke="{INK}" stroke-width="4"/>')
    for a in (-0.5, 0, 0.5):
        g.append(f'<path d="M{f(a*160)} -38 Q{f(a*120)} 0 {f(a*150)} 40" stroke="#2c0a08" stroke-width="3" fill="none"/>')
    g.append("</g>")
    s.add("".join(g))


def scissors(s, x, y, k):
    g = [f'<g transform="translate({x} {y}) rotate(-28) scale({k})">']
    g.append(f'<path d="M-8 0 L150 -14 L150 -4 Z M-8 0 L150 14 L150 4 Z" fill="#7d7a74" stroke="{INK}" stroke-width="3"/>')
    for yy in (-26, 26):
        g.append(f'<ellipse cx="-44" cy="{yy}" rx="34" ry="22" fill="none" stroke="{INK}" stroke-width="14"/>')
        g.append(f'<ellipse cx="-44" cy="{yy}" rx="34" ry="22" fill="none" stroke="#3a302a" stroke-width="8"/>')
    g.append(f'<circle cx="0" cy="0" r="6" fill="{BRASS}" stroke="{INK}" stroke-width="2"/>')
    g.append("</g>")
    s.add("".join(g))


def anger_bar_frame():
    w, h = 820, 110
    s = Svg(w, h, seed=21)
    rng = random.Random(21)
    s.add(fill(frayed_rect(rng, 6, 10, w - 12, h - 16, step=70, jitter=2.5), "#000000", 0.5))
    s.add(fill(frayed_rect(random.Random(21), 6, 6, w - 12, h - 16, step=70, jitter=2.5),
               s.linear([(0, "#3a2c24"), (1, "#1a1310")]), outline=INK, width=4))
    # the channel the anger fills, sunk into the cloth
    s.add(f'<rect x="48" y="30" width="724" height="50" rx="6" fill="{NEAR_BLACK}" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<rect x="52" y="34" width="716" height="10" rx="4" fill="#000000" fill-opacity="0.5"/>')
    s.add(seam(rect_d(20, 16, w - 40, h - 36, 6), THREAD, 2.6, dash="12 9", bed=False))
    for x in (14, w - 14):
        s.add(cross(x, h / 2 - 2, 16, CREAM, 3))
    # three notches of thread marking rising anger
    for t in (1 / 3, 2 / 3):
        x = 50 + 720 * t
        s.add(stroke(f"M{f(x)} 22 V30 M{f(x)} 80 V88", RED2, 4))
    return s


FILL_TONES = {
    "AngerBarFill": ("#7a1c16", "#4a0f0b", "#b5a88e"),
    "AngerBarFillMid": ("#a8281c", "#5e130d", "#e3d4b2"),
    "AngerBarFillHigh": ("#d8391f", "#7a1508", "#ffd58a"),
}


def anger_bar_fill(name):
    """The anger itself: a strip of red cloth sewn into the channel; filled from the left."""
    w, h = 720, 46
    top, bottom, st = FILL_TONES[name]
    s = Svg(w, h, seed=22)
    s.add(f'<rect x="0" y="0" width="{w}" height="{h}" rx="5" fill="{s.linear([(0, top), (1, bottom)])}"/>')
    s.add(f'<rect x="0" y="4" width="{w}" height="10" fill="#ffffff" fill-opacity="0.08"/>')
    s.add(stroke(f"M8 {h/2} H{w-8}", st, 3, dash="12 9"))
    rng = random.Random(23)
    for _ in range(6):
        x = rng.uniform(40, w - 40)
        s.add(f'<ellipse cx="{f(x)}" cy="{f(rng.uniform(14, 32))}" rx="{f(rng.uniform(14, 40))}" ry="6" '
              f'fill="#2a0604" fill-opacity="0.35"/>')
    s.add(f'<rect x="0" y="{h-6}" width="{w}" height="6" fill="#000000" fill-opacity="0.3"/>')
    return s


def anger_head(level):
    """The doll's face at the end of the bar: calm, uneasy, furious."""
    w = 140
    s = Svg(w, w, seed=31)
    cloth = {0: ("#d9cdb4", "#9c8f78"), 1: ("#c9a88e", "#7e6450"), 2: ("#c0402a", "#6e150c")}[level]
    c = w // 2
    s.add(f'<circle cx="{c}" cy="{c+5}" r="58" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill(frayed_circle(random.Random(31), c, c, 58, n=30, jitter=1.8),
               s.radial([(0, cloth[0]), (1, cloth[1])], cx="42%", cy="38%", r="70%"), outline=INK, width=4))
    s.add(f'<circle cx="{c}" cy="{c}" r="49" fill="none" stroke="{RED if level < 2 else BONE}" stroke-width="2.5" '
          f'stroke-dasharray="8 6" stroke-opacity="0.8"/>')
    # button eyes, cross-stitched
    for ex in (-20, 20):
        x = c + ex
        s.add(f'<circle cx="{x}" cy="{c-8}" r="11" fill="{NEAR_BLACK}"/>')
        s.add(cross(x, c - 8, 10, RED2 if level == 2 else "#6a5a48", 2.5))
    if level >= 1:
        tilt = 10 if level == 1 else 18
        s.add(stroke(f"M{c-34} {c-26-tilt*0.3:.0f} L{c-8} {c-24+tilt*0.4:.0f} M{c+34} {c-26-tilt*0.3:.0f} L{c+8} {c-24+tilt*0.4:.0f}",
                     NEAR_BLACK, 5))
    if level == 0:
        mouth = f"M{c-20} {c+24} H{c+20}"
    elif level == 1:
        mouth = f"M{c-22} {c+26} q7 -8 14 0 t14 0 t14 0"
    else:
        mouth = f"M{c-26} {c+20} l8 12 l8 -12 l8 12 l8 -12 l8 12 l8 -12"
    s.add(stroke(mouth, NEAR_BLACK, 5))
    if level == 0:
        for x in range(c - 16, c + 20, 8):
            s.add(stroke(f"M{x} {c+19} v10", NEAR_BLACK, 2.5))
    if level == 2:
        s.add(f'<circle cx="{c-20}" cy="{c-8}" r="4" fill="#ff6a3a"/><circle cx="{c+20}" cy="{c-8}" r="4" fill="#ff6a3a"/>')
    return s


def merit_icon():
    s = Svg(110, 110, seed=41)
    for side in (-1, 1):
        tail = poly([(55 + side * 8, 60), (55 + side * 40, 106), (55 + side * 26, 100), (55 + side * 18, 108),
                     (55 + side * 2, 66)])
        s.add(fill(tail, RED2, outline=INK, width=3))
    s.add(f'<circle cx="55" cy="48" r="44" fill="#000000" fill-opacity="0.45"/>')
    icons.brass_button(s, 55, 44, 42)
    return s


def icon_svg(draw, size=96, col=CREAM):
    s = Svg(size, size, seed=3)
    draw(s, size / 2, size / 2, size * 0.92, col)
    return s


def hud_buttons():
    out = {}
    for st in STATES:
        col = icon_colour(st)
        out[state_name("PauseButton", st)] = patch_button(
            150, 150, "grey", st, lambda s, dx, dy, stt: icons.pause(s, 75, 75 + dy, 96, icon_colour(stt)), seed=51)
        out[state_name("ClueButton", st)] = patch_button(
            200, 200, "grey", st, lambda s, dx, dy, stt: icons.clue(s, 100, 98 + dy, 130, icon_colour(stt)), seed=52)
        out[state_name("SewButton", st)] = sew_button(st)
        out[state_name("ReviveButton", st)] = patch_button(
            380, 120, "red", st, lambda s, dx, dy, stt: icons.heart(s, 82, 60 + dy, 64), seed=54)
        out[state_name("RetryButton", st)] = patch_button(
            380, 120, "grey", st, lambda s, dx, dy, stt: icons.retry(s, 82, 60 + dy, 66, icon_colour(stt)), seed=55)
        out[state_name("MainMenuButton", st)] = patch_button(
            380, 120, "grey", st, lambda s, dx, dy, stt: icons.house(s, 82, 60 + dy, 66, icon_colour(stt)), seed=56)
        del col
    return out


def sew_button(state):
    """The sew button: the biggest thing on the screen, a round red patch with a brass rim."""
    w = 300

    def draw(s, dx, dy, stt):
        c = w / 2
        s.add(f'<circle cx="{c}" cy="{c+dy}" r="106" fill="none" stroke="{BRASS if stt != "Pressed" else "#7a6430"}" '
              f'stroke-width="5" stroke-opacity="0.85"/>')
        icons.needle(s, c, c + dy, 180, {"Normal": "#d8d2c6", "Selected": "#fff6e0", "Pressed": "#9a958c"}[stt],
                     thread=BONE if stt != "Pressed" else "#a89a80")

    return patch_button(w, w, "red", state, draw, round_=True, seed=53)


def game_over_panel():
    w, h = 820, 560
    s = Svg(w, h, seed=61)
    rng = random.Random(61)
    s.add(fill(frayed_rect(rng, 8, 8, w - 16, h - 16, step=110, jitter=3),
               s.linear([(0, "#3a2420"), (0.55, "#281a16"), (1, "#160e0c")]), outline=INK, width=5))
    s.glow(w * 0.78, h * 0.8, 150, 70, "#5a1410", 0.5)
    s.glow(w * 0.18, h * 0.2, 90, 40, "#5a1410", 0.35)
    s.add(stroke(rect_d(24, 24, w - 48, h - 48, 6), NEAR_BLACK, 6, opacity=0.8))
    s.add(stroke(rect_d(24, 24, w - 48, h - 48, 6), "#c88a78", 3, dash="14 10"))
    for x, y in ((23, 23), (w - 23, 23), (23, h - 23), (w - 23, h - 23)):
        s.add(cross(x, y, 20, CREAM, 3.4))
    # a tear in the corner, mended with red thread (inside the corner slice)
    s.add(stroke(f"M{w-58} 36 L{w-34} 58", "#0a0605", 5))
    for t in (0.2, 0.5, 0.8):
        x, y = w - 58 + 24 * t, 36 + 22 * t
        s.add(stroke(f"M{f(x-7)} {f(y+6)} l14 -12", RED2, 3))
    return s


def anger_bar_inner_frame(level):
    """Drawn over the fill: the channel's rim, oversewn in a thread that heats with the anger."""
    w, h = 820, 110
    s = Svg(w, h, seed=24)
    colour, width = {0: ("#8f846f", 3), 1: (RED2, 3.5), 2: ("#ff7a4a", 4)}[level]
    if level == 2:
        s.add(stroke(rect_d(44, 26, 732, 58, 8), "#ff5a30", 10, opacity=0.3))
    s.add(stroke(rect_d(48, 30, 724, 50, 6), INK, 5))
    ticks = " ".join(f"M{x} 24 l8 12 M{x} 74 l8 12" for x in range(60, 770, 22))
    s.add(stroke(ticks, INK, width + 3))
    s.add(stroke(ticks, colour, width))
    return s


def jumpscare_vignette():
    """Laid over a jumpscare close-up and scaled with it: its edges fall off
    into the stage's dark, so a close-up drawn smaller than the screen (the
    gentle jumpscare) has no visible border and its cut-off neck fades out."""
    w, h = 1920, 1080
    s = Svg(w, h, seed=71)
    dark = "#050203"
    edges = (  # (x, y, width, height, gradient from the screen edge inwards)
        (0, 0, w, 140, ("0%", "0%", "0%", "100%")),
        (0, h - 340, w, 340, ("0%", "100%", "0%", "0%")),
        (0, 0, 320, h, ("0%", "0%", "100%", "0%")),
        (w - 320, 0, 320, h, ("100%", "0%", "0%", "0%")),
    )
    for x, y, ew, eh, (x1, y1, x2, y2) in edges:
        g = s.linear([(0, dark, 1), (0.35, dark, 0.8), (1, dark, 0)], x1, y1, x2, y2)
        s.add(f'<rect x="{x}" y="{y}" width="{ew}" height="{eh}" fill="{g}"/>')
    return s


def fail_vignette():
    """The fail effect: the anger closes in from the screen's edges as dried
    red going to black, and the middle (the doll, the caption) stays clear.
    Stretched over the whole screen, so the clear middle follows its shape."""
    w, h = 1920, 1080
    s = Svg(w, h, seed=73)
    g = s.radial([(0, "#7a1c16", 0), (0.52, "#7a1c16", 0), (0.74, "#5a120e", 0.5), (0.9, "#3d0d0a", 0.78),
                  (1, "#140403", 0.9)], r="71%")
    s.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{g}"/>')
    return s


def write_all(out):
    files = {
        "GameplayBackground": gameplay_background(),
        "Table": table(),
        "AngerBarFrame": anger_bar_frame(),
        "MeritIcon": merit_icon(),
        "AngerBarInnerFrame": anger_bar_inner_frame(0),
        "AngerBarInnerFrameMid": anger_bar_inner_frame(1),
        "AngerBarInnerFrameHigh": anger_bar_inner_frame(2),
        "AngerBarHead": anger_head(0),
        "AngerBarHeadMid": anger_head(1),
        "AngerBarHeadHigh": anger_head(2),
        "PauseIcon": icon_svg(icons.pause),
        "ClueIcon": icon_svg(icons.clue),
        "SewIcon": icon_svg(lambda s, x, y, k, c: icons.needle(s, x, y, k, "#d8d2c6")),
        "GameOverPanel": game_over_panel(),
        "JumpscareVignette": jumpscare_vignette(),
        "FailVignette": fail_vignette(),
    }
    for name in FILL_TONES:
        files[name] = anger_bar_fill(name)
    files.update(hud_buttons())
    for name, svg in files.items():
        out(f"game/{name}.svg", svg.text())
    out("game/GameOverPanel.svg.border", "64 64 64 64\n")


TITLE = "Gameplay screen art"
INTRO = """The main-game screen: the room, the worktable the doll lies on, the heads-up
pieces and the game-over panel. Sizes are design pixels of the 1920x1080 frame.
Made by `tools/artscreens/make_art.py game`; edit the generator, not the files.

Placing: the room fills the frame; the table's centre sits at (960, 710) so its
back edge meets the wall at y = 300 and it runs off the sides and bottom (room for
camera shake). The anger bar fill is drawn centred on the frame (its 720x46 strip
sits in the frame's channel at x 50..770, y 32..78) as a filled image, filling
from the left; the inner frame of the same level is drawn over the fill on the
frame's own canvas; the head sits over the frame's left end, about 410 px left of
the bar's centre. Suggested places: anger bar at (980, 110), pause at (180, 120),
merit button at (1640, 110) with its count to the right, clue at (230, 900), sew
at (1660, 880); the part buttons run along the bottom between clue and sew."""

DESCR = {
    "GameplayBackground": "the room behind the table: papered wall, moonlit window, shelf of watching dolls, hanging lamp",
    "Table": "the dark worktable with its stained sewing cloth; spool, pincushion and scissors kept to the back corners",
    "AngerBarFrame": "anger bar frame: a stitched cloth strip with the sunken channel the fill shows in",
    "AngerBarFill": "anger fill, low anger: dull dried-red strip (filled image, horizontal, from the left)",
    "AngerBarFillMid": "anger fill, middle anger: red strip",
    "AngerBarFillHigh": "anger fill, high anger: hot red strip with bright thread",
    "AngerBarInnerFrame": "drawn over the fill, same canvas as the frame: the channel's rim oversewn in grey thread (low anger)",
    "AngerBarInnerFrameMid": "the rim oversewn in red thread (middle anger)",
    "AngerBarInnerFrameHigh": "the rim oversewn in hot orange thread with a glow (high anger)",
    "AngerBarHead": "the doll's face at the bar's end, low anger: calm, mouth sewn shut",
    "AngerBarHeadMid": "the face, middle anger: brows down, wavering mouth",
    "AngerBarHeadHigh": "the face, high anger: red cloth, zigzag mouth, glinting eyes",
    "MeritIcon": "merit point: a brass sewing button on a red ribbon (the count is drawn beside it by the game)",
    "PauseIcon": "pause icon alone (two stitched bars)",
    "ClueIcon": "clue icon alone (a question mark in thread)",
    "SewIcon": "sew icon alone (needle and thread)",
    "PauseButton": "pause button, grey patch with the pause icon",
    "ClueButton": "clue button, grey patch with a question mark in thread",
    "SewButton": "sew button, the most prominent control: a round red patch, brass ring, needle and thread",
    "ReviveButton": "game-over popup: revive (red patch, mended heart at the left; the label is drawn by the game)",
    "RetryButton": "game-over popup: retry (grey patch, round arrow at the left)",
    "MainMenuButton": "game-over popup: main menu (grey patch, house at the left)",
    "JumpscareVignette": "over a jumpscare close-up, scaled with it: its edges fade into the dark stage",
    "FailVignette": "the fail effect, stretched over the screen: dried red closing in from the edges, the middle clear",
    "GameOverPanel": "game-over popup panel, reddish cloth; 9-slice, borders in GameOverPanel.svg.border (64 each side)",
}
FOLDERS = ("game",)
