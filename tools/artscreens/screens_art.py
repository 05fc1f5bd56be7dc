"""Main menu, options and gallery art."""

import math
import random

import icons
import letters
from game_art import STATES, doll_silhouette, room_wall, state_name
from svgkit import (BONE, BRASS, CREAM, DIM_THREAD, INK, NEAR_BLACK, RED, RED2, RED_DARK, THREAD, Svg, cross, f,
                    fill, frayed_rect, icon_colour, patch_button, poly, rect_d, seam, stroke)

FOLDERS = ("screens",)


def title():
    w, h = 1300, 330
    s = Svg(w, h, seed=71)
    height = 172
    tw = letters.word_width("GRIMSEW", height, gap=32)
    x0 = (w - tw) / 2 - 30
    # the thread that sewed the letters on runs out under them to a needle
    t = f"M{f(x0-10)} 262 C{f(x0+200)} 292 {f(x0+500)} 244 {f(x0+800)} 276 S{f(x0+tw-40)} 272 {f(x0+tw+40)} 252"
    s.add(stroke(t, INK, 9))
    s.add(stroke(t, RED2, 5))
    icons.needle(s, x0 + tw + 70, 236, 100, "#d8d2c6", thread=RED2, angle=-25)
    letters.word(s, "GRIMSEW", x0, 54, height, cloth=("#dccfb4", "#cdbf9f", "#e4d8be"), gap=32, seed=5)
    return s


def menu_background():
    w, h = 1920, 1080
    s = Svg(w, h, seed=72)
    room_wall(s, w, h, 72, lamp=(960, 0), window=True, shelves=True, tone=("#1a1412", "#0b0807"))
    # a marionette hangs from the lower shelf by its crossbar, strings slack
    mx, my = 1560, 730
    s.add(stroke(f"M{mx} 556 V602", "#8a8578", 2, opacity=0.6))
    s.add(f'<rect x="{mx-110}" y="598" width="220" height="12" rx="3" fill="#2a1d15" stroke="{INK}" stroke-width="3" '
          f'transform="rotate(-5 {mx} 604)"/>')
    for x0, x1, y1 in ((-100, -62, my + 40), (100, 66, my + 36), (-30, -10, my - 30), (30, 12, my - 30)):
        s.add(stroke(f"M{mx+x0} {606 - x0*0.09:.0f} L{mx+x1} {y1}", "#8a8578", 1.6, opacity=0.55))
    doll_silhouette(s, mx, my, 0.95, colour="#080605", eyes=True, tilt=8, limp=True)
    # the table edge across the bottom, a rag doll lying on it, one arm hanging over
    s.add(f'<rect x="0" y="900" width="{w}" height="{h-900}" fill="{s.linear([(0, "#2a1c14"), (1, "#0a0605")])}"/>')
    s.add(f'<rect x="0" y="896" width="{w}" height="8" fill="#3a281c"/>')
    rag = "#0c0908"
    s.add(fill("M220 900 C230 858 380 850 420 872 L560 880 C590 884 596 900 580 900 Z", rag))
    s.add(stroke("M560 892 C600 886 640 890 680 896", rag, 20))
    s.add(stroke("M540 880 C590 866 630 850 676 862", rag, 20))
    s.add(stroke("M330 892 C340 930 336 980 346 1010", rag, 18))
    s.add(f'<circle cx="196" cy="862" r="48" fill="{rag}"/>')
    s.add(stroke("M160 830 q-20 -10 -30 6 M176 818 q-6 -20 -24 -22 M200 814 q6 -20 -6 -30", rag, 7))
    s.add(cross(182, 858, 14, "#6a5e50", 3))
    s.add(f'<circle cx="214" cy="852" r="7" fill="#6a5e50"/><circle cx="214" cy="852" r="3" fill="{rag}"/>')
    s.glow(960, 980, 700, 120, "#e0a050", 0.1)
    # a dark pool of shade where the menu sits, so its patches stand out
    s.glow(960, 640, 420, 360, "#000000", 0.45)
    return s


def menu_button(stem, colour, draw, w=560, h=140, seed=80, icon_x=96):
    out = {}
    for st in STATES:
        out[state_name(stem, st)] = patch_button(
            w, h, colour, st, lambda s, dx, dy, stt, draw=draw: draw(s, icon_x, h / 2 + dy, h * 0.68, icon_colour(stt)),
            seed=seed)
    return out


