#!/usr/bin/env python3
"""Writes the mode pictures' emblems (polygon sprites, drawn as shapes) under
assets/resources/sprites/ui/: a fist for Classic, a sword for Blade Arena, a pistol for Gunfight.
The mode cards of tools/make_menu_scene.py show them over each mode's colour.

    python3 tools/make_mode_pictures.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "sprites", "ui")

# Outlines in a unit box (-0.5..0.5), counter-clockwise; concave outlines are fine.
EMBLEMS = {
    # A clenched fist seen from the front: four knuckles on top, the thumb across the bottom.
    "mode_classic": [(-0.36, -0.42), (0.30, -0.42), (0.36, -0.30), (0.38, 0.22), (0.30, 0.36), (0.20, 0.30),
                     (0.12, 0.40), (0.02, 0.34), (-0.06, 0.42), (-0.16, 0.36), (-0.24, 0.44), (-0.34, 0.38),
                     (-0.40, 0.20), (-0.40, -0.06), (-0.10, -0.06), (-0.10, -0.18), (-0.40, -0.20)],
    # A sword, point up: blade, crossguard, grip and pommel.
    "mode_blades": [(0.0, 0.5), (0.07, 0.38), (0.07, -0.14), (0.26, -0.14), (0.26, -0.22), (0.05, -0.22),
                    (0.05, -0.40), (0.09, -0.44), (0.05, -0.5), (-0.05, -0.5), (-0.09, -0.44), (-0.05, -0.40),
                    (-0.05, -0.22), (-0.26, -0.22), (-0.26, -0.14), (-0.07, -0.14), (-0.07, 0.38)],
    # A pistol facing right: barrel, slide, trigger guard and grip.
    "mode_gunfight": [(-0.46, 0.22), (0.46, 0.22), (0.46, 0.06), (-0.06, 0.06), (-0.08, -0.02), (0.04, -0.02),
                      (0.04, -0.12), (-0.10, -0.12), (-0.16, -0.44), (-0.40, -0.44), (-0.30, 0.06), (-0.46, 0.06)],
}


def main():
    for name, points in EMBLEMS.items():
        with open(os.path.join(OUT, name + ".sprite.json"), "w", encoding="utf-8") as f:
            f.write("// A mode picture's emblem. Written by tools/make_mode_pictures.py: edit the script, not this file.\n")
            f.write(json.dumps({"shape": "Polygon", "size": [1, 1], "points": [list(p) for p in points]}, indent=1) + "\n")
    print("wrote %d emblems" % len(EMBLEMS))


if __name__ == "__main__":
    main()
