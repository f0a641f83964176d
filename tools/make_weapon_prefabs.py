#!/usr/bin/env python3
"""Writes the weapon, firearm and hazard prefabs and their shape sprites into assets/resources/.

A weapon's frame: the origin is the grip (where the hand welds it), +y runs along the blade.
Held, an ordinary weapon sits at -90 degrees to the forearm, so it sticks out of the fist.
Tune the tables here and run the script again:

    python3 tools/make_weapon_prefabs.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")
HEADER = "// Written by tools/make_weapon_prefabs.py: change the tables there and run it again.\n"

STEEL = "#8C9BAB"
STEEL_DARK = "#5E6B79"
EDGE = "#D5DEE8"
WOOD = "#8A5A2E"
WOOD_DARK = "#5C3A1C"
GOLD = "#C99A2E"
GUN = "#3B3F47"
GUN_DARK = "#24272D"

# Weapon bodies: masses near the limbs' 1 kg keep the weld well conditioned.
WEAPON_DRAG = {"angularDrag": 0.5, "drag": 0.1}
WELD = {"frequency": 16, "dampingRatio": 0.7, "breakForce": 3000}
# The tables below are drawn at a small size; hand weapons are scaled up by this to read well
# next to a fighter about 8 m tall (a sword a little longer than an arm).
HAND_SCALE = 1.35
SCALED_KEYS = ("size", "offset", "radius", "position", "points", "cornerRadius", "anchor")


def scaled(data, k):
    """A copy of a prefab or sprite tree with every length multiplied by k."""
    if isinstance(data, dict):
        out = {}
        for key, v in data.items():
            if key in SCALED_KEYS:
                out[key] = scaled_value(v, k)
            else:
                out[key] = scaled(v, k)
        return out
    if isinstance(data, list):
        return [scaled(v, k) for v in data]
    return data


def scaled_value(v, k):
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return round(v * k, 4)
    if isinstance(v, list):
        return [scaled_value(x, k) for x in v]
    return v


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(data, f, indent=1)
        f.write("\n")


def r(v):
    return [round(x, 4) for x in v]


SPRITES = {}


def sprite(name, data):
    SPRITES[name] = data
    return name


def box(name, w, h, colour, corner=None):
    d = {"shape": "RoundedBox" if corner else "Rectangle", "size": [w, h], "color": colour}
    if corner:
        d["cornerRadius"] = corner
    return sprite(name, d)


def capsule(name, w, h, colour):
    return sprite(name, {"shape": "Capsule", "size": [w, h], "color": colour})


def circle(name, d, colour):
    return sprite(name, {"shape": "Circle", "size": [d, d], "color": colour})


def polygon(name, points, colour):
    return sprite(name, {"shape": "Polygon", "points": [r(p) for p in points], "color": colour})


def look(name, spr, pos=(0, 0), angle=0, block=True, active=True):
    o = {"name": name, "transform": {"position": r(pos), "angle": angle},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/weapons/" + spr}}]}
    if block:
        o["tag"] = "BLOCKCOLOR"  # drawn over the plain fills, keeps its own colour
    if not active:
        o["active"] = False
    return o


def boxes(*sizes):
    """BoxCollider2D components from (width, height, centre) triples."""
    return [{"type": "BoxCollider2D", "fields": {"size": [w, h], "offset": r(c)}} for w, h, c in sizes]


def attack_area(at, radius):
    return {"name": "AttackArea", "layer": "Trigger", "transform": {"position": r(at)},
            "components": [{"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": radius}},
                           {"type": "AutoStickAttack"}]}


def weapon(name, kind, mass, colliders, looks, flags=None, extra_components=None, children=None):
    fields = {"colorNormal": "#FFFFFFFF", "colorBlock": "#FFFFFFFF"}
    fields.update(flags or {})
    comps = [{"type": "Rigidbody2D", "fields": dict(WEAPON_DRAG, mass=mass)}]
    comps += colliders
    comps.append({"type": "FixedJoint2D", "enabled": False, "fields": dict(WELD)})
    comps.append({"type": "StickWeaponScript", "fields": fields})
    comps.append({"type": "TypeAttack", "fields": {"typeAttack": kind}})
    comps += extra_components or []
    return {"id": "root", "name": name, "tag": "Weapon_Stick", "components": comps,
            "children": looks + (children or [])}


def blade_points(width, length, tip):
    w = width / 2
    return [(-w, 0), (w, 0), (w, length - tip), (0, length), (-w, length - tip)]


def sword():
    box("handle", 0.22, 0.78, WOOD_DARK, 0.08)
    box("guard", 0.86, 0.16, GOLD, 0.07)
    circle("pommel", 0.28, GOLD)
    polygon("sword_blade", blade_points(0.3, 2.8, 0.38), STEEL)
    box("sword_fuller", 0.07, 2.2, EDGE, 0.03)
    looks = [look("Blade", "sword_blade", (0, 0.53), block=False), look("Fuller", "sword_fuller", (0, 1.75)),
             look("Handle", "handle", (0, 0.05), block=False), look("Guard", "guard", (0, 0.46)),
             look("Pommel", "pommel", (0, -0.36))]
    return weapon("Sword", "SWORD", 1.0, boxes((0.3, 2.8, (0, 1.93)), (0.86, 0.16, (0, 0.46)), (0.22, 0.8, (0, 0.05))),
                  looks, children=[attack_area((0, 2.1), 1.0)])


def stick():
    capsule("stick", 0.24, 3.8, WOOD)
    box("stick_wrap", 0.27, 0.16, WOOD_DARK, 0.05)
    looks = [look("Staff", "stick", (0, 0.9), block=False), look("WrapA", "stick_wrap", (0, -0.35)),
             look("WrapB", "stick_wrap", (0, 0.35)), look("TipA", "stick_wrap", (0, 2.6)),
             look("TipB", "stick_wrap", (0, -0.8))]
    return weapon("Stick", "STICK", 0.8, boxes((0.24, 3.8, (0, 0.9))), looks,
                  children=[attack_area((0, 1.9), 1.0)])


def dagger():
    box("dagger_handle", 0.2, 0.5, WOOD_DARK, 0.07)
    box("dagger_guard", 0.5, 0.12, GOLD, 0.05)
    polygon("dagger_blade", blade_points(0.24, 1.1, 0.3), STEEL)
    box("dagger_edge", 0.05, 0.7, EDGE, 0.02)
    looks = [look("Blade", "dagger_blade", (0, 0.34), block=False), look("Edge", "dagger_edge", (0, 0.78)),
             look("Handle", "dagger_handle", (0, 0.02), block=False), look("Guard", "dagger_guard", (0, 0.3))]
    return weapon("Dagger", "DAGGER", 0.6, boxes((0.24, 1.1, (0, 0.89)), (0.5, 0.12, (0, 0.3)), (0.2, 0.5, (0, 0.02))),
                  looks, flags={"isDagger": True}, children=[attack_area((0, 0.9), 0.8)])


def baton():
    # A tonfa: the hand holds the short side handle, the long shaft lies along the forearm.
    box("baton_shaft", 0.26, 2.6, GUN, 0.12)
    box("baton_handle", 0.5, 0.2, GUN_DARK, 0.08)
    box("baton_shine", 0.06, 2.0, "#6B717C", 0.03)
    looks = [look("Shaft", "baton_shaft", (0.42, 0.5), block=False), look("Shine", "baton_shine", (0.36, 0.5)),
             look("Handle", "baton_handle", (0.2, 0), block=False)]
    return weapon("Baton", "BATON", 0.8, boxes((0.26, 2.6, (0.42, 0.5)), (0.5, 0.2, (0.2, 0))), looks,
                  flags={"isBaton": True}, children=[attack_area((0.42, 1.4), 0.9)])


def axe():
    box("axe_handle", 0.2, 3.0, WOOD, 0.08)
    polygon("axe_head", [(-0.1, -0.28), (0.35, -0.2), (0.95, -0.62), (1.05, 0), (0.95, 0.62), (0.35, 0.2), (-0.1, 0.28)],
            STEEL)
    polygon("axe_edge", [(0.86, -0.56), (1.05, 0), (0.86, 0.56), (0.94, 0)], EDGE)
    blade = {"name": "AxeCollider", "layer": "Axe", "transform": {"position": [0, 2.2]},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [1.0, 1.1], "offset": [0.5, 0]}},
                            {"type": "TypeAttack", "fields": {"typeAttack": "AXE"}}],
             "children": [look("Head", "axe_head", block=False), look("Edge", "axe_edge")]}
    looks = [look("Handle", "axe_handle", (0, 0.9), block=False)]
    return weapon("Axe", "AXE", 1.2, boxes((0.2, 3.0, (0, 0.9))), looks, children=[blade, attack_area((0, 1.8), 1.0)])


def saw():
    box("saw_handle", 0.34, 0.7, WOOD, 0.14)
    teeth = 9
    length, width = 2.3, 0.6
    pts = [(-width / 2, 0)]
    for i in range(teeth):
        y0 = i * length / teeth
        pts += [(width / 2, y0), (width / 2 + 0.16, y0 + length / teeth * 0.5)]
    pts += [(width / 2, length), (-width / 2, length - 0.25)]
    polygon("saw_blade", pts, STEEL)
    box("saw_back", 0.1, 2.0, STEEL_DARK, 0.04)
    blade = {"name": "AxeCollider", "layer": "Axe", "transform": {"position": [0, 0.36]},
             "components": [{"type": "BoxCollider2D", "fields": {"size": [0.74, length], "offset": [0.07, length / 2]}},
                            {"type": "TypeAttack", "fields": {"typeAttack": "SPIKES"}}],
             "children": [look("Blade", "saw_blade", block=False), look("Back", "saw_back", (-0.22, 1.05))]}
    looks = [look("Handle", "saw_handle", (0, 0), block=False)]
    return weapon("Saw", "SPIKES", 1.0, boxes((0.34, 0.7, (0, 0))), looks, children=[blade, attack_area((0, 1.5), 1.0)])


def nunchaku():
    capsule("nunchaku_part", 0.24, 1.5, WOOD_DARK)
    box("nunchaku_band", 0.28, 0.12, GOLD, 0.04)
    circle("nunchaku_link", 0.14, STEEL_DARK)
    chain = {"id": "chain", "name": "NunchakuChain", "tag": "Weapon_Stick", "transform": {"position": [0, 2.05]},
             "components": [{"type": "Rigidbody2D", "fields": dict(WEAPON_DRAG, mass=0.5)},
                            {"type": "BoxCollider2D", "fields": {"size": [0.24, 1.5]}},
                            {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "root"}, "anchor": [0, -0.95],
                                                                "autoConfigureConnectedAnchor": True}},
                            {"type": "StickWeaponScript", "fields": {"colorNormal": "#FFFFFFFF", "colorBlock": "#FFFFFFFF",
                                                                     "isNunchakeChil": True,
                                                                     "stickParent": {"ref": "root"}}},
                            {"type": "TypeAttack", "fields": {"typeAttack": "NUNCHAKU"}}],
             "children": [look("Part", "nunchaku_part", block=False), look("Band", "nunchaku_band", (0, -0.55)),
                          look("LinkA", "nunchaku_link", (0, -0.82)), look("LinkB", "nunchaku_link", (0, -0.95)),
                          attack_area((0, 0.2), 0.9)]}
    looks = [look("Part", "nunchaku_part", (0, 0.35), block=False), look("Band", "nunchaku_band", (0, 0.9)),
             look("LinkC", "nunchaku_link", (0, 1.18))]
    return weapon("Nunchaku", "NUNCHAKU", 0.5, boxes((0.24, 1.5, (0, 0.35))), looks,
                  flags={"isNunchake": True, "stickChil": {"ref": "chain"}}, children=[chain])


def gun(name, kind, burst):
    if burst:
        box("mac_body", 0.5, 1.05, GUN, 0.08)
        box("mac_barrel", 0.16, 0.4, GUN_DARK, 0.04)
        box("mac_grip", 0.62, 0.28, GUN_DARK, 0.1)
        box("mac_mag", 0.22, 0.5, GUN_DARK, 0.05)
        looks = [look("Body", "mac_body", (0.26, 0.42), block=False), look("Barrel", "mac_barrel", (0.26, 1.13)),
                 look("Grip", "mac_grip", (0.0, 0), block=False), look("Magazine", "mac_mag", (-0.02, 0.35))]
        cols = boxes((0.5, 1.05, (0.26, 0.42)), (0.62, 0.28, (0, 0)))
        muzzle_at, start, end = (0.26, 1.55), (0.26, 1.4), (0.26, 2.4)
    else:
        box("pistol_barrel", 0.3, 1.25, GUN, 0.08)
        box("pistol_grip", 0.64, 0.3, GUN_DARK, 0.12)
        box("pistol_sight", 0.1, 0.12, GUN_DARK)
        looks = [look("Barrel", "pistol_barrel", (0.24, 0.45), block=False), look("Sight", "pistol_sight", (0.42, 0.95)),
                 look("Grip", "pistol_grip", (0.0, 0), block=False)]
        cols = boxes((0.3, 1.25, (0.24, 0.45)), (0.64, 0.3, (0, 0)))
        muzzle_at, start, end = (0.24, 1.35), (0.24, 1.2), (0.24, 2.2)
    star = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = 0.42 if i % 2 == 0 else 0.17
        star.append((rr * math.cos(a), rr * math.sin(a) * 1.4))
    polygon("muzzle_flash", star, "#FFC53D")
    children = [dict(look("Muzzle", "muzzle_flash", muzzle_at), id="muzzle"),
                {"id": "posStart", "name": "PosStart", "transform": {"position": r(start)}},
                {"id": "posEnd", "name": "PosEnd", "transform": {"position": r(end)}},
                {"id": "posForce", "name": "PosDirectionAdForce", "transform": {"position": r(end)}},
                attack_area((0.24, 0.7), 0.8)]
    pistol = {"type": "PistolWeaponScript", "fields": {
        "MAC10": burst, "Stick": {"ref": "root"}, "sprMuzz": {"ref": "muzzle"},
        "posStart": {"ref": "posStart"}, "posEnd": {"ref": "posEnd"}, "posDirectionAdForce": {"ref": "posForce"}}}
    return weapon(name, kind, 0.9, cols, looks, extra_components=[pistol], children=children)


def bullet():
    capsule("bullet", 0.8, 0.24, "#FFA41B")
    box("bullet_trail", 2.0, 0.12, "#FFC95CA0")
    return {"name": "Bullet", "tag": "SPIKES", "layer": "Bullet",
            "components": [
                {"type": "Rigidbody2D", "fields": {"mass": 0.05, "gravityScale": 0, "angularDrag": 0}},
                {"type": "BoxCollider2D", "fields": {"size": [0.8, 0.24]}},
                {"type": "TypeAttack", "fields": {"typeAttack": "BULLET"}},
                {"type": "BulletPistol", "fields": {"moveSpeed": 32, "lifeTime": 4}}],
            "children": [look("Trail", "bullet_trail", (-1.1, 0), block=False), look("Shell", "bullet", block=False)]}


def hazard_look(name, spr, pos=(0, 0), order=1):
    return {"name": name, "transform": {"position": r(pos)},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/hazards/" + spr, "sortingOrder": order}}]}


def spikes():
    teeth, width, height = 8, 4.0, 0.8
    pts = [(-width / 2, 0)]
    for i in range(teeth):
        x0 = -width / 2 + i * width / teeth
        pts += [(x0 + width / teeth / 2, height)]
        pts += [(x0 + width / teeth, 0.02 if i < teeth - 1 else 0)]
    SPRITES_H["spike_teeth"] = {"shape": "Polygon", "points": [r(p) for p in pts], "color": STEEL}
    SPRITES_H["spike_base"] = {"shape": "RoundedBox", "size": [width + 0.3, 0.3], "cornerRadius": 0.1, "color": "#3A3F47"}
    return {"name": "Spikes", "tag": "SPIKES",
            "components": [{"type": "BoxCollider2D", "fields": {"size": [width, 0.6], "offset": [0, 0.3]}},
                           {"type": "TypeAttack", "fields": {"typeAttack": "SPIKES"}}],
            "children": [hazard_look("Teeth", "spike_teeth"), hazard_look("Base", "spike_base", (0, 0), 2)]}


def saw_blade():
    teeth, radius, depth = 20, 1.6, 0.28
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = 2 * math.pi * (i + 0.75) / teeth
        pts.append((radius * math.cos(a0), radius * math.sin(a0)))
        pts.append(((radius - depth) * math.cos(a1), (radius - depth) * math.sin(a1)))
    SPRITES_H["saw_teeth"] = {"shape": "Polygon", "points": [r(p) for p in pts], "color": "#A7B3BF"}
    SPRITES_H["saw_disc"] = {"shape": "Circle", "size": [2.4, 2.4], "color": "#6F7B88"}
    SPRITES_H["saw_slot"] = {"shape": "RoundedBox", "size": [1.9, 0.22], "cornerRadius": 0.1, "color": "#46505B"}
    SPRITES_H["saw_hub"] = {"shape": "Circle", "size": [0.6, 0.6], "color": "#2B2F36"}
    return {"name": "SawBlade", "tag": "SPIKES",
            "components": [
                {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
                {"type": "CircleCollider2D", "fields": {"radius": 1.45}},
                {"type": "TypeAttack", "fields": {"typeAttack": "SPIKES"}},
                {"type": "AudioSource", "fields": {"clip": "sounds/saw", "playOnAwake": False, "volume": 0.7}},
                {"type": "SawBladeScript", "fields": {"ads": {"path": ""}}},
                {"type": "BladeMotion", "fields": {"spinSpeed": -540}}],
            "children": [hazard_look("Teeth", "saw_teeth"), hazard_look("Disc", "saw_disc", order=2),
                         hazard_look("Slot", "saw_slot", order=3),
                         dict(hazard_look("SlotCross", "saw_slot", order=3), transform={"position": [0, 0], "angle": 90}),
                         hazard_look("Hub", "saw_hub", order=4)]}


SPRITES_H = {}


def main():
    prefabs = {
        "Weapons/Sword": sword(), "Weapons/Stick": stick(), "Weapons/Dagger": dagger(), "Weapons/Baton": baton(),
        "Weapons/Axe": axe(), "Weapons/Saw": saw(), "Weapons/Nunchaku": nunchaku(),
        "Weapons/Pistol": gun("Pistol", "PISTOL", False), "Weapons/MAC10": gun("MAC10", "MAC10", True),
        "Bullet": bullet(), "Hazards/Spikes": spikes(), "Hazards/SawBlade": saw_blade(),
    }
    # The grip flash a hand shows for 0.5 s after a pickup.
    SPRITES["grip_flash"] = {"shape": "Circle", "size": [1.1, 1.1], "color": "#FFFFFF8C"}
    prefabs["TriggerFixWeapon"] = {"name": "TriggerFixWeapon", "components": [], "children": [
        {"name": "Flash", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "sprites/weapons/grip_flash", "sortingOrder": 5}}]}]}
    for name, root in prefabs.items():
        hand_weapon = name.startswith("Weapons/")
        write(name + ".prefab.json", {"root": scaled(root, HAND_SCALE) if hand_weapon else root})
    for name, data in SPRITES.items():
        write("sprites/weapons/" + name + ".sprite.json", data if name.startswith(("bullet", "grip")) else scaled(data, HAND_SCALE))
    for name, data in SPRITES_H.items():
        write("sprites/hazards/" + name + ".sprite.json", data)


if __name__ == "__main__":
    main()
