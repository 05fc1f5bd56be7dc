"""Doll builder shared by every doll of tools/art/dolls.py."""

import json
import math
import os
import re

from svgkit import (INK, INK2, THREAD, Group, document, f, limb_outline, poly, smooth, stitches, torn_cuff)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sprites", "dolls")


class Part:
    def __init__(self, name, rot, kind):
        self.name, self.rot, self.kind = name, rot, kind
        self.g = Group()
        self.seam = None


class Doll:
    def __init__(self, key, size, accent):
        self.key, self.size, self.accent = key, size, accent
        self.defs = []
        self.body = Group()
        self.parts = []
        self.extras = []
        self.closeup = None

    def part(self, name, rot, kind="normal"):
        p = Part(name, rot, kind)
        self.parts.append(p)
        return p

    def extra(self, name):
        p = Part(name, 0, "extra")
        self.extras.append(p)
        return p

    # -- output ---------------------------------------------------------
    def _box(self, g):
        x0, y0, x1, y1 = g.box
        x0, y0 = int(x0) - 2, int(y0) - 2
        w, h = int(x1 - x0) + 3, int(y1 - y0) + 3
        w += w % 2
        h += h % 2
        return x0, y0, w, h

    def _rel(self, x, y):
        W, H = self.size
        return [round(x - W / 2, 1), round(H / 2 - y, 1)]

    def write(self):
        d = os.path.join(OUT, self.key)
        os.makedirs(d, exist_ok=True)
        W, H = self.size
        canvas = (0, 0, W, H)
        whole = Group().add(self.body)
        for p in self.parts + self.extras:
            whole.add(p.g)
        files = {"Body.svg": document(self.body.svg(), self.defs, canvas),
                 "Whole.svg": document(whole.svg(), self.defs, canvas)}
        entries, extras = [], []
        for p in self.parts + self.extras:
            box = self._box(p.g)
            x, y, w, h = box
            if x < 0 or y < 0 or x + w > W or y + h > H:
                raise SystemExit("%s/%s leaves the doll canvas: %r" % (self.key, p.name, box))
            files[p.name + ".svg"] = document(p.g.svg(), self.defs, box)
            e = {"name": p.name, "sprite": "Sprite/dolls/%s/%s" % (self.key, p.name), "size": [w, h],
                 "attached": self._rel(x + w / 2, y + h / 2)}
            if p.kind == "extra":
                extras.append(e)
                continue
            e["seam"] = [self._rel(*p.seam[0]), self._rel(*p.seam[1])]
            e["detachedRotation"] = p.rot
            e["type"] = p.kind
            entries.append(e)
        if self.closeup is not None:
            files["Closeup.svg"] = self.closeup
        # The drawn doll's own box on its canvas (left bottom, right top; y up
        # from the centre): how tall it stands, whatever margin the canvas has.
        x0, y0, x1, y1 = whole.box
        figure = [self._rel(x0, y1), self._rel(x1, y0)]
        layout = {"version": 1, "doll": self.key, "size": [W, H], "figure": figure, "accent": self.accent,
                  "parts": entries}
        if extras:
            layout["extras"] = extras
        text = json.dumps(layout, indent=2)
        # numbers in pairs read better on one line
        text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
        text = re.sub(r"\[\s+(\[[^\[\]]+\]),\s+(\[[^\[\]]+\])\s+\]", r"[\1, \2]", text)
        files["layout.json"] = text + "\n"
        for name, text in files.items():
            with open(os.path.join(d, name), "w") as fh:
                fh.write(text)
        check = os.environ.get("GRIMSEW_ART_CHECK")
        if check:
            # the whole doll drawn over a body without wounds: any wound a part fails to hide shows as a difference
            wounds = getattr(self.body, "wounds", set())
            clean = "\n".join(it for i, it in enumerate(self.body.items) if i not in wounds)
            clean += "\n" + "\n".join(p.g.svg() for p in self.parts + self.extras)
            with open(os.path.join(check, self.key + "_WholeClean.svg"), "w") as fh:
                fh.write(document(clean, self.defs, canvas))
        return layout


# ---- shared pieces ------------------------------------------------------

def arm_tube(g, centre, widths, fill, seed, cuff_fill=None, out=1):
    """A stuffed cloth arm with its torn top (at centre[0]) and a seam down it."""
    g.path(limb_outline(centre, widths), fill=fill, stroke=INK, stroke_width=4, stroke_linejoin="round")
    mid = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(centre, centre[1:])]
    stitches(g, smooth([centre[0]] + mid + [centre[-1]], False), THREAD, 2.2, "6 6", 0.7)
    return g


def cuff_across(g, centre, width, fill, seed, out=-1, depth=10):
    """Torn band across a tube's first point, perpendicular to its direction."""
    (x0, y0), (x1, y1) = centre[0], centre[1]
    ln = math.hypot(x1 - x0, y1 - y0) or 1
    ux, uy = (x1 - x0) / ln, (y1 - y0) / ln
    nx, ny = -uy, ux
    w = width / 2 + 3
    a = (x0 + nx * w, y0 + ny * w)
    b = (x0 - nx * w, y0 - ny * w)
    torn_cuff(g, a[0], a[1], b[0], b[1], fill, seed, depth, out)
    return (a, b)


