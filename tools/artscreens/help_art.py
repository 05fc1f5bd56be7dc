"""Help pages: four pictures that show how a part is sewn on. The game draws the words."""

import random
import re

import game_art
import icons
from svgkit import (BONE, CREAM, INK, NEAR_BLACK, RED, RED2, THREAD, WARM, Svg, cross, f, fill, frayed_rect,
                    patch_button, rect_d, seam, stroke, thread_line)

FOLDERS = ("help",)
W, H = 1280, 720

_embeds = [0]


def embed(s, child, x, y, scale=1.0):
    """Places another picture inside this one, its gradients renamed so they cannot collide."""
    _embeds[0] += 1
    tag = f"e{_embeds[0]}_"
    ren = lambda txt: re.sub(r'(id="|url\(#)([lr]\d+)', lambda m: m.group(1) + tag + m.group(2), txt)
    s.defs.extend(ren(d) for d in child.defs)
    s.add(f'<g transform="translate({f(x)} {f(y)}) scale({scale:.3f})">' + ren("".join(child.body)) + "</g>")


def page(seed):
    s = Svg(W, H, seed)
    rng = random.Random(seed)
    s.add(fill(frayed_rect(rng, 6, 6, W - 12, H - 12, step=120, jitter=3),
               s.linear([(0, "#2e2520"), (1, "#17110f")]), outline=INK, width=5))
    s.add(stroke(rect_d(26, 26, W - 52, H - 52, 6), THREAD, 3, dash="14 10", opacity=0.8))
    for x, y in ((26, 26), (W - 26, 26), (26, H - 26), (W - 26, H - 26)):
        s.add(cross(x, y, 20, CREAM, 3.4))
    return s


def rag_body(s, x, y, k, missing=("RightArm",)):
    """A small rag doll lying on the cloth, with torn seams where parts are missing."""
    cloth, seam_c = "#c9b99a", "#7d6e58"
    g = [f'<g transform="translate({f(x)} {f(y)}) scale({k})">']
    if "LeftArm" not in missing:
        g.append(stroke("M-50 20 C-90 50 -100 90 -96 130", INK, 40) + stroke("M-50 20 C-90 50 -100 90 -96 130", cloth, 32))
    if "RightArm" not in missing:
        g.append(stroke("M50 20 C90 50 100 90 96 130", INK, 40) + stroke("M50 20 C90 50 100 90 96 130", cloth, 32))
    for d in ("M-26 150 L-34 260", "M26 150 L34 260"):
        g.append(stroke(d, INK, 44) + stroke(d, cloth, 36))
    g.append(f'<path d="M-54 0 C-60 -20 60 -20 54 0 L64 160 C30 172 -30 172 -64 160 Z" fill="{cloth}" '
             f'stroke="{INK}" stroke-width="5"/>')
    g.append(stroke("M0 -4 V160", seam_c, 3, dash="9 7"))
    if "RightArm" in missing:
        g.append(stroke("M48 4 q14 10 12 34", "#3a2418", 8))
        g.append(stroke("M52 8 l14 -8 M56 22 l16 -4 M58 34 l14 4", THREAD, 2.5))
    g.append(f'<circle cx="0" cy="-64" r="58" fill="{cloth}" stroke="{INK}" stroke-width="5"/>')
    g.append(f'<circle cx="-20" cy="-70" r="11" fill="{NEAR_BLACK}"/>')
    g.append(cross(20, -70, 18, NEAR_BLACK, 5))
    g.append(stroke("M-18 -36 H18", NEAR_BLACK, 4))
    g.append("</g>")
    s.add("".join(g))


def part_patch(s, x, y, kind, selected):
    btn = patch_button(190, 190, "grey", "Selected" if selected else "Normal", None, seed=300 + len(kind))
    embed(s, btn, x - 95, y - 95)
    cloth = "#c9b99a"
    if kind == "head":
        s.add(f'<circle cx="{x}" cy="{y}" r="44" fill="{cloth}" stroke="{INK}" stroke-width="5"/>')
        s.add(f'<circle cx="{x-15}" cy="{y-4}" r="8" fill="{NEAR_BLACK}"/><circle cx="{x+15}" cy="{y-4}" r="8" fill="{NEAR_BLACK}"/>')
    elif kind == "arm":
        d = f"M{x-40} {y-40} C{x} {y-30} {x+30} {y} {x+36} {y+44}"
        s.add(stroke(d, INK, 38) + stroke(d, cloth, 30) + stroke(d, "#7d6e58", 3, dash="8 7"))
    else:
        d = f"M{x-6} {y-50} L{x+4} {y+40}"
        s.add(stroke(d, INK, 44) + stroke(d, cloth, 36))
        s.add(fill(f"M{x-18} {y+36} h44 q10 0 10 12 v6 h-54 Z", "#3a2418", outline=INK, width=3))