def options_panel():
    w, h = 1000, 760
    s = Svg(w, h, seed=90)
    rng = random.Random(90)
    s.add(fill(frayed_rect(rng, 8, 8, w - 16, h - 16, step=120, jitter=3),
               s.linear([(0, "#3a2c24"), (0.55, "#2a201a"), (1, "#1a1310")]), outline=INK, width=5))
    s.glow(w * 0.8, h * 0.85, 160, 70, "#5a1410", 0.4)
    s.glow(w * 0.12, h * 0.9, 90, 34, "#5a1410", 0.35)
    s.add(stroke(rect_d(24, 24, w - 48, h - 48, 6), NEAR_BLACK, 6, opacity=0.8))
    s.add(stroke(rect_d(24, 24, w - 48, h - 48, 6), THREAD, 3, dash="14 10"))
    for x, y in ((23, 23), (w - 23, 23), (23, h - 23), (w - 23, h - 23)):
        s.add(cross(x, y, 20, CREAM, 3.4))
    s.add(stroke(f"M16 22 l14 4 M{w-30} 26 l14 -4 M16 {h-22} l14 -4 M{w-30} {h-26} l14 4", RED, 2))
    return s


def slider_frame():
    w, h = 640, 64
    s = Svg(w, h, seed=91)
    s.add(fill(frayed_rect(random.Random(91), 4, 6, w - 8, h - 12, step=80, jitter=2), "#1a1412", outline=INK, width=4))
    s.add(f'<rect x="20" y="18" width="600" height="28" rx="5" fill="{NEAR_BLACK}"/>')
    s.add(stroke(f"M12 {h/2} H{w-12}", DIM_THREAD, 2, dash="8 8", opacity=0.5))
    return s


def slider_fill():
    w, h = 600, 28
    s = Svg(w, h, seed=92)
    s.add(f'<rect width="{w}" height="{h}" rx="5" fill="{s.linear([(0, "#b5a88e"), (1, "#7d7160")])}"/>')
    s.add(stroke(f"M6 {h/2} H{w-6}", RED2, 3, dash="10 8"))
    return s


def slider_handle(state):
    w = 84
    s = Svg(w, w, seed=93)
    c = w / 2
    if state == "Selected":
        s.add(f'<circle cx="{c}" cy="{c}" r="38" fill="none" stroke="#f0b45a" stroke-width="10" stroke-opacity="0.35"/>')
        s.add(f'<circle cx="{c}" cy="{c}" r="36" fill="none" stroke="#ffd58a" stroke-width="4"/>')
    s.add(f'<circle cx="{c}" cy="{c+4}" r="30" fill="#000000" fill-opacity="0.45"/>')
    # a wooden spool seen end-on
    wood = "#8a6a48" if state != "Selected" else "#b08a5a"
    s.add(f'<circle cx="{c}" cy="{c}" r="30" fill="{wood}" stroke="{INK}" stroke-width="4"/>')
    s.add(f'<circle cx="{c}" cy="{c}" r="20" fill="{RED if state != "Selected" else RED2}" stroke="{INK}" stroke-width="3"/>')
    s.add(f'<circle cx="{c}" cy="{c}" r="20" fill="none" stroke="#c0463a" stroke-width="2" stroke-dasharray="4 4"/>')
    s.add(f'<circle cx="{c}" cy="{c}" r="6" fill="{INK}"/>')
    return s


def toggle(on, state):
    w, h = 160, 90
    s = Svg(w, h, seed=94)
    if state == "Selected":
        s.add(stroke(rect_d(4, 4, w - 8, h - 8, 40), "#f0b45a", 10, opacity=0.35))
        s.add(stroke(rect_d(6, 6, w - 12, h - 12, 38), "#ffd58a", 4))
    track = "#5a1612" if on else "#2a2420"
    s.add(fill(rect_d(14, 18, w - 28, h - 36, 27), track, outline=INK, width=4))
    s.add(stroke(rect_d(24, 28, w - 48, h - 56, 17), BONE if state == "Selected" else DIM_THREAD, 2.5, dash="8 6"))
    kx = w - 45 if on else 45
    s.add(f'<circle cx="{kx}" cy="{h/2+3}" r="26" fill="#000000" fill-opacity="0.45"/>')
    icons.brass_button(s, kx, h / 2, 25) if on else s.add(
        f'<circle cx="{kx}" cy="{h/2}" r="25" fill="#6f665c" stroke="{INK}" stroke-width="4"/>'
        f'<circle cx="{kx-7}" cy="{h/2-7}" r="3.5" fill="{INK}"/><circle cx="{kx+7}" cy="{h/2-7}" r="3.5" fill="{INK}"/>'
        f'<circle cx="{kx-7}" cy="{h/2+7}" r="3.5" fill="{INK}"/><circle cx="{kx+7}" cy="{h/2+7}" r="3.5" fill="{INK}"/>')
    return s


