#!/usr/bin/env python3
"""Writes Grimsew's screen art (gameplay HUD, menus, gallery, splash, stories,
help pages) under assets/sprites/. Deterministic: run it again and nothing
changes. Usage: tools/artscreens/make_art.py [group...]"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sprites"))

import game_art  # noqa: E402

GROUPS = {"game": game_art.write_all}
MODULES = {"game": game_art}
for _name in ("screens_art", "splash_art", "stories_art", "help_art", "services_art", "idle_art"):
    try:
        _mod = __import__(_name)
    except ImportError:
        continue
    GROUPS[_name.split("_")[0]] = _mod.write_all
    MODULES[_name.split("_")[0]] = _mod


def out(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def svg_size(path):
    with open(path, encoding="utf-8") as fh:
        head = fh.read(300)
    m = re.search(r'width="(\d+)" height="(\d+)"', head)
    return f"{m.group(1)}x{m.group(2)}"


def describe(descr, stem):
    for suffix, note in (("Selected", "selected: warm glow, warmer cloth, brighter stitches"),
                         ("Pressed", "pressed: darker cloth pushed into its shadow")):
        if stem.endswith(suffix) and stem[: -len(suffix)] in descr:
            return f"{re.split(r'[,(]', descr[stem[:-len(suffix)]])[0].strip()}, {note}"
    return descr.get(stem, "")


def write_readme(folder, module):
    d = os.path.join(ROOT, folder)
    lines = [f"# {module.TITLE}", "", module.INTRO, "", "| file | size (px) | purpose |", "|---|---|---|"]
    for name in sorted(os.listdir(d)):
        if name.endswith(".svg"):
            stem = name[:-4]
            lines.append(f"| {name} | {svg_size(os.path.join(d, name))} | {describe(module.DESCR, stem)} |")
        elif name.endswith(".border"):
            with open(os.path.join(d, name), encoding="utf-8") as fh:
                lines.append(f"| {name} | - | 9-slice borders of {name[:-7]} (left top right bottom): {fh.read().strip()} |")
    out(os.path.join(folder, "README.md"), "\n".join(lines) + "\n")


def main(argv):
    names = argv or list(GROUPS)
    for name in names:
        GROUPS[name](out)
        for folder in MODULES[name].FOLDERS:
            write_readme(folder, MODULES[name])


if __name__ == "__main__":
    main(sys.argv[1:])