def clue_tag(s, x, y):
    """The clue: a cloth tag pinned up, showing a small arm (the game writes the clue itself)."""
    s.add(fill(f"M{x-150} {y-90} H{x+150} V{y+60} H{x+30} L{x} {y+110} L{x-20} {y+60} H{x-150} Z",
               "#d9cdb4", outline=INK, width=5))
    s.add(stroke(rect_d(x - 134, y - 74, 268, 118, 4), "#8e7f66", 2.5, dash="10 8"))
    for dy in (-36, -6, 24):
        s.add(stroke(f"M{x-110} {y+dy} H{x+40}", "#8e7f66", 8, opacity=0.55))
    s.add(f'<circle cx="{x+100}" cy="{y-6}" r="30" fill="none" stroke="{RED2}" stroke-width="5"/>')
    s.add(stroke(f"M{x+86} {y-20} q16 10 18 34", "#6a5a48", 12))
    s.add(f'<circle cx="{x}" cy="{y-96}" r="9" fill="{RED2}" stroke="{INK}" stroke-width="2"/>')


def arrow_needle(s, x, y, angle=0, scale=1.0):
    """The tutorial's pointing needle: points down at (x, y) unless turned."""
    g = [f'<g transform="translate({f(x)} {f(y)}) rotate({f(angle)}) scale({scale})">']
    g.append(f'<path d="M0 0 L-16 -52 L-8 -52 L-8 -142 Q0 -154 8 -142 L8 -52 L16 -52 Z" fill="#e4ddd0" '
             f'stroke="{NEAR_BLACK}" stroke-width="4" stroke-linejoin="round"/>')
    g.append(f'<ellipse cx="0" cy="-132" rx="4" ry="9" fill="{NEAR_BLACK}"/>')
    g.append(stroke("M0 -138 C36 -150 50 -112 26 -94 C6 -78 -30 -92 -20 -118", RED2, 5))
    g.append("</g>")
    s.add("".join(g))


def sew_points(s, pts, done=0, next_glow=True):
    for i, (x, y) in enumerate(pts):
        if i < done:
            s.add(f'<circle cx="{x}" cy="{y}" r="14" fill="{BONE}" stroke="{INK}" stroke-width="4"/>')
        else:
            if i == done and next_glow:
                s.add(f'<circle cx="{x}" cy="{y}" r="26" fill="none" stroke="{WARM}" stroke-width="6" stroke-opacity="0.8"/>')
            s.add(f'<circle cx="{x}" cy="{y}" r="14" fill="{NEAR_BLACK}" stroke="{CREAM}" stroke-width="4"/>')


def wound(s, x0, x1, y):
    s.add(stroke(f"M{x0} {y} C{(x0+x1)/2} {y-12} {(x0+x1)/2} {y+12} {x1} {y}", "#2a1410", 22))
    s.add(stroke(f"M{x0} {y} C{(x0+x1)/2} {y-12} {(x0+x1)/2} {y+12} {x1} {y}", "#5a2a20", 8))


def seam_pts(x0, x1, y, n=6, gap=46):
    pts = []
    for i in range(n):
        x = x0 + (x1 - x0) * (i + 0.5) / n
        pts.append((round(x), y - gap if i % 2 == 0 else y + gap))
    return pts


def page1():
    """Pick the part the clue asks for."""
    s = page(301)
    rag_body(s, 250, 360, 1.2)
    clue_tag(s, 720, 190)
    for i, kind in enumerate(("head", "arm", "leg")):
        part_patch(s, 520 + i * 230, 540, kind, kind == "arm")
    arrow_needle(s, 750, 430, scale=0.8)
    return s


def hop_arrow(s, a, b, lift=70):
    x0, y0 = a
    x1, y1 = b
    d = f"M{x0} {y0-18} Q{(x0+x1)/2} {min(y0, y1)-lift} {x1} {y1-22}"
    s.add(stroke(d, BONE, 4, dash="12 10", opacity=0.85))
    s.add(fill(f"M{x1} {y1-16} l-14 -18 l22 -4 Z", BONE, 0.85))