# ---- gallery ----------------------------------------------------------------

def gallery_background():
    w, h = 1920, 1080
    s = Svg(w, h, seed=100)
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, "#1c1512"), (1, "#0a0706")])}"/>')
    # panelled wall of dark wood
    for x in range(0, w, 240):
        s.add(f'<rect x="{x+8}" y="0" width="224" height="{h}" fill="#18110d"/>')
        s.add(f'<rect x="{x+30}" y="60" width="180" height="{h-140}" rx="6" fill="none" stroke="#0d0907" stroke-width="6"/>')
        s.add(f'<rect x="{x+34}" y="64" width="172" height="{h-148}" rx="5" fill="none" stroke="#2a1e17" stroke-width="2"/>')
    s.glow(960, 120, 900, 420, "#e0a050", 0.12)
    s.glow(960, 560, 1100, 600, "#000000", 0.3)
    s.add(f'<rect width="{w}" height="{h}" fill="{s.radial([(0, "#000000", 0), (0.7, "#000000", 0.2), (1, "#000000", 0.8)], r="75%")}"/>')
    return s


SHELF_W, SHELF_H = 400, 480
# the name plate at its design size: a shelf's width and a line of 30 px type
PLAQUE_W, PLAQUE_H = 310, 46


def niche(s, rng):
    w, h = SHELF_W, SHELF_H
    s.add(f'<rect x="6" y="10" width="{w-12}" height="{h-12}" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill(rect_d(4, 4, w - 8, h - 8, 4), s.linear([(0, "#4a3322"), (1, "#22160e")]), outline=INK, width=4))
    s.add(fill(rect_d(28, 28, w - 56, h - 92, 3), s.linear([(0, "#0d0907"), (1, "#1c130e")]), outline=INK, width=3))
    s.glow(w / 2, 40, w * 0.45, 160, "#e0a050", 0.18)
    # the shelf board the doll stands on; its name plate (GalleryPlaque) is
    # screwed onto the board's front by the game, which writes the name on it
    s.add(fill(f"M20 {h-70} H{w-20} L{w-8} {h-40} H8 Z", "#5a4030", outline=INK, width=3))
    s.add(f'<rect x="8" y="{h-40}" width="{w-16}" height="30" fill="#3a281c" stroke="{INK}" stroke-width="3"/>')
    for x, y in ((14, 14), (w - 14, 14)):
        s.add(f'<circle cx="{x}" cy="{y}" r="4" fill="#2a1c10" stroke="#6a5030" stroke-width="1.5"/>')
    for _ in range(10):
        x = rng.uniform(10, w - 10)
        s.add(stroke(f"M{f(x)} 8 l{f(rng.uniform(-6, 6))} {f(rng.uniform(10, 20))}", "#2a1c12", 2, opacity=0.7))


def gallery_shelf():
    s = Svg(SHELF_W, SHELF_H, seed=101)
    niche(s, random.Random(101))
    return s


def gallery_shelf_selected():
    """The niche of the doll the remote is on: the same wood, lit warm from
    inside, with a brass rim round it."""
    s = Svg(SHELF_W, SHELF_H, seed=101)
    niche(s, random.Random(101))
    w, h = SHELF_W, SHELF_H
    s.glow(w / 2, h * 0.55, w * 0.42, h * 0.42, "#f2d9a0", 0.22)
    s.add(f'<rect x="5" y="5" width="{w-10}" height="{h-10}" rx="6" fill="none" stroke="{BRASS}" '
          f'stroke-width="10"/>')
    s.add(f'<rect x="12" y="12" width="{w-24}" height="{h-24}" rx="4" fill="none" stroke="#f2d9a0" '
          f'stroke-width="2.5" stroke-opacity="0.7"/>')
    return s


def gallery_plaque():
    """The brass name plate on a shelf's board, wide enough for a doll's name
    in the game's smallest type; the name is written on it by the game."""
    w, h = PLAQUE_W, PLAQUE_H
    s = Svg(w, h, seed=104)
    s.add(f'<rect x="3" y="5" width="{w-4}" height="{h-6}" rx="6" fill="#000000" fill-opacity="0.45"/>')
    s.add(f'<rect x="2" y="2" width="{w-6}" height="{h-6}" rx="6" '
          f'fill="{s.linear([(0, "#e0c064"), (0.5, BRASS), (1, "#8a6d28")])}" stroke="{INK}" stroke-width="2.5"/>')
    s.add(f'<rect x="7" y="6" width="{w-16}" height="{h-14}" rx="4" fill="none" stroke="#f2dc94" '
          f'stroke-width="1.5" stroke-opacity="0.6"/>')
    for x in (12, w - 16):
        s.add(f'<circle cx="{x}" cy="{h/2-1}" r="4" fill="#5a4418" stroke="#2a1c08" stroke-width="1.2"/>')
        s.add(stroke(f"M{x-2.5} {h/2-3.5} l5 5", "#2a1c08", 1.2))
    return s


def gallery_locked():
    """The place of a doll not yet found: its niche sewn shut behind a cloth, a padlock on the seam."""
    s = Svg(SHELF_W, SHELF_H, seed=102)
    rng = random.Random(102)
    niche(s, rng)
    w, h = SHELF_W, SHELF_H
    cloth = frayed_rect(rng, 34, 34, w - 68, h - 104, step=60, jitter=3)
    s.add(fill(cloth, s.linear([(0, "#2e2622"), (1, "#1a1513")]), outline=INK, width=4))
    for x in (110, 200, 290):
        s.add(stroke(f"M{x} 40 C{x-14} 160 {x+14} 260 {x} {h-76}", "#120e0c", 5, opacity=0.7))
    s.add(stroke(f"M{w/2} 40 V{h-76}", NEAR_BLACK, 7))
    for y in range(56, h - 80, 34):
        s.add(stroke(f"M{w/2-14} {y} l28 14", CREAM, 3.5))
    s.add(f'<circle cx="{w/2}" cy="{h/2-30}" r="62" fill="#000000" fill-opacity="0.55"/>')
    icons.lock(s, w / 2, h / 2 - 36, 120, "#8a7f70")
    # a doll's outline pressing faintly through the cloth
    s.add(stroke(f"M{w/2-40} {h-120} C{w/2-60} {h-220} {w/2+60} {h-220} {w/2+40} {h-120}", "#3a302a", 3, opacity=0.6))
    return s


def gallery_frame():
    """The frame round a doll's picture in its popup: dark wood, a stitched cloth mat."""
    w, h = 900, 860
    s = Svg(w, h, seed=103)
    s.add(f'<rect x="8" y="14" width="{w-16}" height="{h-16}" fill="#000000" fill-opacity="0.5"/>')
    s.add(fill(rect_d(6, 6, w - 12, h - 12, 6), s.linear([(0, "#5a3e28"), (0.5, "#3a281a"), (1, "#20150d")]),
               outline=INK, width=5))
    s.add(fill(rect_d(30, 30, w - 60, h - 60, 4), "none", outline="#1a110a", width=4))
    s.add(fill(rect_d(44, 44, w - 88, h - 88, 4), s.linear([(0, "#2e2521"), (1, "#1a1412")]), outline=INK, width=4))
    s.add(stroke(rect_d(60, 60, w - 120, h - 120, 4), THREAD, 3, dash="14 10"))
    for x, y in ((60, 60), (w - 60, 60), (60, h - 60), (w - 60, h - 60)):
        s.add(cross(x, y, 18, CREAM, 3.4))
    for x, y in ((18, 18), (w - 18, 18), (18, h - 18), (w - 18, h - 18)):
        s.add(f'<circle cx="{x}" cy="{y}" r="7" fill="{BRASS}" stroke="{INK}" stroke-width="2"/>')
    s.glow(w / 2, h * 0.4, w * 0.4, h * 0.35, "#e0a050", 0.08)
    return s


def write_all(out):
    files = {
        "MainMenuBackground": menu_background(),
        "Title": title(),
        "OptionsPanel": options_panel(),
        "OptionsSliderFrame": slider_frame(),
        "OptionsSliderFill": slider_fill(),
        "OptionsSliderHandle": slider_handle("Normal"),
        "OptionsSliderHandleSelected": slider_handle("Selected"),
        "OptionsToggleOn": toggle(True, "Normal"),
        "OptionsToggleOnSelected": toggle(True, "Selected"),
        "OptionsToggleOff": toggle(False, "Normal"),
        "OptionsToggleOffSelected": toggle(False, "Selected"),
        "GalleryBackground": gallery_background(),
        "GalleryShelf": gallery_shelf(),
        "GalleryShelfSelected": gallery_shelf_selected(),
        "GalleryPlaque": gallery_plaque(),
        "GalleryLocked": gallery_locked(),
        "GalleryFrame": gallery_frame(),
    }
    files.update(menu_button("PlayButton", "red", icons.play, seed=81))
    files.update(menu_button("GalleryButton", "grey", icons.gallery, seed=82))
    files.update(menu_button("OptionsButton", "grey", icons.gear, seed=83))
    files.update(menu_button("LoginButton", "grey", icons.person, w=380, h=100, seed=84, icon_x=62))
    for st in STATES:
        files[state_name("BackButton", st)] = patch_button(
            150, 150, "grey", st, lambda s, dx, dy, stt: icons.arrow_back(s, 75, 75 + dy, 96, icon_colour(stt)), seed=85)
    for name, draw in (("PlayIcon", icons.play), ("GalleryIcon", icons.gallery), ("OptionsIcon", icons.gear),
                       ("BackIcon", icons.arrow_back), ("LockIcon", icons.lock), ("LoginIcon", icons.person)):
        s = Svg(96, 96, seed=3)
        draw(s, 48, 48, 88, CREAM)
        files[name] = s
    for name, svg in files.items():
        out(f"screens/{name}.svg", svg.text())
    out("screens/OptionsPanel.svg.border", "64 64 64 64\n")
    out("screens/GalleryFrame.svg.border", "80 80 80 80\n")


TITLE = "Menu, options and gallery art"
INTRO = """The main menu, the options screen and the gallery. Sizes are design pixels of the
1920x1080 frame. Made by `tools/artscreens/make_art.py screens`; edit the
generator, not the files.

Buttons are cloth patches in three states (`<Name>`, `<Name>Selected` with the warm
selection glow, `<Name>Pressed`). The menu buttons carry their icon in the left
140 px (the Login button in its left 110 px) and leave the rest for the label the
game draws (centre it in the patch, or in the part right of the icon).

Suggested layout: title centred at (960, 230); Play, Gallery, Options centred at
x = 960, y = 520, 680, 840; Login at the bottom right, e.g. (1640, 960); Back at
the top left, e.g. (180, 130). Gallery: seven shelves (GalleryShelf) in a row of
four and one of three at scale 0.8; a doll not yet collected shows GalleryLocked
in its place; the doll popup draws GalleryFrame (9-slice) behind the picture."""

DESCR = {
    "MainMenuBackground": "main menu backdrop: the workroom at night, a marionette hanging slack, a doll lying on the table edge; shade in the middle for the buttons",
    "Title": "the GRIMSEW wordmark: letters of bone cloth sewn on with red running stitches, the thread running out to a needle",
    "PlayButton": "Play, red patch (the first choice) with a play triangle",
    "GalleryButton": "Gallery, grey patch with three doll heads on a shelf",
    "OptionsButton": "Options, grey patch with a cog",
    "LoginButton": "Login, small grey patch (380x100) with a doll's head-and-shoulders; room right of the icon for CONNECTED",
    "BackButton": "Back, square grey patch with a stitched arrow",
    "PlayIcon": "play icon alone", "GalleryIcon": "gallery icon alone", "OptionsIcon": "options icon alone",
    "BackIcon": "back icon alone", "LockIcon": "lock icon alone", "LoginIcon": "login icon alone",
    "OptionsPanel": "options screen panel, cloth with stitched border; 9-slice, borders in OptionsPanel.svg.border (64 each side)",
    "OptionsSliderFrame": "volume slider track (the fill sits in its 600x28 channel at x 20, y 18)",
    "OptionsSliderFill": "volume slider fill: bone thread strip (filled image, horizontal, from the left)",
    "OptionsSliderHandle": "slider handle: a spool seen end-on",
    "OptionsSliderHandleSelected": "slider handle, selected: warm glow",
    "OptionsToggleOn": "toggle on (e.g. reduce jumpscares): red track, brass button at the right",
    "OptionsToggleOnSelected": "toggle on, selected: warm glow",
    "OptionsToggleOff": "toggle off: grey track, grey button at the left",
    "OptionsToggleOffSelected": "toggle off, selected: warm glow",
    "GalleryBackground": "gallery backdrop: panelled dark wood under lamplight",
    "GalleryShelfSelected": "the same place while the remote is on its doll: lit warm inside, a brass rim round it",
    "GalleryShelf": "one doll's place: a wooden niche with a shelf board (doll stands on the board, its feet at y 410)",
    "GalleryPlaque": "the brass name plate on a shelf's board (310x46); the game writes the doll's name on it in dark ink",
    "GalleryLocked": "a place whose doll is not yet found: the niche sewn shut behind a cloth, a padlock on the seam",
    "GalleryFrame": "frame of the gallery doll popup: dark wood round a stitched cloth mat; 9-slice, borders in GalleryFrame.svg.border (80 each side)",
}