def mitten(g, x, y, r, fill, rot=0):
    """A plain stuffed hand with two stitched finger lines."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def T(u, v):
        return (x + u * c - v * s, y + u * s + v * c)
    outline = [T(-r * 0.9, -r * 0.6), T(-r, r * 0.2), T(-r * 0.6, r * 0.95), T(0, r * 1.1),
               T(r * 0.65, r * 0.9), T(r, r * 0.2), T(r * 0.85, -r * 0.6), T(0, -r * 0.8)]
    g.path(smooth(outline), fill=fill, stroke=INK, stroke_width=3.5, stroke_linejoin="round")
    for u in (-0.3, 0.3):
        a, b = T(u * r, r * 0.35), T(u * r * 1.1, r * 0.95)
        g.path("M%s %s L%s %s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1])), stroke=INK2, stroke_width=2,
               stroke_opacity=0.6, stroke_linecap="round")
    return g




def cover(g, cx, cy, rx, ry, rot, fill, edge=INK):
    """The cloth end of a part that hides its wound on the body once sewn on:
    a little larger than the wound's ragged lip."""
    from svgkit import jagged_ellipse
    rag = jagged_ellipse(cx, cy, rx * 1.46, ry * 1.6, rot, int(cx * 7 + cy), 22, 0.07)
    g.path(poly(rag), fill=fill, stroke=edge, stroke_width=2, stroke_opacity=0.8, stroke_linejoin="round")
    return g


def rotor(cx, cy, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))

    def T(u, v):
        return (cx + u * c - v * s, cy + u * s + v * c)
    return T


def drip(g, x, y, length, w, fill, shine=True):
    """A run of melted wax ending in a bead."""
    t, r = w * 0.32, w * 0.55
    by = y + length - r
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(x - w / 2), f(y), f(x - t), f(y + length * 0.3), f(x - t), f(by - r * 0.6), f(x - r), f(by),
        f(x - r), f(by + r * 1.35), f(x + r), f(by + r * 1.35), f(x + r), f(by),
        f(x + t), f(by - r * 0.6), f(x + t), f(y + length * 0.3), f(x + w / 2), f(y),
        f(x), f(y - 2), f(x), f(y - 2), f(x - w / 2), f(y))
    g.path(d, fill=fill, stroke=INK, stroke_width=2, stroke_opacity=0.6)
    if shine:
        g.path("M%s %s L%s %s" % (f(x - w * 0.12), f(y + 3), f(x - w * 0.2), f(by)), stroke="#ffffff",
               stroke_width=max(1.5, w * 0.18), stroke_opacity=0.3, stroke_linecap="round")
    return g


def closeup(doll, groups, cx, cy, scale, tilt=0, tint="#2a1d18"):
    """The jumpscare frame: the doll's face, drawn from its own head art in
    doll space, blown up to fill most of the 1920x1080 screen, lit from the
    middle and falling off into the dark at the edges."""
    from svgkit import lin, rad
    defs = list(doll.defs) + [
        rad("csbg", 0.5, 0.55, 0.6, [(0, tint), (0.7, "#0b0807"), (1, "#070504")]),
        rad("csvig", 0.5, 0.5, 0.72, [(0, "#070504", 0), (0.62, "#070504", 0), (1, "#070504", 0.92)]),
        lin("csshade", 0, 0, 0, 1, [(0, "#070504", 0.6), (0.3, "#070504", 0.1), (0.62, "#070504", 0),
                                    (1, "#070504", 0.7)]),
    ]
    body = "\n".join(g.svg() for g in groups)
    c, s = math.cos(math.radians(tilt)) * scale, math.sin(math.radians(tilt)) * scale
    tx = 960 - (c * cx - s * cy)
    ty = 560 - (s * cx + c * cy)
    text = ['<rect x="0" y="0" width="1920" height="1080" fill="url(#csbg)"/>',
            '<g transform="matrix(%s %s %s %s %s %s)">' % (f(c), f(s), f(-s), f(c), f(tx), f(ty)), body, "</g>",
            '<rect x="0" y="0" width="1920" height="1080" fill="url(#csvig)"/>',
            '<rect x="0" y="0" width="1920" height="1080" fill="url(#csshade)"/>']
    return document("\n".join(text), defs, (0, 0, 1920, 1080))


def stare(g, x, y, r=3.2):
    """A pinpoint of light in a button eye: the doll is looking at you."""
    g.circle(x, y, r * 3, fill="#f4ead2", fill_opacity=0.12)
    g.circle(x, y, r * 1.8, fill="#f4ead2", fill_opacity=0.25)
    g.circle(x, y, r, fill="#fff8e6")
    return g
