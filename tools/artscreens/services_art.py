"""The platform services' screens (house advertisement, achievements, leaderboard,
rating dialog) and the achievement medallions."""

import math
import random

import icons
from svgkit import (BONE, BRASS, CREAM, INK, NEAR_BLACK, RED, RED2, RED_DARK, THREAD, Svg, cross, f, fill,
                    frayed_circle, frayed_rect, patch_button, rect_d, stroke)

FOLDERS = ("services",)
PANEL_BORDER = 80


def panel():
    """Charcoal cloth with a running stitch inside its edge and a cross at each corner. Sliced:
    everything that must keep its shape lies within the borders."""
    w, h = 1000, 700
    s = Svg(w, h, seed=140)
    rng = random.Random(140)
    s.add(fill(frayed_rect(rng, 8, 8, w - 16, h - 16, step=110, jitter=3),
               s.linear([(0, "#35291f"), (0.5, "#261d17"), (1, "#17110d")]), outline=INK, width=5))
    # old stains soaked into the weave, kept in the corners so a stretch does not smear them
    s.glow(w - 60, h - 50, 52, 30, "#5a1410", 0.35)
    s.glow(50, h - 44, 40, 18, "#5a1410", 0.3)
    m = 30
    s.add(stroke(rect_d(m, m, w - 2 * m, h - 2 * m, 6), NEAR_BLACK, 6, opacity=0.8))
    s.add(stroke(rect_d(m, m, w - 2 * m, h - 2 * m, 6), THREAD, 3, dash="14 10"))
    for x, y in ((m, m), (w - m, m), (m, h - m), (w - m, h - m)):
        s.add(cross(x, y, 22, BONE, 3.4))
    return s


def seam_rule():
    w, h = 620, 18
    s = Svg(w, h, seed=141)
    d = f"M12 9 C160 5 460 13 {w-12} 9"
    s.add(stroke(d, NEAR_BLACK, 5))
    s.add(stroke(d, THREAD, 2.6, dash="12 9"))
    s.add(cross(7, 9, 12, RED2, 2.6))
    s.add(cross(w - 7, 9, 12, RED2, 2.6))
    s.add(f'<circle cx="{w/2:g}" cy="9" r="4" fill="{RED2}"/>')
    return s


def buttons():
    out = {}
    for state in ("Normal", "Selected", "Pressed"):
        name = "Button" if state == "Normal" else f"Button{state}"
        out[name] = patch_button(300, 100, "grey", state, seed=142)
    return out


def badge():
    """A round red patch behind the advertisement's countdown."""
    return patch_button(120, 120, "red", "Normal", round_=True, seed=143, inset=8)


def medallion(seed, cloth, draw):
    """An achievement: a round cloth patch in a brass ring, its picture sewn in the middle."""
    k = 128
    s = Svg(k, k, seed=seed)
    rng = random.Random(seed)
    c = k / 2
    s.add(f'<circle cx="{f(c)}" cy="{f(c+4)}" r="{f(c-4)}" fill="#000000" fill-opacity="0.45"/>')
    ring = s.radial([(0, "#f0d58a"), (0.55, BRASS), (1, "#5e4518")], cx="35%", cy="30%", r="80%")
    s.add(f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c-6)}" fill="{ring}" stroke="{INK}" stroke-width="4"/>')
    s.add(fill(frayed_circle(rng, c, c, c - 17, n=30, jitter=1.6),
               s.linear([(0, cloth[0]), (1, cloth[1])]), outline=INK, width=3))
    s.add(stroke(f"M{f(c-(c-25))} {f(c)} A{f(c-25)} {f(c-25)} 0 1 0 {f(c+(c-25))} {f(c)} "
                 f"A{f(c-25)} {f(c-25)} 0 1 0 {f(c-(c-25))} {f(c)}", THREAD, 2.2, dash="7 6", opacity=0.85))
    draw(s, c, c, 80)
    return s


