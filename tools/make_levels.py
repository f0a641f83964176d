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

# Arenas per mode: half width and half height of the box (metres), wall colour, background.
# Each mode has its own look: Classic a cool grey gym, Blades a dusk dojo, Gunfight a sand yard.
ARENAS = {
    "box": {"w": 29, "h": 14, "wall": "#5B6470FF", "sky": "#E9EEF2FF"},
    "hall": {"w": 34, "h": 15, "wall": "#4E5A6BFF", "sky": "#DDE6EEFF"},
    "dojo": {"w": 30, "h": 14, "wall": "#6B3F3AFF", "sky": "#F6E3D3FF"},
    "temple": {"w": 35, "h": 16, "wall": "#5A3432FF", "sky": "#F1D6C4FF"},
    "yard": {"w": 31, "h": 14, "wall": "#7A6A4FFF", "sky": "#F3ECD9FF"},
    "depot": {"w": 36, "h": 16, "wall": "#5F5443FF", "sky": "#E8DFC8FF"},
}

# Enemy: (health, x, y) or (health, x, y, weapon) or (health, x, y, weapon, speed); weapon is a
# prefab under Weapons/ or None; speed is the enemy's move speed (the player's is 12).
# Third mission: ("HEALTH_LEFT", percent) or ("COMPLETE_IN", seconds).
# Extras: hazards and ledges, [("Spikes", x, y), ("SawBlade", x, y, travel_x, period),
# ("Ledge", x, y, width), ("Weapon", name, x, y) lying loose], ...
# The player's weapon (in hand at the start) or None.
# Difficulty climbs within each mode by enemy count, then health, then weapons and hazards;
# every mode's first level is gentle again but starts a notch above the last mode's middle.
LEVELS = [
    # mode,      n, arena,   hp, player weapon, enemies,                                        mission C,           extras
    ("Classic",  1, "box",    6, None,      [(3, 10, -6)],                                       ("HEALTH_LEFT", 30), []),
    ("Classic",  2, "box",    6, None,      [(4, 6, -6), (4, 16, -6)],                           ("COMPLETE_IN", 25), []),
    ("Classic",  3, "hall",   6, None,      [(5, 4, -6), (5, 14, -6), (5, 24, -6)],              ("HEALTH_LEFT", 50), []),
    ("Classic",  4, "box",    6, "Stick",   [(5, 8, -6), (5, 18, -6)],                           ("COMPLETE_IN", 30), [("Weapon", "Baton", 0, -12)]),
    ("Classic",  5, "box",    6, None,      [(5, 6, -6), (5, 14, -6), (5, 22, -6, "Stick")],     ("HEALTH_LEFT", 40), []),
    ("Classic",  6, "hall",   6, "Baton",   [(6, 6, -6), (6, 16, -6), (6, 26, -6)],              ("COMPLETE_IN", 40), [("Spikes", 0, -14)]),
    ("Classic",  7, "hall",   6, None,      [(6, 8, -6, "Stick"), (6, 18, -6), (6, 26, 4)],      ("HEALTH_LEFT", 40), [("Ledge", 18, 0, 10), ("Weapon", "Dagger", -20, -12)]),
    ("Classic",  8, "box",    6, "Dagger",  [(6, 6, -6), (6, 14, -6, "Baton"), (6, 22, -6)],     ("COMPLETE_IN", 40), [("Spikes", -14, -14), ("Spikes", 14, -14)]),
    ("Classic",  9, "hall",   6, None,      [(7, 4, -6), (7, 12, -6, "Stick"), (7, 20, -6), (7, 28, -6)], ("HEALTH_LEFT", 30), [("Weapon", "Sword", -22, -12)]),
    ("Classic", 10, "hall",   7, "Sword",   [(7, 6, -6, "Baton"), (7, 16, -6), (7, 26, -6, "Stick")], ("COMPLETE_IN", 45), [("SawBlade", 0, 6, 12, 6)]),
    ("Classic", 11, "box",    7, None,      [(7, 4, -6, "Dagger"), (7, 12, -6), (7, 20, -6, "Baton"), (7, 24, 4)], ("HEALTH_LEFT", 40), [("Ledge", 20, 0, 10), ("Weapon", "Axe", -20, -12)]),
    ("Classic", 12, "hall",   7, "Axe",     [(8, 6, -6, "Stick"), (8, 14, -6, "Baton"), (8, 22, -6), (8, 28, 4)], ("COMPLETE_IN", 50), [("Spikes", 0, -14), ("Ledge", 26, 0, 10)]),
    ("Classic", 13, "hall",   7, None,      [(8, 4, -6, "Sword"), (8, 12, -6), (8, 20, -6, "Dagger"), (8, 28, -6, "Baton")], ("HEALTH_LEFT", 30), [("SawBlade", -8, 4, 14, 6), ("Weapon", "Sword", -22, -12)]),
    ("Classic", 14, "hall",   7, "Sword",   [(9, 4, -6, "Axe"), (9, 12, -6), (9, 20, -6, "Baton"), (9, 28, -6, "Stick")], ("COMPLETE_IN", 55), [("Spikes", -16, -14), ("Spikes", 16, -14)]),
    ("Classic", 15, "hall",   7, "Sword",   [(9, 2, -6, "Axe", 13), (9, 10, -6, "Sword"), (9, 18, -6, "Baton"), (9, 24, -6, "Dagger"), (9, 28, 4)], ("HEALTH_LEFT", 30), [("SawBlade", 0, 6, 16, 5), ("Ledge", 24, 0, 10)]),

    ("Blades",   1, "dojo",   6, "Sword",   [(5, 10, -6, "Stick")],                              ("HEALTH_LEFT", 40), []),
    ("Blades",   2, "dojo",   6, "Sword",   [(5, 6, -6, "Stick"), (5, 16, -6, "Baton")],         ("COMPLETE_IN", 30), []),
    ("Blades",   3, "dojo",   6, "Axe",     [(6, 6, -6, "Dagger"), (6, 16, -6, "Stick")],        ("HEALTH_LEFT", 40), [("Spikes", 0, -14)]),
    ("Blades",   4, "temple", 6, "Sword",   [(6, 4, -6, "Baton"), (6, 14, -6, "Dagger"), (6, 24, -6)], ("COMPLETE_IN", 40), []),
    ("Blades",   5, "temple", 6, "Nunchaku", [(6, 6, -6, "Sword"), (6, 16, -6, "Stick"), (6, 26, 4)], ("HEALTH_LEFT", 40), [("Ledge", 24, 0, 10)]),
    ("Blades",   6, "dojo",   6, "Axe",     [(7, 4, -6, "Sword"), (7, 14, -6, "Axe"), (7, 22, -6)], ("COMPLETE_IN", 45), [("SawBlade", -6, 5, 12, 6)]),
    ("Blades",   7, "temple", 7, "Sword",   [(7, 4, -6, "Dagger"), (7, 12, -6, "Baton"), (7, 20, -6, "Sword"), (7, 28, -6)], ("HEALTH_LEFT", 30), [("Spikes", -18, -15), ("Spikes", 18, -15)]),
    ("Blades",   8, "temple", 7, "Saw",     [(8, 4, -6, "Axe"), (8, 14, -6, "Sword"), (8, 24, -6, "Nunchaku")], ("COMPLETE_IN", 50), [("Ledge", 14, 0, 12)]),
    ("Blades",   9, "dojo",   7, "Sword",   [(8, 4, -6, "Sword"), (8, 12, -6, "Axe"), (8, 20, -6, "Dagger"), (8, 26, 4)], ("HEALTH_LEFT", 30), [("SawBlade", 0, 6, 14, 5), ("Ledge", 24, 0, 8)]),
    ("Blades",  10, "temple", 7, "Axe",     [(9, 4, -6, "Saw"), (9, 12, -6, "Sword"), (9, 20, -6, "Axe"), (9, 28, -6, "Nunchaku")], ("COMPLETE_IN", 55), [("Spikes", 0, -15)]),
    ("Blades",  11, "temple", 7, "Sword",   [(9, 2, -6, "Axe", 13), (9, 10, -6, "Sword"), (9, 18, -6, "Saw"), (9, 26, -6, "Dagger")], ("HEALTH_LEFT", 30), [("SawBlade", -10, 5, 16, 5), ("Spikes", 20, -15)]),
    ("Blades",  12, "temple", 7, "Saw",     [(10, 2, -6, "Axe", 13), (10, 10, -6, "Sword", 13), (10, 18, -6, "Saw"), (10, 24, -6, "Nunchaku"), (10, 30, 4, "Sword")], ("HEALTH_LEFT", 30), [("SawBlade", 0, 6, 18, 5), ("Ledge", 28, 0, 8)]),

    ("Gunfight", 1, "yard",   6, "Pistol",  [(5, 12, -6)],                                       ("HEALTH_LEFT", 40), []),
    ("Gunfight", 2, "yard",   6, "Pistol",  [(5, 8, -6), (5, 18, -6, "Stick")],                  ("COMPLETE_IN", 30), []),
    ("Gunfight", 3, "yard",   6, "Pistol",  [(6, 8, -6, "Pistol"), (6, 18, -6)],                 ("HEALTH_LEFT", 40), [("Ledge", 0, 0, 10)]),
    ("Gunfight", 4, "depot",  6, "MAC10",   [(6, 6, -6, "Pistol"), (6, 16, -6, "Baton"), (6, 26, -6)], ("COMPLETE_IN", 40), []),
    ("Gunfight", 5, "depot",  6, "Pistol",  [(6, 6, -6, "Pistol"), (6, 16, -6, "Sword"), (6, 26, 4, "Pistol")], ("HEALTH_LEFT", 30), [("Ledge", 24, 0, 10), ("Weapon", "MAC10", -22, -14)]),
    ("Gunfight", 6, "yard",   7, "MAC10",   [(7, 4, -6, "Pistol"), (7, 14, -6, "Axe"), (7, 24, -6, "MAC10")], ("COMPLETE_IN", 45), [("Spikes", 0, -14)]),
    ("Gunfight", 7, "depot",  7, "Pistol",  [(7, 4, -6, "MAC10"), (7, 12, -6, "Sword"), (7, 20, -6, "Pistol"), (7, 28, 4)], ("HEALTH_LEFT", 30), [("Ledge", 26, 0, 10), ("Weapon", "Axe", -24, -14)]),
    ("Gunfight", 8, "depot",  7, "MAC10",   [(8, 4, -6, "Pistol"), (8, 14, -6, "MAC10"), (8, 24, -6, "Saw"), (8, 30, 4, "Pistol")], ("COMPLETE_IN", 55), [("SawBlade", -8, 5, 14, 6), ("Ledge", 28, 0, 8)]),
    ("Gunfight", 9, "depot",  7, "MAC10",   [(8, 2, -6, "MAC10"), (8, 10, -6, "Axe", 13), (8, 18, -6, "Pistol"), (8, 26, -6, "MAC10")], ("HEALTH_LEFT", 30), [("Spikes", -18, -15), ("Spikes", 18, -15)]),
    ("Gunfight", 10, "depot", 7, "MAC10",   [(9, 2, -6, "MAC10", 13), (9, 10, -6, "Sword", 13), (9, 18, -6, "MAC10"), (9, 24, -6, "Pistol"), (9, 30, 4, "MAC10")], ("HEALTH_LEFT", 30), [("SawBlade", 0, 6, 18, 5), ("Ledge", 28, 0, 8)]),
]

