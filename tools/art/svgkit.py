"""Small vector kit for Grimsew's stitched-cloth art.

Everything is written as plain absolute paths, circles and ellipses with
linear or radial gradients, the subset SDL_image's nanosvg draws. Each group
keeps the bounding box of what it holds (control points plus half the
widest stroke), so a part's own canvas can be cut exactly around it and
still sit on the body pixel for pixel.
"""

import math
import random
import re

INK = "#070504"
INK2 = "#0b0807"
BONE = "#f4ead2"
CREAM = "#d9cdb4"
THREAD = "#b5a88e"
RED = "#7a1c16"
RED2 = "#8e221a"
DRIED = "#3d0d0a"
BRASS = "#c9a54a"
HOLE = "#120a07"

_NUM = re.compile(r"-?\d*\.?\d+(?:e-?\d+)?")


def f(v):
    """Shortest fixed form of a coordinate (keeps files small)."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def pts(points):
    return " ".join("%s %s" % (f(x), f(y)) for x, y in points)


class Group:
    def __init__(self):
        self.items = []
        self.box = [math.inf, math.inf, -math.inf, -math.inf]

    def _grow(self, x0, y0, x1, y1):
        b = self.box
        b[0], b[1] = min(b[0], x0), min(b[1], y0)
        b[2], b[3] = max(b[2], x1), max(b[3], y1)

    @staticmethod
    def _attrs(a):
        out = []
        for k, v in a.items():
            if v is None:
                continue
            out.append('%s="%s"' % (k.replace("_", "-"), v if isinstance(v, str) else f(v)))
        return " ".join(out)

    def _pad(self, a):
        if a.get("stroke") not in (None, "none"):
            return float(a.get("stroke_width", 1)) / 2 + 1
        return 1

    def path(self, d, **a):
        if re.search(r"[a-zHVA]", d.replace("e-", "")):
            raise ValueError("absolute M/L/C/Q/Z only: " + d[:60])
        nums = [float(n) for n in _NUM.findall(d)]
        xs, ys = nums[0::2], nums[1::2]
        p = self._pad(a)
        self._grow(min(xs) - p, min(ys) - p, max(xs) + p, max(ys) + p)
        a.setdefault("fill", "none")
        self.items.append('<path d="%s" %s/>' % (d, self._attrs(a)))
        return self

    def circle(self, cx, cy, r, **a):
        p = self._pad(a)
        self._grow(cx - r - p, cy - r - p, cx + r + p, cy + r + p)
        self.items.append('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), self._attrs(a)))
        return self

    def ellipse(self, cx, cy, rx, ry, **a):
        p = self._pad(a)
        self._grow(cx - rx - p, cy - ry - p, cx + rx + p, cy + ry + p)
        self.items.append(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), self._attrs(a)))
        return self

    def add(self, other):
        self.items.extend(other.items)
        if other.items:
            self._grow(*other.box)
        return self

    def svg(self):
        return "\n".join(self.items)


# ---- shapes ---------------------------------------------------------------

def smooth(points, closed=True):
    """Catmull-Rom through the points, as absolute cubic segments."""
    n = len(points)
    if n < 3:
        return "M" + pts(points) + (" Z" if closed else "")
    d = ["M" + pts([points[0]])]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C" + pts([c1, c2, p2]))
    if closed:
        d.append("Z")
    return " ".join(d)


def poly(points, closed=True):
    return "M" + pts(points[:1]) + " L" + pts(points[1:]) + (" Z" if closed else "")


def limb_outline(centre, widths):
    """Closed outline of a tube along a centre line with a width per point,
    rounded at the far end, flat (to be covered by a torn cuff) at the first."""
    left, right = [], []
    n = len(centre)
    for i, (x, y) in enumerate(centre):
        a = centre[max(i - 1, 0)]
        b = centre[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    # round cap at the far end
    ex, ey = centre[-1]
    px, py = centre[-2]
    ln = math.hypot(ex - px, ey - py) or 1
    ux, uy = (ex - px) / ln, (ey - py) / ln
    w = widths[-1] / 2
    cap = [(ex + ux * w * 0.9 + (left[-1][0] - ex) * 0.55, ey + uy * w * 0.9 + (left[-1][1] - ey) * 0.55),
           (ex + ux * w, ey + uy * w),
           (ex + ux * w * 0.9 + (right[-1][0] - ex) * 0.55, ey + uy * w * 0.9 + (right[-1][1] - ey) * 0.55)]
    ring = left + cap + list(reversed(right))
    return smooth(ring, True)


def jagged_ellipse(cx, cy, rx, ry, rot, seed, n=18, jit=0.22):
    rng = random.Random(seed)
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        k = 1 + (rng.random() - 0.5) * 2 * jit * (1 if i % 2 else 0.4)
        x, y = math.cos(t) * rx * k, math.sin(t) * ry * k
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


# ---- stitched details -----------------------------------------------------

def stitches(g, d, colour=CREAM, width=3, dash="9 7", opacity=None):
    g.path(d, stroke=INK2, stroke_width=width + 2.5, stroke_opacity=0.55, stroke_dasharray=dash,
           stroke_linecap="round")
    g.path(d, stroke=colour, stroke_width=width, stroke_dasharray=dash, stroke_linecap="round",
           stroke_opacity=opacity)
    return g


def xstitch(g, x, y, s, colour=CREAM, width=3):
    g.path("M%s %s L%s %s M%s %s L%s %s" % (f(x - s), f(y - s), f(x + s), f(y + s), f(x + s), f(y - s),
                                            f(x - s), f(y + s)),
           stroke=colour, stroke_width=width, stroke_linecap="round")
    return g


def cross_seam(g, x1, y1, x2, y2, n, length, colour=CREAM, width=2.6):
    """Short stitches across a line, as on a sewn-up tear."""
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln * length / 2, dx / ln * length / 2
    segs = []
    for i in range(n):
        t = (i + 0.5) / n
        x, y = x1 + dx * t, y1 + dy * t
        segs.append("M%s %s L%s %s" % (f(x - nx), f(y - ny), f(x + nx), f(y + ny)))
    g.path(" ".join(segs), stroke=colour, stroke_width=width, stroke_linecap="round")
    return g


def button(g, cx, cy, r, face="#1c1412", rim="#0a0706", thread=CREAM, shine=True):
    g.circle(cx, cy, r, fill=rim)
    g.circle(cx, cy, r * 0.82, fill=face)
    g.circle(cx, cy, r * 0.62, fill="none", stroke=rim, stroke_width=max(1.2, r * 0.08), stroke_opacity=0.8)
    h = r * 0.26
    for hx, hy in ((-h, -h), (h, -h), (-h, h), (h, h)):
        g.circle(cx + hx, cy + hy, r * 0.09, fill=rim)
    g.path("M%s %s L%s %s M%s %s L%s %s" % (f(cx - h), f(cy - h), f(cx + h), f(cy + h), f(cx + h), f(cy - h),
                                            f(cx - h), f(cy + h)),
           stroke=thread, stroke_width=max(1.4, r * 0.12), stroke_linecap="round")
    if shine:
        g.path("M%s %s Q%s %s %s %s" % (f(cx - r * 0.62), f(cy - r * 0.2), f(cx - r * 0.55), f(cy - r * 0.62),
                                       f(cx - r * 0.15), f(cy - r * 0.68)),
               stroke="#ffffff", stroke_opacity=0.22, stroke_width=max(1.5, r * 0.12), stroke_linecap="round")
    return g


def patch(g, points, fill, colour=THREAD, width=2.4):
    g.path(poly(points), fill=fill, stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    inner = [(cx + (x - cx) * 0.8, cy + (y - cy) * 0.8) for x, y in points]
    stitches(g, poly(inner), colour, width, "6 5", 0.85)
    return g


def threads(g, x1, y1, x2, y2, n, length, seed, colour=THREAD, out=1):
    """Loose threads hanging off a torn edge, on the `out` side of the line."""
    rng = random.Random(seed)
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln * out, dx / ln * out
    for i in range(n):
        t = (i + 0.3 + rng.random() * 0.4) / n
        x, y = x1 + dx * t, y1 + dy * t
        L = length * (0.5 + rng.random() * 0.7)
        bend = (rng.random() - 0.5) * L * 0.9
        ex, ey = x + nx * L + dx / ln * bend, y + ny * L + dy / ln * bend
        mx, my = x + nx * L * 0.5 - dx / ln * bend * 0.4, y + ny * L * 0.5 - dy / ln * bend * 0.4
        g.path("M%s %s Q%s %s %s %s" % (f(x), f(y), f(mx), f(my), f(ex), f(ey)), stroke=colour,
               stroke_width=1.8, stroke_linecap="round", stroke_opacity=0.9)
    return g


def torn_cuff(g, x1, y1, x2, y2, fill, seed, depth=9, out=1, edge=INK):
    """A ragged band of cloth along the torn end of a part (from (x1,y1) to
    (x2,y2)), its teeth pointing to the `out` side, with loose threads."""
    rng = random.Random(seed)
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln * out, dx / ln * out
    n = max(4, int(ln / 9))
    back = [(x2 - nx * depth * 0.35, y2 - ny * depth * 0.35), (x1 - nx * depth * 0.35, y1 - ny * depth * 0.35)]
    teeth = []
    for i in range(n + 1):
        t = i / n
        k = depth * (0.35 + rng.random() * 0.9) if i % 2 else depth * 0.1
        teeth.append((x1 + dx * t + nx * k, y1 + dy * t + ny * k))
    g.path(poly(teeth + back), fill=fill)
    g.path(poly(teeth, False), stroke=edge, stroke_width=2, stroke_linejoin="round")
    threads(g, x1, y1, x2, y2, max(3, n // 2), depth * 2.2, seed + 7, THREAD, out)
    return g


def wound(g, cx, cy, rx, ry, rot, seed, cloth="#2a201c"):
    """A torn opening on a body where a part was ripped away: ragged cloth lip,
    dark hollow, a tuft of stuffing and loose threads. Returns the seam
    (the wound's two ends along its long axis)."""
    start = len(g.items)
    lip = jagged_ellipse(cx, cy, rx * 1.18, ry * 1.3, rot, seed, 20, 0.18)
    g.path(poly(lip), fill=cloth, stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    # frayed threads all round the lip, so the tear reads at a glance
    ring = jagged_ellipse(cx, cy, rx * 1.18, ry * 1.3, rot, seed + 3, 14, 0.1)
    ticks = []
    for (x, y) in ring:
        ox, oy = (x - cx) * 0.12, (y - cy) * 0.12
        ticks.append("M%s %s L%s %s" % (f(x - ox * 0.3), f(y - oy * 0.3), f(x + ox), f(y + oy)))
    g.path(" ".join(ticks), stroke=THREAD, stroke_width=2, stroke_linecap="round", stroke_opacity=0.9)
    hole = jagged_ellipse(cx, cy, rx, ry, rot, seed + 1, 16, 0.16)
    g.path(poly(hole), fill=HOLE, stroke="#5a4636", stroke_width=1.5)
    rng = random.Random(seed + 2)
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(4):
        u = (rng.random() - 0.5) * rx * 1.1
        v = (rng.random() - 0.5) * ry * 0.6
        r = min(rx, ry) * (0.3 + rng.random() * 0.2)
        x, y = cx + u * c - v * s, cy + u * s + v * c
        g.circle(x, y, r, fill=CREAM, fill_opacity=0.85)
        g.circle(x - r * 0.3, y - r * 0.3, r * 0.45, fill=BONE, fill_opacity=0.6)
    # a few ragged threads across the hollow
    for i in range(3):
        u = (i - 1) * rx * 0.5 + (rng.random() - 0.5) * rx * 0.2
        a = (cx + u * c + ry * 0.9 * s, cy + u * s - ry * 0.9 * c)
        b = (cx + (u + rx * 0.2) * c - ry * 0.9 * s, cy + (u + rx * 0.2) * s + ry * 0.9 * c)
        m = ((a[0] + b[0]) / 2 + rng.random() * 6, (a[1] + b[1]) / 2 + 6)
        g.path("M%s Q%s %s" % (pts([a]), pts([m]), pts([b])), stroke=THREAD, stroke_width=1.6,
               stroke_opacity=0.8)
    g.__dict__.setdefault("wounds", set()).update(range(start, len(g.items)))
    L = max(rx, ry) * 0.92
    if ry > rx:
        ex, ey = -s, c
    else:
        ex, ey = c, s
    return ((cx - ex * L, cy - ey * L), (cx + ex * L, cy + ey * L))


# ---- documents --------------------------------------------------------------

def lin(id_, x1, y1, x2, y2, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, "" if op is None else ' stop-opacity="%s"' % f(op)) for o, c, op in _stops(stops))
    # nanosvg reads bare fractions here as user-space pixels: percentages only
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        id_, pc(x1), pc(y1), pc(x2), pc(y2), s)


def rad(id_, cx, cy, r, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, "" if op is None else ' stop-opacity="%s"' % f(op)) for o, c, op in _stops(stops))
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (id_, pc(cx), pc(cy), pc(r), s)


def pc(v):
    return f(v * 100) + "%"


def _stops(stops):
    for st in stops:
        if len(st) == 2:
            yield st[0], st[1], None
        else:
            yield st


def document(body, defs, box):
    """An SVG whose canvas is `box` (x, y, w, h) of the shared drawing space."""
    x, y, w, h = box
    used = [d for d in defs if ('url(#%s)' % re.search(r'id="([^"]+)"', d).group(1)) in body]
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %d %d">' % (
        w, h, f(x), f(y), w, h)
    parts = [head]
    if used:
        parts.append("<defs>" + "".join(used) + "</defs>")
    parts.append(body)
    parts.append("</svg>\n")
    return "\n".join(parts)