def porcelain_face(s, cx, cy, size):
    """A cracked porcelain face with button eyes: it has looked a doll in the eye."""
    k = size
    s.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(0.38*k)}" ry="{f(0.44*k)}" fill="{CREAM}" '
          f'stroke="{NEAR_BLACK}" stroke-width="4"/>')
    s.add(f'<circle cx="{f(cx-0.15*k)}" cy="{f(cy-0.08*k)}" r="{f(0.08*k)}" fill="{NEAR_BLACK}"/>')
    s.add(cross(cx + 0.15 * k, cy - 0.08 * k, 0.15 * k, NEAR_BLACK, 4))
    s.add(stroke(f"M{f(cx-0.14*k)} {f(cy+0.22*k)} H{f(cx+0.14*k)}", NEAR_BLACK, 3.5))
    for t in (-0.08, 0, 0.08):
        s.add(stroke(f"M{f(cx+t*k)} {f(cy+0.17*k)} v{f(0.1*k)}", NEAR_BLACK, 2.5))
    crack = (f"M{f(cx+0.06*k)} {f(cy-0.44*k)} L{f(cx+0.01*k)} {f(cy-0.26*k)} L{f(cx+0.09*k)} {f(cy-0.16*k)} "
             f"L{f(cx+0.02*k)} {f(cy+0.02*k)}")
    s.add(stroke(crack, NEAR_BLACK, 3))


def collector(s, cx, cy, size):
    icons.gallery(s, cx, cy, size * 1.05, CREAM)


def tailor(s, cx, cy, size):
    icons.needle(s, cx, cy, size * 0.95, "#d8d2c6", thread=RED2, angle=-40)


def revive(s, cx, cy, size):
    icons.heart(s, cx, cy, size * 0.95, RED2)


def expert(s, cx, cy, size):
    icons.brass_button(s, cx, cy, size * 0.4)


MEDALS = {
    "AchievementExpert": (150, ("#4a3a2c", "#241a12"), expert,
                          "merit points earned over every run: a brass merit button"),
    "AchievementDaredevil": (151, (RED, RED_DARK), porcelain_face,
                             "game overs: a cracked porcelain face with button eyes"),
    "AchievementReviveMaster": (152, ("#3a302b", "#1d1816"), revive,
                                "revives: a heart sewn back together"),
    "AchievementTailor": (153, ("#3a302b", "#1d1816"), tailor,
                          "parts sewn on: a needle with red thread"),
    "AchievementDollCollector": (154, ("#4a3a2c", "#241a12"), collector,
                                 "every doll collected: three dolls on a shelf"),
}


def locked():
    """Laid over a dimmed medallion that is still to be earned."""
    k = 64
    s = Svg(k, k, seed=155)
    s.add(f'<circle cx="32" cy="33" r="29" fill="{NEAR_BLACK}" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<circle cx="32" cy="33" r="24" fill="none" stroke="{THREAD}" stroke-width="2" '
          f'stroke-dasharray="6 5" stroke-opacity="0.8"/>')
    icons.lock(s, 32, 30, 40, CREAM)
    return s


def write_all(out):
    files = {"Panel": panel(), "Seam": seam_rule(), "Badge": badge(), "Locked": locked()}
    files.update(buttons())
    for name, (seed, cloth, draw, _) in MEDALS.items():
        files[name] = medallion(seed, cloth, draw)
    for name, svg in files.items():
        out(f"services/{name}.svg", svg.text())
    b = PANEL_BORDER
    out("services/Panel.svg.border", f"{b} {b} {b} {b}\n")


TITLE = "Platform services screen art"
INTRO = """The screens of the local platform services, drawn in the game's look: the
house advertisement, the achievements and leaderboard lists and the rating
dialog (the game hands the paths to the engine in `src/game/ui/util/ServiceLook.cpp`),
and one medallion per achievement. Sizes are design pixels of the 1920x1080
frame. Made by `tools/artscreens/make_art.py services`; edit the generator, not
the files."""

DESCR = {
    "Panel": "the cloth every screen sits on; 9-slice, borders in Panel.svg.border",
    "Seam": "the stitched rule under a title",
    "Button": "a button: grey cloth patch, the caption drawn by the game",
    "Badge": "round red patch behind the advertisement's countdown",
    "Locked": "a lock on a dark patch, laid over the corner of an achievement not yet earned",
}
DESCR.update({name: f"achievement medallion, {d}" for name, (_, _, _, d) in MEDALS.items()})
