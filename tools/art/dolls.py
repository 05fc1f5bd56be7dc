#!/usr/bin/env python3
"""Draws every doll of Grimsew: the body with its wounds, each torn-off part
on its own canvas, the whole doll, the jumpscare close-up and layout.json.

    python3 tools/art/dolls.py            (writes assets/sprites/dolls/)

All of one doll is drawn in one space (its body canvas); a part's file is
that same drawing cut to the part's own box, so a part laid centred at its
"attached" point over Body.svg is exactly Whole.svg. Deterministic: every
ragged edge comes from a fixed seed.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tutorial_doll  # noqa: E402
import mimic  # noqa: E402
import marionette  # noqa: E402
import suicide  # noqa: E402
import silent  # noqa: E402
import wax  # noqa: E402
import carpenter  # noqa: E402
import twins  # noqa: E402


DOLLS = [tutorial_doll.build, mimic.build, marionette.build, suicide.build, silent.build, wax.build, carpenter.build, twins.build]


def main():
    only = sys.argv[1:]
    for build in DOLLS:
        doll = build()
        if only and doll.key not in only:
            continue
        layout = doll.write()
        print("%-18s %s" % (doll.key, ", ".join(p["name"] for p in layout["parts"])))


if __name__ == "__main__":
    main()
