"""Letters cut from strips of cloth and sewn down: the wordmark and the maker's mark.

Each glyph is a list of SVG path strings in a box 160 high, with its width."""

import random

from svgkit import INK, cross, f, stroke

GLYPHS = {
    "G": (112, ["M98 34 C84 4 16 -2 12 80 C8 160 88 166 100 116 L100 88 L60 88"]),
    "R": (104, ["M16 160 L16 2 L58 2 C104 2 104 80 58 80 L16 80", "M56 80 L98 160"]),
    "I": (56, ["M28 2 L28 160"]),
    "M": (140, ["M12 160 L18 2 L70 104 L122 2 L128 160"]),
    "S": (104, ["M92 28 C76 -6 14 -2 14 40 C14 84 92 72 92 118 C92 166 20 168 10 128"]),
    "E": (92, ["M84 2 L14 2 L14 160 L84 160", "M14 80 L70 80"]),
    "W": (160, ["M6 2 L40 160 L80 46 L120 160 L154 2"]),
    "V": (112, ["M8 2 L56 160 L104 2"]),
    "L": (88, ["M16 2 L16 160 L84 160"]),
    "O": (124, ["M62 2 C-14 2 -14 160 62 160 C138 160 138 2 62 2 Z"]),
}


def word(s, text, x, y, height, cloth="#d9cdb4", light="#efe4c8", stitch="#8e221a", gap=30, seed=3,
         wobble=4.0, width=30, shadow=True):
    """Draws `text` with its top-left corner at (x, y); returns the total width in pixels."""
    rng = random.Random(seed)
    k = height / 160
    cx = x
    layers = ([], [], [], [], [], [])
    tints = cloth if isinstance(cloth, (list, tuple)) else [cloth]
    for n, ch in enumerate(text):
        gw, strokes = GLYPHS[ch]
        tint = tints[n % len(tints)]
        rot = rng.uniform(-wobble, wobble)
        dy = rng.uniform(-wobble, wobble) * 2
        t = f"translate({f(cx)} {f(y+dy)}) scale({k:.4f}) rotate({f(rot)} {gw/2:.0f} 80)"
        for d in strokes:
            if shadow:
                layers[0].append(f'<g transform="{t} translate(5 8)">' + stroke(d, "#000000", width + 8, opacity=0.6) + "</g>")
            layers[1].append(f'<g transform="{t}">' + stroke(d, INK, width + 8) + "</g>")
            layers[2].append(f'<g transform="{t}">' + stroke(d, tint, width) + "</g>")
            layers[3].append(f'<g transform="{t} translate(-2 -3)">' + stroke(d, light, width * 0.4, opacity=0.8) + "</g>")
            layers[4].append(f'<g transform="{t}">' + stroke(d, stitch, max(3.0, width * 0.14), dash="11 9") + "</g>")
        ends = [(strokes_ends(d)) for d in strokes]
        for pts in ends:
            for px, py in pts:
                layers[5].append(f'<g transform="{t}">' + cross(px, py, width * 0.8, stitch, 4) + "</g>")
        cx += gw * k + gap
    for layer in layers:
        s.add("".join(layer))
    return cx - gap - x


def strokes_ends(d):
    """The first and last point of a path made of M/L/C commands with absolute numbers."""
    nums = [float(v) for v in d.replace("M", " ").replace("L", " ").replace("C", " ").replace("Z", " ").split()]
    if d.rstrip().endswith("Z"):
        return []
    return [(nums[0], nums[1]), (nums[-2], nums[-1])]


def word_width(text, height, gap=30):
    k = height / 160
    return sum(GLYPHS[ch][0] * k for ch in text) + gap * (len(text) - 1)