MODE_NAMES = {"Classic": "Classic", "Blades": "Blade Arena", "Gunfight": "Gunfight"}
GUNS = {"Pistol", "MAC10"}
# A weapon's grip sits on the fighter's fist at this offset from the fighter's position.
GRIP = (2.75, -2.6)


def slab(name, x, y, w, h, angle, color):
    # Every slab stops bullets through a slightly larger trigger tagged "platform".
    return {"name": name, "tag": "platform", "transform": {"position": [x, y], "angle": angle},
            "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}},
                           {"type": "BoxCollider2D", "fields": {"size": [w, h]}}],
            "children": [{"name": "Sprite", "components": [
                             {"type": "SpriteRenderer", "fields": {"sprite": "sprites/arena/arena_slab", "color": color}}]},
                         {"name": "BulletStop", "tag": "platform", "components": [
                             {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [w, h + 0.6]}}]}]}


def held(weapon, x, y, facing_right):
    gx = x + GRIP[0]
    return {"prefab": "Weapons/" + weapon, "transform": {"position": [gx, y + GRIP[1]],
                                                        "angle": -90 if facing_right else 90}}


def level_scene(mode, n, arena_key, player_hp, player_weapon, enemies, mission_c, extras):
    a = ARENAS[arena_key]
    w, h = a["w"], a["h"]
    floor_y = -h + 8        # a fighter's position standing on the floor
    ledge_y = -h + 5        # the top of a ledge
    ledge_stand = -h + 13   # a fighter's position standing on a ledge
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
    ]
    px = -w + 10
    objects.append({"prefab": "FighterPlayer", "name": "Player", "transform": {"position": [px, floor_y]},
                    "overrides": {"": {"fields": {"HealthScript": {"health": player_hp}}}}})
    weapons = []
    if player_weapon:
        weapons.append(("PlayerWeapon", held(player_weapon, px, floor_y, True)))
    for i, e in enumerate(enemies, 1):
        hp, x, y = e[:3]
        weapon = e[3] if len(e) > 3 else None
        speed = e[4] if len(e) > 4 else None
        x = min(x, w - 5)  # clear of the right wall
        y = ledge_stand if y > 0 else floor_y
        fields = {"HealthScript": {"health": hp}}
        if speed:
            fields["MovementScript"] = {"moveSpeed": speed}
        objects.append({"prefab": "FighterEnemy", "name": "Enemy%d" % i, "transform": {"position": [x, y]},
                        "overrides": {"": {"fields": fields}}})
        if weapon:
            weapons.append(("Enemy%dWeapon" % i, held(weapon, x, y, False)))
    count = {}
    for extra in extras:
        kind = extra[0]
        count[kind] = count.get(kind, 0) + 1
        name = "%s%d" % (kind, count[kind])
        if kind == "Spikes":
            objects.append({"prefab": "Hazards/Spikes", "name": name, "transform": {"position": [extra[1], -h + 1]}})
        elif kind == "SawBlade":
            _, x, y, travel, period = extra
            objects.append({"prefab": "Hazards/SawBlade", "name": name, "transform": {"position": [x, y]},
                            "overrides": {"": {"fields": {"BladeMotion": {"travel": [travel, 0], "travelPeriod": period}}}}})
        elif kind == "Ledge":
            _, x, _, width = extra
            objects.append(slab(name, min(x, w - 1 - width / 2), ledge_y - 0.5, width, 1, 0, a["wall"]))
        elif kind == "Weapon":
            _, weapon, x, _ = extra
            weapons.append((name, {"prefab": "Weapons/" + weapon, "transform": {"position": [x, -h + 1.6], "angle": 90}}))
        else:
            raise SystemExit("%s %d: unknown extra %r" % (mode, n, kind))
    for name, obj in weapons:
        obj["name"] = name
        objects.append(obj)
    if any(obj["prefab"] in ("Weapons/Pistol", "Weapons/MAC10") for _, obj in weapons):
        objects.append({"name": "BulletPool", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/shot", "playOnAwake": False, "volume": 0.8}},
            {"type": "BulletPoolingManager", "fields": {"prefBullet": {"prefab": "Bullet"}, "numberBullet": 24,
                                                         "ad": {"path": "BulletPool"}}}]})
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
