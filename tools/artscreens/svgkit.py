"""Small drawing kit for Grimsew's screen art.

Everything here writes plain SVG that SDL_image's nanosvg draws the same way a
browser does: paths, basic shapes, strokes with dashes, group opacity and
gradients whose coordinates are percentages or user-space pixels (nanosvg
misreads bare fractions). No filters, masks, patterns, clip paths or text.
Randomness is seeded per picture so every run writes the same files.
"""

import math
import random

# palette shared by every picture
INK = "#070504"
NEAR_BLACK = "#0b0807"
CHARCOAL = ["#1a1614", "#221c19", "#2a2420", "#352c27"]
BONE = "#f4ead2"
CREAM = "#d9cdb4"
THREAD = "#cbbd9f"
DIM_THREAD = "#b5a88e"
RED = "#7a1c16"
RED2 = "#8e221a"
RED_DARK = "#3d0d0a"
BRASS = "#c9a54a"
WARM = "#f0b45a"  # the selection tint


def f(v):
    """Numbers written short: one decimal at most."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


class Svg:
    def __init__(self, w, h, seed=1):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.rng = random.Random(seed)
        self._ids = 0

    def add(self, s):
        self.body.append(s)

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def linear(self, stops, x1="0%", y1="0%", x2="0%", y2="100%", user=False):
        gid = self.uid("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}>'
            + "".join(_stop(*s) for s in stops)
            + "</linearGradient>"
        )
        return f"url(#{gid})"

    def radial(self, stops, cx="50%", cy="50%", r="50%", user=False):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{units}>'
            + "".join(_stop(*s) for s in stops)
            + "</radialGradient>"
        )
        return f"url(#{gid})"

    def glow(self, cx, cy, rx, ry, color, alpha):
        """A soft pool of light or shade (a radial gradient on an ellipse)."""
        g = self.radial([(0, color, alpha), (0.55, color, alpha * 0.45), (1, color, 0)])
        self.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{g}"/>')

    def text(self):
        out = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
            f'viewBox="0 0 {self.w} {self.h}">'
        ]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def _stop(offset, color, opacity=1.0):
    op = "" if opacity >= 1 else f' stop-opacity="{opacity:.2f}"'
    return f'<stop offset="{offset:g}" stop-color="{color}"{op}/>'


def poly(points, close=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return d + (" Z" if close else "")


def frayed_rect(rng, x, y, w, h, step=70, jitter=3.0):
    """The outline of a cut piece of cloth: a rectangle whose edges wander."""
    pts = []

    def edge(x0, y0, x1, y1):
        n = max(2, int(math.hypot(x1 - x0, y1 - y0) / step))
        for i in range(n):
            t = i / n
            jx = rng.uniform(-jitter, jitter) if i else rng.uniform(-jitter, jitter) * 0.5
            jy = rng.uniform(-jitter, jitter) if i else rng.uniform(-jitter, jitter) * 0.5
            pts.append((x0 + (x1 - x0) * t + jx, y0 + (y1 - y0) * t + jy))

    edge(x, y, x + w, y)
    edge(x + w, y, x + w, y + h)
    edge(x + w, y + h, x, y + h)
    edge(x, y + h, x, y)
    return poly(pts)


def frayed_circle(rng, cx, cy, r, n=28, jitter=3.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r + rng.uniform(-jitter, jitter)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts)


def cross(x, y, s, color, width=3.2):
    h = s / 2
    return (
        f'<path d="M{f(x-h)} {f(y-h)} l{f(s)} {f(s)} M{f(x+h)} {f(y-h)} l{f(-s)} {f(s)}" '
        f'stroke="{color}" stroke-width="{f(width)}" stroke-linecap="round" fill="none"/>'
    )


def stroke(d, color, width, dash=None, opacity=1.0, cap="round", join="round"):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    if opacity < 1:
        extra += f' stroke-opacity="{opacity:.2f}"'
    return (
        f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
        f'stroke-linecap="{cap}" stroke-linejoin="{join}"{extra}/>'
    )


def fill(d, color, opacity=1.0, outline=None, width=4):
    extra = f' fill-opacity="{opacity:.2f}"' if opacity < 1 else ""
    if outline:
        extra += f' stroke="{outline}" stroke-width="{f(width)}" stroke-linejoin="round"'
    return f'<path d="{d}" fill="{color}"{extra}/>'


def thread_line(d, width=9, color=BONE, under=NEAR_BLACK):
    """A line drawn as sewn thread: a dark bed and a light top, legible on any cloth."""
    return stroke(d, under, width + 7) + stroke(d, color, width)


def seam(d, color=THREAD, width=3, dash="14 10", bed=True):
    out = stroke(d, NEAR_BLACK, width + 3, opacity=0.8) if bed else ""
    return out + stroke(d, color, width, dash=dash)


def rect_d(x, y, w, h, r=6):
    return (
        f"M{f(x+r)} {f(y)} H{f(x+w-r)} Q{f(x+w)} {f(y)} {f(x+w)} {f(y+r)} V{f(y+h-r)} "
        f"Q{f(x+w)} {f(y+h)} {f(x+w-r)} {f(y+h)} H{f(x+r)} Q{f(x)} {f(y+h)} {f(x)} {f(y+h-r)} "
        f"V{f(y+r)} Q{f(x)} {f(y)} {f(x+r)} {f(y)} Z"
    )


def circle_d(cx, cy, r):
    return (
        f"M{f(cx-r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx+r)} {f(cy)} "
        f"A{f(r)} {f(r)} 0 1 0 {f(cx-r)} {f(cy)} Z"
    )


# cloth colours of a patch in its three states: (top, bottom, stitch, stitch width)
PATCH = {
    "grey": {
        "Normal": ("#3a302b", "#221c19", "#c2b59a", 3.0),
        "Selected": ("#6a4f36", "#3e2f25", BONE, 4.2),
        "Pressed": ("#1d1816", "#141110", "#8f846f", 3.0),
    },
    "red": {
        "Normal": ("#7e2018", "#4a110d", "#d6c7a6", 3.0),
        "Selected": ("#b23a22", "#6e1c12", BONE, 4.2),
        "Pressed": ("#45100c", "#2c0907", "#a0927a", 3.0),
    },
}


def patch_button(w, h, colour, state, icon=None, round_=False, seed=7, inset=16):
    """A cloth patch button. `icon(svg, dx, dy, state)` draws the picture on it.

    Selected: a warm glow round the patch, warmer cloth and brighter, thicker
    stitches. Pressed: darker cloth pushed down into its shadow."""
    s = Svg(w, h, seed)
    top, bottom, st, sw = PATCH[colour][state]
    rng = random.Random(seed)
    push = 4 if state == "Pressed" else 0
    m = inset
    if round_:
        r = min(w, h) / 2 - m
        outline = frayed_circle(rng, w / 2, h / 2 + push, r, n=36, jitter=2.5)
        shadow = frayed_circle(random.Random(seed), w / 2, h / 2 + 7, r, n=36, jitter=2.5)
    else:
        outline = frayed_rect(rng, m, m + push, w - 2 * m, h - 2 * m, step=60, jitter=2.5)
        shadow = frayed_rect(random.Random(seed), m, m + 7, w - 2 * m, h - 2 * m, step=60, jitter=2.5)
    if state == "Selected":
        if round_:
            halo = circle_d(w / 2, h / 2, min(w, h) / 2 - m + 4)
        else:
            halo = rect_d(m - 5, m - 5, w - 2 * m + 10, h - 2 * m + 10, 14)
        s.add(stroke(halo, WARM, 14, opacity=0.35))
        s.add(stroke(halo, "#ffd58a", 5, opacity=0.95))
    if state != "Pressed":
        s.add(fill(shadow, "#000000", 0.45))
    g = s.linear([(0, top), (1, bottom)])
    s.add(fill(outline, g, outline=INK, width=4))
    # a worn sheen across the upper half
    if round_:
        cx, cy, r = w / 2, h / 2 + push, min(w, h) / 2 - m
        s.add(f'<ellipse cx="{f(cx)}" cy="{f(cy - r*0.35)}" rx="{f(r*0.7)}" ry="{f(r*0.42)}" '
              f'fill="#ffffff" fill-opacity="0.05"/>')
        ring = circle_d(cx, cy, r - 13)
        s.add(seam(ring, st, sw, dash="12 9"))
        for a in (45, 135, 225, 315):
            x = cx + (r - 2) * math.cos(math.radians(a))
            y = cy + (r - 2) * math.sin(math.radians(a))
            s.add(cross(x, y, 14, st, 3))
    else:
        s.add(f'<rect x="{m+4}" y="{m+4+push}" width="{w-2*m-8}" height="{(h-2*m)*0.42:.0f}" rx="6" '
              f'fill="#ffffff" fill-opacity="0.05"/>')
        inner = 13
        s.add(seam(rect_d(m + inner, m + inner + push, w - 2 * (m + inner), h - 2 * (m + inner), 5),
                   st, sw, dash="12 9"))
        for x in (m + 2, w - m - 2):
            s.add(cross(x, h / 2 + push, 14, st, 3))
    if icon:
        icon(s, 0, push, state)
    return s


def icon_colour(state):
    return {"Normal": CREAM, "Selected": BONE, "Pressed": "#a89a80"}[state]
