"""The dolls' own pictures, placed inside other pictures.

The story pictures show the very dolls the player mends, so they are built
from the doll art under assets/sprites/dolls/ (written by tools/art/dolls.py;
run that first when the dolls change, then the stories). A placed doll is
copied in as a group: its gradients are renamed so two copies never share an
id, and its colours can be toned towards the light of the scene or flattened
into a shadow. nanosvg draws no <use>, so a copy is a real copy; shadows keep
only the filled shapes to stay small."""

import os
import re

from svgkit import f

SPRITES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                                        "sprites"))
DOLLS = os.path.join(SPRITES, "dolls")

# Doll ids in the roster's order (the bridging pictures are Doll<id>).
KEYS = ("AlteredMimic", "MissingMarionette", "SuicideDoll", "SilentDoll", "WaxDoll", "CarpenterDoll",
        "SiameseTwins")

_HEX = re.compile(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b")
_SHAPE = re.compile(r"<(?:path|circle|ellipse|rect|polygon|polyline|line)\b[^>]*/>")
_DECIMAL = re.compile(r"-?\d+\.\d+")
_GEOMETRY = re.compile(r'(\s(?:d|cx|cy|rx|ry|x|y|width|height|points)=")([^"]*)"')
_ELEMENT = re.compile(r"<[^>]*>")
_WIDTH = re.compile(r'stroke-width="([\d.]+)"')
_cache = {}


class DollArtError(Exception):
    pass


def _load(key, name):
    return _load_path(os.path.join(DOLLS, key, name + ".svg"))


def _load_path(path):
    if path in _cache:
        return _cache[path]
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
    except OSError as e:
        raise DollArtError(f"{path}: cannot read the picture ({e.strerror}); run tools/art/dolls.py "
                          "and tools/artscreens/make_art.py game first") from e
    head = re.search(r'<svg\b[^>]*\bwidth="([\d.]+)"[^>]*\bheight="([\d.]+)"[^>]*>', text)
    if not head:
        raise DollArtError(f"{path}: no <svg> element with a width and a height")
    defs = re.search(r"<defs>(.*?)</defs>", text, re.S)
    body_start = defs.end() if defs else head.end()
    body_end = text.rfind("</svg>")
    if body_end < body_start:
        raise DollArtError(f"{path}: the <svg> element is not closed")
    # A torn-off part is cut out of its doll's canvas: its viewBox starts
    # where the part lies on the doll.
    box = re.search(r'viewBox="([-\d.]+)[ ,]+([-\d.]+)', head.group(0))
    entry = (float(head.group(1)), float(head.group(2)), float(box.group(1)) if box else 0.0,
             float(box.group(2)) if box else 0.0, defs.group(1) if defs else "", text[body_start:body_end].strip())
    _cache[path] = entry
    return entry


def size(key, name="Whole"):
    w, h = _load(key, name)[:2]
    return w, h


def _mix(hex_colour, towards, amount):
    def rgb(c):
        c = c.lstrip("#")
        if len(c) == 3:
            c = "".join(ch * 2 for ch in c)
        return [int(c[i:i + 2], 16) for i in (0, 2, 4)]

    a, b = rgb(hex_colour), rgb(towards)
    return "#" + "".join(f"{round(x + (y - x) * amount):02x}" for x, y in zip(a, b))


def place_file(s, rel, x, y, scale=1.0):
    """Copies another picture of the game (`rel` under assets/sprites, without
    .svg: "game/GameplayBackground") with its top left corner at (x, y)."""
    _, _, vx, vy, defs, body = _load_path(os.path.join(SPRITES, rel + ".svg"))
    _copy(s, defs, body, f"translate({f(x)} {f(y)}) scale({scale:.4f}) translate({f(-vx)} {f(-vy)})", "")


def place(s, key, cx, cy, height, name="Whole", rotate=0, flip=False, tone=None, shadow=None, opacity=None):
    """Copies the doll picture `key`/`name` into `s`, its centre at (cx, cy),
    `height` px tall, turned by `rotate` degrees and mirrored when `flip`.

    tone: (colour, amount) mixes every colour of the doll towards `colour`
    (the light of the room: moonlight, candlelight, the dark of a shelf).
    shadow: a colour; the doll becomes a flat shape of it (only its filled
    shapes, the thread and highlights dropped), for shadows on walls and dolls
    in the dark."""
    w, h, vx, vy, defs, body = _load(key, name)
    k = height / h
    if shadow:
        shapes = [m.group(0) for m in _SHAPE.finditer(body)
                  if 'fill="none"' not in m.group(0) and "dasharray" not in m.group(0)]
        body = "".join(_flat(el, shadow) for el in shapes)
        defs = ""
    else:
        # Drawn small, a thread thinner than half a pixel only muddies the
        # picture: such lines are left out.
        body = "".join(el for el in _ELEMENT.findall(body) if not _hairline(el, k))
    if tone and not shadow:
        colour, amount = tone
        body = _HEX.sub(lambda m: _mix(m.group(0), colour, amount), body)
        defs = _HEX.sub(lambda m: _mix(m.group(0), colour, amount), defs)
    if shadow or k < 0.75:
        # Drawn smaller than its own size (or as a flat shape), a tenth of a
        # pixel is lost anyway: whole numbers keep the copy short.
        body = _GEOMETRY.sub(lambda m: m.group(1) + _DECIMAL.sub(_whole, m.group(2)) + '"', body)
    op = f' opacity="{opacity:.2f}"' if opacity is not None else ""
    _copy(s, defs, body, f"translate({f(cx)} {f(cy)}) rotate({f(rotate)}) scale({'-' if flip else ''}{k:.4f} "
          f"{k:.4f}) translate({f(-vx - w / 2)} {f(-vy - h / 2)})", op)
    return k


def _copy(s, defs, body, transform, extra):
    prefix = s.uid("d") + "_"
    defs = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', defs)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body.replace("\n", ""))
    if defs:
        s.defs.append(defs)
    s.add(f'<g transform="{transform}"{extra}>{body}</g>')


def _hairline(el, k):
    if 'fill="none"' not in el:
        return False
    width = _WIDTH.search(el)
    return width is not None and float(width.group(1)) * k < 0.5


def _whole(m):
    return str(round(float(m.group(0))))


def _flat(el, colour):
    """One shape in a single flat colour: its fill becomes `colour`, its
    outline (if any) too, its own opacities go."""
    el = re.sub(r'\s(?:fill|stroke)-opacity="[^"]*"', "", el)
    el = re.sub(r'\sopacity="[^"]*"', "", el)
    el = re.sub(r'fill="[^"]*"', f'fill="{colour}"', el)
    el = re.sub(r'stroke="(?!none)[^"]*"', f'stroke="{colour}"', el)
    if 'fill="' not in el:
        el = el.replace("/>", f' fill="{colour}"/>')
    return el
