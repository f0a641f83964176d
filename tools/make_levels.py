#!/usr/bin/env python3
"""Writes the campaign level scenes assets/scenes/<Mode>_<N>.scene.json from the table below,
and lists them in assets/settings/build.json where the levels stood (after the scenes already
there the first time).

Each level is one row: its mode and number, the arena, the player's health and weapon, the
enemies (health, position, weapon), the third mission and the hazards, ledges and loose weapons.
The rows were tuned with tools/balance.py (docs/BALANCE.md): a mode's levels are in order of
the bot's falling win rate. Every level gets the battle UI prefab (tools/make_battle_ui.py),
the sound prefabs, the roster and the camera with the revive handler. Tune the table and run
again:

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
# The rows are tuned for a first-time player (the newcomer bot of tools/balance.py): Classic 1
# is one slower enemy (speed 8) with a little more health than a head-butt takes, so it must be
# fought; Classic 2 brings the saw blade, 3 a second enemy, 4 the spikes, 5 the baton, 6 the
# stick, 7 the dagger, 8 the axe, 9 the sword. A fighter who stands still must lose (balance.py
# checks it on every level): enemies that rush in spinning hit the idle fighter's swinging fists
# and feet, so every level but the first puts a saw blade on the player's start, sweeping out
# of the left wall at body or head height. It rests BLADE_REST seconds after GO, so nothing
# kills in the opening; then whoever stays there is cut every pass. The player's health is the
# fine knob that keeps the climb smooth; past the introductions a mode's rows are in order of
# the newcomer's falling win rate. Each mode starts gentle again.
LEVELS = [
    # mode,      n, arena,   hp, player weapon, enemies,                                        mission C,           extras
    ("Classic",   1, "box",     6, None,     [(7, 10, -6, None, 8)], ("HEALTH_LEFT", 30), []),
    ("Classic",   2, "box",    11, None,     [(7, 10, -6, None, 9)], ("COMPLETE_IN", 25), [("SawBlade", -25, -10.5, 12, 3)]),
    ("Classic",   3, "hall",   13, None,     [(5, 8, -6, None, 9), (5, 18, -6, None, 9)], ("COMPLETE_IN", 40), [("SawBlade", -30, -9, 12, 3)]),
    ("Classic",   4, "box",    13, None,     [(5, 8, -6, None, 9), (5, 18, -6, None, 9)], ("COMPLETE_IN", 40), [("Spikes", 24, -14), ("SawBlade", -25, -8, 12, 3)]),
    ("Classic",   5, "box",    16, "Baton",  [(5, 8, -6), (5, 18, -6)], ("COMPLETE_IN", 40), [("SawBlade", -25, -8, 12, 3)]),
    ("Classic",   6, "box",    16, "Stick",  [(5, 8, -6), (5, 18, -6)], ("COMPLETE_IN", 30), [("Weapon", "Baton", 0, -12), ("SawBlade", -25, -8, 12, 3)]),
    ("Classic",   7, "hall",   34, None,     [(6, 8, -6, "Stick"), (6, 18, -6), (6, 26, 4)], ("HEALTH_LEFT", 40), [("Ledge", 26, 0, 10), ("Weapon", "Dagger", -20, -12), ("SawBlade", -30, -11, 12, 3)]),
    ("Classic",   8, "box",    34, None,     [(6, 4, -6, "Dagger"), (6, 12, -6), (6, 20, -6, "Baton"), (6, 24, 4)], ("HEALTH_LEFT", 40), [("Ledge", 25, 0, 6), ("Weapon", "Axe", -20, -12), ("SawBlade", -28, -8, 12, 3)]),
    ("Classic",   9, "hall",   22, "Baton",  [(6, 4, -6, "Sword"), (6, 12, -6), (6, 20, -6, "Dagger")], ("HEALTH_LEFT", 30), [("SawBlade", -8, 8, 14, 6), ("Weapon", "Sword", -22, -12), ("SawBlade", -30, -9, 12, 4)]),
    ("Classic",  10, "hall",   14, None,     [(3, 4, -6), (3, 14, -6), (3, 24, -6)], ("HEALTH_LEFT", 50), [("SawBlade", -30, -9, 12, 4)]),
    ("Classic",  11, "hall",   23, "Sword",  [(7, 6, -6, "Baton"), (7, 16, -6), (7, 26, -6, "Stick")], ("COMPLETE_IN", 45), [("SawBlade", 0, 8, 12, 6), ("SawBlade", -33, -9, 8, 3)]),
    ("Classic",  12, "hall",   26, "Sword",  [(7, 4, -6, "Axe"), (7, 12, -6), (7, 20, -6, "Baton")], ("COMPLETE_IN", 55), [("Spikes", 16, -14), ("SawBlade", -30, -9, 12, 3)]),
    ("Classic",  13, "hall",   30, "Sword",  [(6, 2, -6, "Axe"), (6, 10, -6, "Sword"), (6, 18, -6, "Baton"), (6, 24, -6, "Dagger")], ("HEALTH_LEFT", 30), [("SawBlade", 0, 8, 16, 5), ("Ledge", 29.5, 0, 7), ("SawBlade", -33, -11.5, 8, 3)]),
    ("Classic",  14, "hall",   34, None,     [(7, 4, -6), (7, 12, -6, "Stick"), (7, 20, -6), (7, 28, -6)], ("HEALTH_LEFT", 30), [("Weapon", "Sword", -22, -12), ("SawBlade", -30, -9, 12, 3)]),
    ("Classic",  15, "hall",   10, "Axe",    [(8, 6, -6, "Stick"), (8, 14, -6, "Baton"), (8, 22, -6), (8, 28, 4)], ("COMPLETE_IN", 50), [("Spikes", 0, -14), ("Ledge", 28.5, 0, 9), ("SawBlade", -30, -9, 12, 3)]),

    ("Blades",    1, "dojo",    8, "Axe",    [(6, 6, -6, "Dagger"), (6, 16, -6, "Stick")], ("HEALTH_LEFT", 40), [("Spikes", 0, -14), ("SawBlade", -25, -10.5, 12, 3)]),
    ("Blades",    2, "dojo",    9, "Axe",    [(7, 6, -6, "Dagger"), (7, 16, -6, "Stick")], ("HEALTH_LEFT", 40), [("Spikes", 0, -14), ("SawBlade", -25, -8, 12, 3)]),
    ("Blades",    3, "dojo",   17, "Axe",    [(8, 6, -6, "Dagger"), (8, 16, -6, "Stick"), (8, 24, -6, "Baton")], ("COMPLETE_IN", 45), [("Spikes", 0, -14), ("SawBlade", -25, -8, 12, 3)]),
    ("Blades",    4, "dojo",   39, "Axe",    [(7, 4, -6, "Sword"), (7, 14, -6, "Axe"), (7, 22, -6)], ("HEALTH_LEFT", 30), [("SawBlade", -6, 8, 12, 6), ("SawBlade", -26, -8, 12, 4)]),
    ("Blades",    5, "dojo",   25, "Sword",  [(7, 4, -6, "Dagger"), (7, 14, -6, "Axe"), (7, 22, -6, "Stick")], ("COMPLETE_IN", 45), [("SawBlade", -6, 8, 12, 6), ("SawBlade", -26, -8, 12, 4)]),
    ("Blades",    6, "temple",  29, "Nunchaku", [(6, 6, -6, "Sword"), (6, 16, -6, "Stick"), (6, 26, 4)], ("HEALTH_LEFT", 40), [("Ledge", 24, 0, 10), ("SawBlade", -34, -10, 8, 3)]),
    ("Blades",    7, "temple",  31, "Sword",  [(7, 2, -6, "Axe"), (7, 10, -6, "Sword"), (7, 18, -6, "Dagger"), (7, 24, -6, "Nunchaku")], ("HEALTH_LEFT", 30), [("SawBlade", 0, 8, 18, 5), ("Ledge", 30, 0, 8), ("SawBlade", -31, -10, 12, 4)]),
    ("Blades",    8, "temple",  28, "Sword",  [(6, 4, -6, "Baton"), (6, 14, -6, "Dagger"), (6, 24, -6)], ("COMPLETE_IN", 40), [("SawBlade", -34, -10, 12, 3)]),
    ("Blades",    9, "temple",  21, "Sword",  [(7, 4, -6, "Axe"), (7, 12, -6, "Saw"), (7, 26, 4, "Nunchaku")], ("COMPLETE_IN", 50), [("Ledge", 19, 0, 6), ("SawBlade", -33, -9, 16, 5)]),
    ("Blades",   10, "temple",  30, "Sword",  [(9, 2, -6, "Axe"), (9, 10, -6, "Sword"), (9, 18, -6, "Dagger"), (9, 26, -6, "Dagger")], ("HEALTH_LEFT", 30), [("SawBlade", -10, 8, 16, 5), ("Spikes", 20, -15), ("SawBlade", -31, -10, 12, 4)]),
    ("Blades",   11, "temple",  25, "Sword",  [(7, 4, -6, "Dagger"), (7, 12, -6, "Baton"), (7, 20, -6, "Sword"), (7, 28, -6)], ("HEALTH_LEFT", 30), [("Spikes", -18, -15), ("Spikes", 18, -15), ("SawBlade", -31, -10, 12, 3)]),
    ("Blades",   12, "temple",  10, "Axe",    [(8, 4, -6, "Dagger"), (8, 12, -6, "Sword"), (8, 20, -6, "Axe"), (8, 28, -6, "Nunchaku")], ("COMPLETE_IN", 55), [("Spikes", 0, -15), ("SawBlade", -34, -10, 12, 3)]),

    ("Gunfight",  1, "yard",    8, "Pistol", [(12, 12, -6)], ("HEALTH_LEFT", 40), [("SawBlade", -26, -8, 12, 3)]),
    ("Gunfight",  2, "yard",   12, "Pistol", [(6, 8, -6, "Pistol", 9), (6, 18, -6, None, 9)], ("HEALTH_LEFT", 40), [("Ledge", 0, 0, 10), ("SawBlade", -27, -10, 12, 4)]),
    ("Gunfight",  3, "yard",   13, "Pistol", [(5, 8, -6), (5, 18, -6, "Stick")], ("COMPLETE_IN", 30), [("SawBlade", -27, -8, 12, 4)]),
    ("Gunfight",  4, "depot",  30, "Pistol", [(6, 4, -6, "MAC10"), (6, 12, -6, "Sword"), (6, 20, -6, "Pistol"), (6, 28, 4)], ("HEALTH_LEFT", 30), [("Ledge", 27, 0, 10), ("Weapon", "Axe", -24, -14), ("SawBlade", -35, -10, 8, 3)]),
    ("Gunfight",  5, "depot",  44, "MAC10",  [(6, 2, -6, "MAC10"), (6, 10, -6, "Axe"), (6, 18, -6, "Pistol"), (6, 26, -6, "MAC10")], ("HEALTH_LEFT", 30), [("SawBlade", -32, -10, 12, 3)]),
    ("Gunfight",  6, "yard",   13, "MAC10",  [(7, 4, -6, "Pistol"), (7, 14, -6, "Axe"), (7, 24, -6, "MAC10")], ("COMPLETE_IN", 45), [("Spikes", 0, -14), ("SawBlade", -26, -8, 12, 3)]),
    ("Gunfight",  7, "depot",  26, "MAC10",  [(8, 4, -6, "Pistol"), (8, 14, -6, "Sword"), (8, 30, 4, "Pistol")], ("COMPLETE_IN", 55), [("SawBlade", -8, 8, 14, 6), ("Ledge", 28, 0, 8), ("SawBlade", -35, -10, 8, 3)]),
    ("Gunfight",  8, "depot",  30, "MAC10",  [(6, 6, -6, "Pistol"), (6, 16, -6, "Baton"), (6, 26, -6)], ("COMPLETE_IN", 40), [("SawBlade", -32, -10, 12, 4)]),
    ("Gunfight",  9, "depot",  21, "Pistol", [(6, 6, -6, "Pistol"), (6, 16, -6, "Sword"), (6, 26, 4, "Pistol")], ("HEALTH_LEFT", 30), [("Ledge", 24, 0, 10), ("Weapon", "MAC10", -22, -14), ("SawBlade", -35, -10, 8, 3)]),
    ("Gunfight", 10, "depot",  34, "MAC10",  [(7, 2, -6, "MAC10"), (7, 10, -6, "Sword"), (7, 18, -6, "MAC10"), (7, 24, -6, "Pistol")], ("HEALTH_LEFT", 30), [("SawBlade", 0, 8, 18, 5), ("Ledge", 30, 0, 8), ("SawBlade", -35, -10, 8, 3)]),
]

# Seconds of fight a blade waits at its start before it travels: nothing kills in the opening.
BLADE_REST = 3.5

MODE_NAMES = {"Classic": "Classic", "Blades": "Blade Arena", "Gunfight": "Gunfight"}
GUNS = {"Pistol", "MAC10"}

# Each arena's backdrop, drawn behind the fight in tints of its background: (x, y, width, height,
# colour) in metres; the ground under the floor fills the view when the camera looks low.
BACKDROPS = {
    "gym": {"ground": "#3F4650FF", "shapes": [(-18, 3, 10, 8, "#D5DDE5FF"), (0, 3, 10, 8, "#D5DDE5FF"),
                                                (18, 3, 10, 8, "#D5DDE5FF"), (0, -9.5, 80, 0.4, "#C9D2DBFF")]},
    "dojo": {"ground": "#4A2A27FF", "shapes": [(0, 6, 80, 1.2, "#E9C9B3FF"), (-20, -2, 1.6, 20, "#E4C0A8FF"),
                                                 (-7, -2, 1.6, 20, "#E4C0A8FF"), (7, -2, 1.6, 20, "#E4C0A8FF"),
                                                 (20, -2, 1.6, 20, "#E4C0A8FF"), (0, 9, 14, 4, "#E9C9B3FF")]},
    "yard": {"ground": "#5C4F39FF", "shapes": [(-22, -9, 5, 5, "#E3D6B8FF"), (-17, -9.5, 4, 4, "#DCCDAAFF"),
                                                 (16, -9, 5, 5, "#E3D6B8FF"), (21.5, -8.5, 6, 6, "#DCCDAAFF"),
                                                 (0, 5, 80, 0.5, "#E0D3B5FF"), (-4, 7.5, 0.5, 5, "#E0D3B5FF"),
                                                 (4, 7.5, 0.5, 5, "#E0D3B5FF")]},
}
# Second looks, in the same tints: a gym after dark, a dojo garden, a harbour at dusk; the lab is the
# sandbox's. A shape with a sixth item is drawn with that sprite (a disc for moons and lamps).
DISC = "sprites/ui/circle"
BACKDROPS.update({
    "night": {"ground": "#2E3446FF", "sky": "#5A6690FF", "shapes": [
        (-18, 3, 10, 8, "#6F7BA6FF"), (0, 3, 10, 8, "#6F7BA6FF"), (18, 3, 10, 8, "#6F7BA6FF"),
        (-18, 3, 8.6, 6.6, "#F3E2A0FF"), (18, 3, 8.6, 6.6, "#F3E2A0FF"), (0, -9.5, 80, 0.4, "#7380AAFF"),
        (24, 10, 3, 3, "#F7F1D0FF", DISC)]},
    "garden": {"ground": "#3E4A2CFF", "sky": "#E4EFD8FF", "shapes": [
        (-22, -3, 9, 16, "#C7DDB0FF", DISC), (-12, -5, 6, 10, "#B9D39EFF", DISC), (14, -4, 8, 13, "#C7DDB0FF", DISC),
        (23, -6, 5, 8, "#B9D39EFF", DISC), (0, 8, 80, 0.9, "#D2C3A3FF"), (-6, 0, 0.9, 16, "#D2C3A3FF"),
        (6, 0, 0.9, 16, "#D2C3A3FF"), (0, 9.5, 18, 2.5, "#E86F5AFF")]},
    "harbour": {"ground": "#2E3D4AFF", "sky": "#F6D9B8FF", "shapes": [
        (0, -6, 80, 6, "#8FB3C4FF"), (-20, 1, 9, 4, "#7C8B93FF"), (-20, 4, 1, 6, "#7C8B93FF"),
        (12, 2, 14, 2, "#A35D4AFF"), (12, 6, 0.8, 8, "#A35D4AFF"), (22, 6, 6, 6, "#F2A86BFF", DISC),
        (0, 11, 80, 0.5, "#E9C7A2FF")]},
    "lab": {"ground": "#2B3140FF", "sky": "#DCE4EEFF", "shapes": [
        (-20, 0, 0.3, 30, "#C9D3E0FF"), (-10, 0, 0.3, 30, "#C9D3E0FF"), (0, 0, 0.3, 30, "#C9D3E0FF"),
        (10, 0, 0.3, 30, "#C9D3E0FF"), (20, 0, 0.3, 30, "#C9D3E0FF"), (0, -5, 80, 0.3, "#C9D3E0FF"),
        (0, 5, 80, 0.3, "#C9D3E0FF"), (-16, 8, 6, 3, "#F28C28FF"), (16, 8, 6, 3, "#3D8BFFFF")]},
})
ARENA_BACKDROP = {"box": "gym", "hall": "gym", "dojo": "dojo", "temple": "dojo", "yard": "yard", "depot": "yard"}
# Levels drawn in their mode's second look (the arena, its size and walls stay the row's): a mode
# alternates between its two looks every few levels.
SECOND_LOOK = {("Classic", n): "night" for n in (4, 5, 9, 10, 14, 15)}
SECOND_LOOK.update({("Blades", n): "garden" for n in (4, 5, 9, 10)})
SECOND_LOOK.update({("Gunfight", n): "harbour" for n in (4, 5, 8, 9)})


def backdrop(arena_key, w, h, look=None):
    b = BACKDROPS[look or ARENA_BACKDROP[arena_key]]
    def shape(name, x, y, sw, sh, color, order, sprite=None):
        # The slab sprite is 60 x 2; a disc is 1 x 1.
        sx, sy = (sw, sh) if sprite else (sw / 60, sh / 2)
        return {"name": name, "transform": {"position": [x, y], "scale": [sx, sy]},
                "components": [{"type": "SpriteRenderer", "fields": {
                    "sprite": sprite or "sprites/arena/arena_slab", "color": color, "sortingOrder": order}}]}
    children = [shape("Ground", 0, -h - 13, 2 * w + 40, 24, b["ground"], -9)]
    for i, (x, y, sw, sh, color, *sprite) in enumerate(b["shapes"], 1):
        children.append(shape("Shape%d" % i, x * w / 30, y * h / 14, sw * (w / 30 if sw > 20 else 1), sh, color, -10,
                              *sprite))
    return {"name": "Backdrop", "children": children}
# How far a standing fighter's legs reach either side of its position (metres).
BODY_HALF_WIDTH = 1.5
# A weapon's grip sits on the fighter's fist at this offset from the fighter's position.
GRIP = (2.75, -2.6)


def slab(name, x, y, w, h, angle, color):
    # Every slab stops bullets through a slightly larger trigger tagged "platform".
    return {"name": name, "tag": "platform", "transform": {"position": [x, y], "angle": angle},
            "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}},
                           {"type": "BoxCollider2D", "fields": {"size": [w, h]}}],
            "children": [{"name": "Sprite", "transform": {"scale": [w / 60, h / 2]}, "components": [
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
    look = SECOND_LOOK.get((mode, n))
    sky = BACKDROPS[look]["sky"] if look else a["sky"]
    kind, value = mission_c
    mission_fields = {"missC": kind}
    mission_fields["rate_health_left" if kind == "HEALTH_LEFT" else "completeInSeconds"] = value
    objects = [
        # The camera, slow motion, zoom, effects and floating texts of every battle; the revive
        # handler sits on the camera.
        {"prefab": "BattleCamera", "overrides": {"Main Camera": {
            "fields": {"Camera": {"backgroundColor": sky}},
            "components": [{"type": "Resur"}]}}},
        backdrop(arena_key, w, h, look),
        slab("Floor", 0, -h, 2 * w + 2, 2, 0, a["wall"]),
        slab("Ceiling", 0, h, 2 * w + 2, 2, 0, a["wall"]),
        slab("WallLeft", -w, 0, 2 * h + 2, 2, 90, a["wall"]),
        slab("WallRight", w, 0, 2 * h + 2, 2, 90, a["wall"]),
        {"name": "EnemiesManager", "components": [{"type": "EnemiesManager"}]},
        {"prefab": "ui/BattleUI", "name": "GUI_", "overrides": {
            "": {"fields": {"MissionManager": mission_fields}},
            "panelMission/Card/txtLevel": {"fields": {"Text": {"text": "%s  ·  LEVEL %d" % (MODE_NAMES[mode].upper(), n)}}}}},
        # The music player with the sound settings, and the sound effects (kept from the menu).
        {"prefab": "Audio"},
        {"prefab": "SoundManager"},
    ]
    # Where the ledges are (left and right edge): a fighter set on the floor across one would
    # start with the ledge through its body, torso above and legs below, and never get free.
    ledges = [(min(e[1], w - 1 - e[3] / 2) - e[3] / 2, min(e[1], w - 1 - e[3] / 2) + e[3] / 2)
              for e in extras if e[0] == "Ledge"]
    def across_ledge(x):
        return any(left - BODY_HALF_WIDTH < x < right + BODY_HALF_WIDTH for left, right in ledges)
    px = -w + 10
    if across_ledge(px):
        raise SystemExit("%s %d: a ledge across the player's start (x %g)" % (mode, n, px))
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
        if y <= 0 and across_ledge(x):
            raise SystemExit("%s %d: a ledge across enemy %d's start on the floor (x %g): move the ledge"
                             % (mode, n, i, x))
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
                            "overrides": {"": {"fields": {"BladeMotion": {
                                "travel": [travel, 0], "travelPeriod": period, "restAfterGo": BLADE_REST}}}}})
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
    # The levels go where the first level stood (at the end the first time), so the scenes after
    # them keep their place in the list.
    is_level = [bool(re.fullmatch(r"[A-Za-z]+_\d+", s)) for s in scenes]
    at = is_level.index(True) if any(is_level) else len(scenes)
    kept = [s for s, level in zip(scenes, is_level) if not level]
    listed = kept[:at] + names + kept[at:]
    comments = "".join(line + "\n" for line in raw.splitlines() if line.lstrip().startswith("//"))
    with open(BUILD, "w", encoding="utf-8") as f:
        f.write(comments + json.dumps({"scenes": listed}) + "\n")
    print("wrote %d level scenes; build list: %s" % (len(names), ", ".join(listed)))


if __name__ == "__main__":
    main()
