"""The small pieces that keep a still screen alive: the hanging lamp and its
light, dust, a glint in a doll's eye, rain and the needle's gleam. Each is
drawn once; the game moves them (sway, flicker, drift, blink) as transforms
and alpha of these same pictures, so nothing is rasterized anew per frame."""

from svgkit import Svg, f

INK = "#050303"
FOLDERS = ("idle",)


def lamp():
    """The lamp of the room walls (game_art.room_wall) hung from (100, 0), a
    little wider than the painted one so its sway never shows that one."""
    s = Svg(200, 212, seed=1)
    s.add(f'<path d="M100 0 V124" stroke="{INK}" stroke-width="5" fill="none"/>')
    s.add(f'<path d="M20 196 L64 118 H136 L180 196 Z" fill="#1a120d" stroke="{INK}" stroke-width="3"/>')
    s.add('<path d="M70 124 H130" stroke="#3a2a1e" stroke-width="3" fill="none"/>')
    g = s.radial([(0, "#fff0cc", 1), (0.6, "#ffd9a0", 0.9), (1, "#ffd9a0", 0.0)])
    s.add(f'<ellipse cx="100" cy="198" rx="52" ry="14" fill="{g}"/>')
    s.add('<ellipse cx="100" cy="197" rx="36" ry="9" fill="#ffe4b4" fill-opacity="0.9"/>')
    return s


def lamp_glow():
    """The warm pool the lamp throws on the wall and table, drawn over the
    painted one and flickered by its alpha."""
    s = Svg(1000, 760, seed=2)
    g = s.radial([(0, "#f0b060", 0.22), (0.35, "#e0a050", 0.12), (0.7, "#e0a050", 0.04), (1, "#e0a050", 0)])
    s.add(f'<ellipse cx="500" cy="380" rx="500" ry="380" fill="{g}"/>')
    return s


def mote():
    s = Svg(16, 16, seed=3)
    g = s.radial([(0, "#f4ead2", 0.9), (0.5, "#f4ead2", 0.35), (1, "#f4ead2", 0)])
    s.add(f'<circle cx="8" cy="8" r="8" fill="{g}"/>')
    return s


def eye_glint():
    """A pinpoint of light in a button eye, as the close-ups' stare: the doll
    is looking at you. Squashed to nothing, it blinks."""
    s = Svg(24, 24, seed=4)
    s.add('<circle cx="12" cy="12" r="11" fill="#f4ead2" fill-opacity="0.10"/>')
    s.add('<circle cx="12" cy="12" r="6" fill="#f4ead2" fill-opacity="0.28"/>')
    s.add('<circle cx="12" cy="12" r="3" fill="#fff8e6"/>')
    return s


def rain_streak():
    s = Svg(8, 120, seed=5)
    g = s.linear([(0, "#c9d4e2", 0), (0.7, "#c9d4e2", 0.35), (1, "#e8eef6", 0.6)])
    s.add(f'<rect x="3" y="0" width="2" height="120" rx="1" fill="{g}"/>')
    return s


def needle_gleam():
    s = Svg(80, 16, seed=6)
    g = s.radial([(0, "#ffffff", 0.95), (0.4, "#fff4dc", 0.5), (1, "#fff4dc", 0)])
    s.add(f'<ellipse cx="40" cy="8" rx="40" ry="8" fill="{g}"/>')
    return s


def write_all(out):
    files = {
        "Lamp": lamp(),
        "LampGlow": lamp_glow(),
        "Mote": mote(),
        "EyeGlint": eye_glint(),
        "RainStreak": rain_streak(),
        "NeedleGleam": needle_gleam(),
    }
    for name, svg in files.items():
        out(f"idle/{name}.svg", svg.text())


TITLE = "Idle life"
INTRO = f"""Pieces the game moves while the player decides: they sway, flicker, drift
and blink as transforms and alpha of these pictures (rates and amplitudes in
`assets/data/IdleMotion.json`). Sizes are design pixels of the 1920x1080 frame.
Made by `tools/artscreens/make_art.py idle`; edit the generator, not the files."""

DESCR = {
    "Lamp": "the hanging lamp of the room walls, hung from its top centre (100, 0); it sways",
    "LampGlow": "the lamp's warm pool of light, centred under the bulb; its alpha flickers",
    "Mote": "a speck of dust caught in the light",
    "EyeGlint": "a pinpoint of light in a doll's eye; squashed flat, the doll blinks",
    "RainStreak": "one streak of rain, falling down the picture",
    "NeedleGleam": "a gleam that runs along the needle now and then",
}

_ = f