def page2():
    """Watch the needle: it hops from point to point along the wound, row to row."""
    s = page(302)
    wound(s, 200, 1080, 380)
    pts = seam_pts(220, 1060, 380)
    sew_points(s, pts, done=0, next_glow=False)
    for a, b in zip(pts, pts[1:]):
        hop_arrow(s, a, b)
    x, y = pts[2]
    icons.needle(s, x + 40, y - 60, 170, "#d8d2c6", thread=RED2, angle=-60)
    # an eye watching it
    s.add(f'<path d="M560 610 Q640 540 720 610 Q640 680 560 610 Z" fill="{BONE}" stroke="{INK}" stroke-width="5"/>')
    s.add(f'<circle cx="640" cy="610" r="26" fill="{NEAR_BLACK}"/>')
    s.add(f'<circle cx="632" cy="602" r="6" fill="#ffffff" fill-opacity="0.6"/>')
    return s


def page3():
    """Press sew the moment the needle stands on the next point."""
    s = page(303)
    wound(s, 140, 760, 330)
    pts = seam_pts(160, 740, 330, n=5)
    sew_points(s, pts, done=2)
    for a, b in zip(pts[:2], pts[1:3]):
        s.add(stroke(f"M{a[0]} {a[1]} L{b[0]} {b[1]}", INK, 9) + stroke(f"M{a[0]} {a[1]} L{b[0]} {b[1]}", RED2, 5))
    x, y = pts[2]
    icons.needle(s, x + 30, y - 50, 150, "#fff6e0", thread=RED2, angle=-60)
    # the sew button, pressed, with the ring of the tap round it
    embed(s, game_art.sew_button("Pressed"), 900, 250, 1.0)
    for r, a in ((170, 0.7), (200, 0.4)):
        s.add(f'<circle cx="1050" cy="400" r="{r}" fill="none" stroke="{WARM}" stroke-width="5" stroke-opacity="{a}"/>')
    arrow_needle(s, 1050, 300, scale=0.75)
    return s


def page4():
    """Every mistake feeds the anger bar; when it is full, the doll comes for you."""
    s = page(304)
    fr = game_art.anger_bar_frame()
    embed(s, fr, 300, 110)
    fillsvg = game_art.anger_bar_fill("AngerBarFillHigh")
    # the fill shown three-quarters full
    embed(s, fillsvg, 350, 142)
    s.add(f'<rect x="{350+540}" y="142" width="180" height="46" fill="{NEAR_BLACK}"/>')
    embed(s, game_art.anger_head(2), 232, 96)
    # a press between the points: a mistake, crossed in red
    wound(s, 200, 760, 500)
    pts = seam_pts(220, 740, 500, n=4)
    sew_points(s, pts, done=1, next_glow=False)
    mx, my = (pts[1][0] + pts[2][0]) // 2, 500
    icons.needle(s, mx + 30, my - 50, 140, "#d8d2c6", thread=RED2, angle=-60)
    s.add(cross(mx, my + 90, 70, RED2, 12))
    s.add(stroke(f"M{mx+60} {my+40} C{mx+200} {my-80} {mx+260} 320 {mx+240} 230", BONE, 5, dash="14 10"))
    s.add(fill(f"M{mx+228} 220 l26 6 l-20 20 Z", BONE))
    # the doll's eyes opening in the dark at the right
    s.glow(1060, 500, 200, 160, "#000000", 0.6)
    for ex in (1010, 1110):
        s.add(f'<circle cx="{ex}" cy="480" r="24" fill="#1a0806"/>')
        s.add(f'<circle cx="{ex}" cy="480" r="9" fill="#ff5a30"/>')
    s.add(stroke("M980 430 L1040 450 M1140 430 L1080 450", "#1a0806", 10))
    return s


PAGES = {
    "Page1": (page1, "pick the part the clue asks for: the doll missing an arm, the clue tag, three part patches with the arm's selected"),
    "Page2": (page2, "watch the needle: it hops from point to point along the wound, one row to the other"),
    "Page3": (page3, "press sew when the needle stands on the next point: sewn points joined by red thread, the sew button pressed"),
    "Page4": (page4, "the anger bar: a press between points is a mistake and feeds the bar; full, and the doll wakes"),
}


def write_all(out):
    for name, (make, _) in PAGES.items():
        out(f"help/{name}.svg", make().text())


TITLE = "Help pages"
INTRO = """Four pictures for the help pages, in order; each is a stitched cloth card of
1280x720 design pixels, to be shown with the page's words drawn by the game
beside or below it. Made by `tools/artscreens/make_art.py help`; edit the
generator, not the files."""

DESCR = {name: d for name, (_, d) in PAGES.items()}
