#!/usr/bin/env python3
"""Writes the designed map scenes, one module of scripts/maps/ each.

    scripts/gen-maps.py             # writes content/scenes/NAME.json for every map below
    scripts/gen-maps.py --out DIR   # writes DIR/scenes/NAME.json (what scripts/check-generated compares)

A map module describes its place room by room with the pieces of scripts/maps/kit.py and has
`NAME` (the scene it writes) and `build()` (the scene as a dictionary). docs/maps.md explains how
to make and change a map.
"""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenejson import encode, output_folders  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAPS = ["housefirst", "mansion", "park", "house1", "super", "gym"]


def main():
    scenes, _ = output_folders(ROOT, "usage: scripts/gen-maps.py [--out DIR]")
    for module in MAPS:
        m = importlib.import_module("maps." + module)
        with open(os.path.join(scenes, m.NAME + ".json"), "w", encoding="utf-8") as f:
            f.write(encode(m.build()) + "\n")


if __name__ == "__main__":
    main()
