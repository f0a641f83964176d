#!/usr/bin/env python3
"""Writes the campaign level scenes assets/scenes/<Mode>_<N>.scene.json from the table below,
and lists them in assets/settings/build.json after the scenes already there.

Each level is one row: its mode and number, the arena, the player's health, the enemies
(health, position, weapon), the third mission and the hazards. Every level gets the battle UI
prefab (tools/make_battle_ui.py), the roster and the camera with the revive handler. Tune the
table and run again:

    python3 tools/make_levels.py
"""
import json
import os
import re

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCENES = os.path.join(ASSETS, "scenes")
BUILD = os.path.join(ASSETS, "settings", "build.json")

# Arenas: half width and half height of the box (metres), wall colour, background.
ARENAS = {
    "box": {"w": 29, "h": 14, "wall": "#5B6470FF", "sky": "#E9EEF2FF"},
    "hall": {"w": 34, "h": 15, "wall": "#4E5A6BFF", "sky": "#DDE6EEFF"},
}

# Third mission: ("HEALTH_LEFT", percent) or ("COMPLETE_IN", seconds).
# Enemy: (health, x, y) or (health, x, y, weapon prefab); weapons come as the armoury grows.
# Hazards: prefab names placed at positions, [("Spikes", x, y), ...].
LEVELS = [
    # mode,     n, arena,  player hp, enemies,                                       mission C,            hazards
    ("Classic", 1, "box",  6, [(3, 10, -6)],                                          ("HEALTH_LEFT", 30),  []),
    ("Classic", 2, "box",  6, [(4, 6, -6), (4, 16, -6)],                              ("COMPLETE_IN", 25),  []),
    ("Classic", 3, "hall", 6, [(5, 4, -6), (5, 14, -6), (5, 24, -6)],                 ("HEALTH_LEFT", 50),  []),
]

MODE_NAMES = {"Classic": "Classic"}


def slab(name, x, y, w, h, angle, color):
    return {"name": name, "transform": {"position": [x, y], "angle": angle},
            "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}},
                           {"type": "BoxCollider2D", "fields": {"size": [w, h]}}],
            "children": [{"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "sprites/arena/arena_slab", "color": color}}]}]}


def level_scene(mode, n, arena_key, player_hp, enemies, mission_c, hazards):
    a = ARENAS[arena_key]
    w, h = a["w"], a["h"]
    kind, value = mission_c
    mission_fields = {"missC": kind}
    mission_fields["rate_health_left" if kind == "HEALTH_LEFT" else "completeInSeconds"] = value
    objects = [
        # The camera, slow motion, zoom, effects and floating texts of every battle; the revive
        # handler sits on the camera.
        {"prefab": "BattleCamera", "overrides": {"Main Camera": {
            "fields": {"Camera": {"backgroundColor": a["sky"]}},
            "components": [{"type": "Resur"}]}}},
        slab("Floor", 0, -h, 2 * w + 2, 2, 0, a["wall"]),
        slab("Ceiling", 0, h, 2 * w + 2, 2, 0, a["wall"]),
        slab("WallLeft", -w, 0, 2 * h + 2, 2, 90, a["wall"]),
        slab("WallRight", w, 0, 2 * h + 2, 2, 90, a["wall"]),
        {"name": "EnemiesManager", "components": [{"type": "EnemiesManager"}]},
        {"prefab": "ui/BattleUI", "name": "GUI_", "overrides": {
            "": {"fields": {"MissionManager": mission_fields}},
            "panelMission/Card/txtLevel": {"fields": {"Text": {"text": "%s  ·  LEVEL %d" % (MODE_NAMES[mode].upper(), n)}}}}},
        {"prefab": "FighterPlayer", "name": "Player", "transform": {"position": [-w + 10, -h + 8]},
         "overrides": {"": {"fields": {"HealthScript": {"health": player_hp}}}}},
    ]
    for i, e in enumerate(enemies, 1):
        hp, x, y = e[:3]
        enemy = {"prefab": "FighterEnemy", "name": "Enemy%d" % i, "transform": {"position": [x, y]},
                 "overrides": {"": {"fields": {"HealthScript": {"health": hp}}}}}
        objects.append(enemy)
    for j, (prefab, x, y) in enumerate(hazards, 1):
        objects.append({"prefab": prefab, "name": "%s%d" % (prefab, j), "transform": {"position": [x, y]}})
    return {"objects": objects}


def main():
    names = []
    seen = set()
    for row in LEVELS:
        mode, n = row[0], row[1]
        if (mode, n) in seen:
            raise SystemExit("level %s %d is in the table twice" % (mode, n))
        seen.add((mode, n))
        name = "%s_%d" % (mode, n)
        header = ("// %s, level %d. Written by tools/make_levels.py: change the table there and run it "
                  "again.\n" % (MODE_NAMES[mode], n))
        with open(os.path.join(SCENES, name + ".scene.json"), "w", encoding="utf-8") as f:
            f.write(header + json.dumps(level_scene(*row), indent=1, ensure_ascii=False) + "\n")
        names.append(name)
    # The build list keeps its other scenes and their order; the levels follow, in table order.
    with open(BUILD, encoding="utf-8") as f:
        raw = f.read()
    body = re.sub(r"//[^\n]*", "", raw)
    scenes = json.loads(body)["scenes"]
    kept = [s for s in scenes if not re.fullmatch(r"[A-Za-z]+_\d+", s)]
    comments = "".join(line + "\n" for line in raw.splitlines() if line.lstrip().startswith("//"))
    with open(BUILD, "w", encoding="utf-8") as f:
        f.write(comments + json.dumps({"scenes": kept + names}) + "\n")
    print("wrote %d level scenes; build list: %s" % (len(names), ", ".join(kept + names)))


if __name__ == "__main__":
    main()
