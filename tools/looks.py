"""The wardrobe's table: colour sets and accessories, their prices, and the accessories'
drawings. Read by tools/make_fighter_prefab.py (the player's fighter wears them) and
tools/make_wardrobe.py (the shop and its preview); run those two after a change here.

Prices are counted in won levels: a campaign level pays 50 coins for each of its three missions
(150 for a clean win), and the campaign's 37 levels pay about 5,600 when every mission is met
(docs/BALANCE.md, "Wardrobe prices"). A colour set costs two to six clean wins, an accessory
three to ten, so the whole wardrobe (10,200) takes more than a campaign's missions.
"""
import json
import math
import os

SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "sprites", "looks")
LEVEL_COINS = 150  # three missions of 50 coins
NONE = -1  # the accessory tile that takes it off


def wins(n):
    return n * LEVEL_COINS


# Name, body colour, price. The first is the free default (the player's prefab colour). Every
# colour stays far from the other side's (a test checks the distance to every enemy and
# second-player prefab colour).
COLOURS = [
    ("Blue", "#1E6BFFFF", 0),
    ("Teal", "#12A89AFF", wins(2)),
    ("Green", "#2EAF4AFF", wins(2)),
    ("Sky", "#4FC3F7FF", wins(3)),
    ("Gold", "#F2C12EFF", wins(3)),
    ("Violet", "#8E44D8FF", wins(4)),
    ("Pink", "#FF66C4FF", wins(5)),
    ("Snow", "#E6ECF5FF", wins(6)),
]


def rect(w, h, color):
    return {"shape": "Rectangle", "size": [w, h], "color": color}


def rounded(w, h, r, color):
    return {"shape": "RoundedBox", "size": [w, h], "cornerRadius": r, "color": color}


def disc(w, h, color):
    return {"shape": "Circle", "size": [w, h], "color": color}


def poly(points, color):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return {"shape": "Polygon", "size": [round(max(xs) - min(xs), 4), round(max(ys) - min(ys), 4)],
            "points": [[round(x, 4), round(y, 4)] for x, y in points], "color": color}


def crown_points():
    return [(-0.5, -0.2), (0.5, -0.2), (0.5, 0.3), (0.25, 0.05), (0, 0.3), (-0.25, 0.05), (-0.5, 0.3)]


# Name, limb ("head" or "top"), price, parts: (part name, sprite, position on the limb, order).
# The head is a disc of radius 0.6 facing right (the eye is at 0.22, 0.12, order 2); the limb
# itself draws at order 0 (the head at 1).
ACCESSORIES = [
    ("Headband", "head", wins(3), [
        ("band", rect(1.24, 0.22, "#3FBF6FFF"), (0, 0.28), 3),
        ("tail", poly([(0, 0.08), (0, -0.08), (-0.5, -0.28), (-0.55, -0.1)], "#3FBF6FFF"), (-0.58, 0.26), 3)]),
    ("Shades", "head", wins(4), [
        ("lens", rounded(0.62, 0.24, 0.08, "#101216FF"), (0.26, 0.12), 3),
        ("arm", rect(0.5, 0.07, "#101216FF"), (-0.1, 0.17), 3)]),
    ("Horns", "head", wins(5), [
        ("left", poly([(-0.14, 0), (0.14, 0), (-0.12, 0.5)], "#F4EFE2FF"), (-0.3, 0.5), 0),
        ("right", poly([(-0.14, 0), (0.14, 0), (0.12, 0.5)], "#F4EFE2FF"), (0.3, 0.5), 0)]),
    ("Crown", "head", wins(6), [
        ("crown", poly(crown_points(), "#FFC935FF"), (0, 0.72), 3)]),
    ("Top hat", "head", wins(7), [
        ("crown", rect(0.78, 0.8, "#2B2F3AFF"), (0, 1.0), 3),
        ("band", rect(0.8, 0.16, "#F28C28FF"), (0, 0.7), 4),
        ("brim", rounded(1.34, 0.14, 0.06, "#2B2F3AFF"), (0, 0.58), 3)]),
    ("Halo", "head", wins(8), [
        ("ring", disc(1.1, 0.28, "#FFE680FF"), (0, 0.98), 3),
        ("hole", disc(0.8, 0.14, "#FFF8D8FF"), (0, 0.98), 4)]),
    ("Cape", "top", wins(10), [
        ("cape", poly([(-0.25, 0.62), (0.25, 0.62), (0.5, -0.8), (-0.7, -0.9)], "#C23B8EFF"), (-0.12, 0), -1)]),
]


def key(name):
    return name.lower().replace(" ", "_")


def part_sprite(acc, part):
    return "sprites/looks/%s_%s" % (key(acc), part)


def part_box(spr, pos):
    """The part's drawn rectangle (centre, size) on its limb, in world units."""
    if spr["shape"] == "Polygon":
        xs, ys = [p[0] for p in spr["points"]], [p[1] for p in spr["points"]]
        return ((pos[0] + (max(xs) + min(xs)) / 2, pos[1] + (max(ys) + min(ys)) / 2),
                (max(xs) - min(xs), max(ys) - min(ys)))
    return (tuple(pos), tuple(spr["size"]))


def stadium(length, width, angle_deg, steps=6):
    """A capsule of `length` along a limb turned by `angle_deg`, as polygon corners."""
    r = width / 2
    half = max(length / 2 - r, 0)
    pts = []
    for end, base in ((1, 0), (-1, math.pi)):
        for i in range(steps + 1):
            a = base + math.pi * i / steps
            pts.append((r * math.cos(a), end * half + r * math.sin(a)))
    a = math.radians(angle_deg)
    return [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in pts]


def write_sprite(name, data, note):
    os.makedirs(SPRITES, exist_ok=True)
    with open(os.path.join(SPRITES, name + ".sprite.json"), "w", encoding="utf-8") as f:
        f.write("// %s\n// Written from tools/looks.py: edit the table there, not this file.\n" % note)
        json.dump(data, f)
        f.write("\n")


def write_accessory_sprites():
    for acc, _, _, parts in ACCESSORIES:
        for part, spr, _, _ in parts:
            write_sprite("%s_%s" % (key(acc), part), spr, "The %s accessory: its %s." % (acc.lower(), part))
