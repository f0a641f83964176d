#!/usr/bin/env python3
"""Writes the fighter prefab and its variants into assets/resources/.

The stick figure is data: a table of limbs (name, centre, angle, size, joint to its neighbour,
role), turned into one prefab, and variants (player, enemy, second player, endless enemy,
boxer) that override it. Tune the table here and run the script again:

    python3 tools/make_fighter_prefab.py
"""
import json
import math
import os

import looks  # beside this script

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")

# The root sits at the neck; the centre point is 2.71 below it, the marker 2.6 above.
HEAD_R = 0.6
NECK = (0.3, 0.6)
TORSO_TOP = (0.5, 1.4)
TORSO_BOT = (0.5, 1.5)
ARM_LEN, ARM_W = 1.7, 0.3
LEG_LEN, LEG_W = 1.94, 0.32
SHOULDER = (0.4, -0.25)
HIP = (0.2, -2.95)
ARM_SPREAD = 45.0   # degrees from straight down
LEG_SPREAD = 20.0

# The limb layer of the base prefab; each variant names its own.
BASE_LAYER = "EnemyLimb"

# Movement values, tuned for limbs near 1 kg (see MovementScript): at 12 m/s per axis a fighter
# covers the 34 m to the far enemy of the test arena in under 3 s; faster runs stretch the joints
# more whenever the main body is driven into the floor or a wall.
MOVE = {"moveSpeed": 12.0, "power": 160.0, "timeLockControl": 0.45, "gravity": 1.0}
LIMB_MASS = 1.0

# How close (centre point to the player's follow point) an enemy comes before it backs off.
# Inside it the enemy's limbs reach the player's trigger area and swing; backing off at once
# makes the enemy lunge in and out rather than lock legs with the player.
ENEMY_RANGE = 4.0


def along(start, spread_deg, side, distance):
    """A point `distance` down a limb leaving `start` at `spread_deg` from vertical."""
    a = math.radians(spread_deg)
    return (start[0] + side * math.sin(a) * distance, start[1] - math.cos(a) * distance)


def local(point, centre, angle_deg):
    """`point` (fighter space) in the local space of a limb at `centre` turned by `angle_deg`."""
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    a = math.radians(-angle_deg)
    return [round(dx * math.cos(a) - dy * math.sin(a), 4), round(dx * math.sin(a) + dy * math.cos(a), 4)]


def r(v):
    return [round(v[0], 4), round(v[1], 4)]


def limbs():
    """(id, name, centre, angle, size, joint target id, joint point, frequency, role)."""
    out = []
    head_c = (0.0, 1.15)
    neck_c = (0.0, 0.25)
    top_c = (0.0, -0.75)
    bot_c = (0.0, -2.2)
    out.append(dict(id="head", name="HeadPlayer", c=head_c, a=0, size=None, joint=("neck", (0, 0.55), 12),
                    role=dict(nameTag="HEAD"), sprite="sprites/fighter/stick_head"))
    out.append(dict(id="neck", name="1Quad_Nect ", c=neck_c, a=0, size=NECK, joint=("root", (0, 0), 18),
                    role=dict(nameTag="BODY"), sprite="sprites/fighter/stick_neck"))
    out.append(dict(id="top", name="2Quad_NECT (2)_1_top", c=top_c, a=0, size=TORSO_TOP,
                    joint=("root", (0, -0.05), 9), role=dict(nameTag="BODY"), sprite="sprites/fighter/stick_torso"))
    out.append(dict(id="bot", name="1Quad_Nect (1)_2_bot", c=bot_c, a=0, size=TORSO_BOT,
                    joint=("top", (0, -1.45), 9), role=dict(nameTag="BODY"), sprite="sprites/fighter/stick_torso"))
    for side, sname, upper, lower in ((-1, "Left", "2Quad_Hand_Left", "2Quad_Hand_Left (1)"),
                                      (1, "Right", "2Quad_Hand_Right", "2Quad_Hand_Right(1)")):
        shoulder = (side * SHOULDER[0], SHOULDER[1])
        elbow = along(shoulder, ARM_SPREAD, side, ARM_LEN)
        ang = side * ARM_SPREAD
        out.append(dict(id="arm" + sname, name=upper, c=along(shoulder, ARM_SPREAD, side, ARM_LEN / 2), a=ang,
                        size=(ARM_W, ARM_LEN), joint=("top", shoulder, 4),
                        role=dict(nameTag="ARM", isLeg=True, LegLess="fore" + sname), sprite="sprites/fighter/stick_arm"))
        out.append(dict(id="fore" + sname, name=lower, c=along(elbow, ARM_SPREAD, side, ARM_LEN / 2), a=ang,
                        size=(ARM_W, ARM_LEN), joint=("arm" + sname, elbow, 9),
                        role=dict(nameTagAttack="Attack", isLeg=True, directionLate=[side * 1.0, -1.0]),
                        attack="PUNCH", sprite="sprites/fighter/stick_arm",
                        point=along(elbow, ARM_SPREAD, side, ARM_LEN),
                        grip=(along(elbow, ARM_SPREAD, side, ARM_LEN - 0.1), side < 0)))
    for side, sname, upper, lower in ((-1, "Left", "3Quad_Leg_Left", "3Quad_Leg_Left (1)"),
                                      (1, "Right", "3Quad_Leg_Right", "3Quad_Leg_Right (1)")):
        hip = (side * HIP[0], HIP[1])
        knee = along(hip, LEG_SPREAD, side, LEG_LEN)
        ang = side * LEG_SPREAD
        out.append(dict(id="thigh" + sname, name=upper, c=along(hip, LEG_SPREAD, side, LEG_LEN / 2), a=ang,
                        size=(LEG_W, LEG_LEN), joint=("bot", hip, 8),
                        role=dict(nameTag="腿部", isLeg=True, LegLess="shin" + sname,
                                  directionLate=[side * 1.0, -1.0]),
                        sprite="sprites/fighter/stick_leg", point=knee))
        out.append(dict(id="shin" + sname, name=lower, c=along(knee, LEG_SPREAD, side, LEG_LEN / 2), a=ang,
                        size=(LEG_W, LEG_LEN), joint=("thigh" + sname, knee, 6),
                        role=dict(nameTagAttack="Attack"), attack="KICK", sprite="sprites/fighter/stick_leg",
                        point=along(knee, LEG_SPREAD, side, LEG_LEN)))
    return out


def sprite_child(name, sprite, order=0, pos=(0, 0), tag=None):
    o = {"name": name, "transform": {"position": list(pos)},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite, "sortingOrder": order}}]}
    if tag:
        o["tag"] = tag
    return o


def limb_object(l):
    comps = [{"type": "Rigidbody2D", "fields": {"mass": LIMB_MASS, "angularDrag": 0.5}}]
    children = [sprite_child("Sprite", l["sprite"])]
    if l["size"]:
        comps.append({"type": "BoxCollider2D", "fields": {"size": list(l["size"])}})
    target, point, freq = l["joint"]
    comps.append({"type": "FixedJoint2D", "fields": {
        "connectedBody": {"ref": target}, "anchor": local(point, l["c"], l["a"]),
        "autoConfigureConnectedAnchor": True, "frequency": freq, "dampingRatio": 1.0}})
    role = dict(l["role"])
    fields = {k: v for k, v in role.items() if k != "LegLess"}
    if "LegLess" in role:
        fields["LegLess"] = {"ref": role["LegLess"]}
    comps.append({"type": "SwapColorOnHit", "fields": fields})
    if "attack" in l:
        comps.append({"type": "TypeAttack", "fields": {"typeAttack": l["attack"]}})
    if "point" in l:
        children.append({"name": "PointForce", "transform": {"position": local(l["point"], l["c"], l["a"])}})
    if "grip" in l:
        # The hand: a weapon it touches is welded at the grip point, near the fist. The limb
        # code finds the pickup on limbs marked isLeg, so the forearm carries that mark.
        grip, left = l["grip"]
        children.append({"id": "grip" + l["id"], "name": "PointWeapon",
                         "transform": {"position": local(grip, l["c"], l["a"])}})
        comps.append({"type": "PickUpWeapon", "fields": {"pointWeapon": {"ref": "grip" + l["id"]}, "isLeft": left}})
    if l["id"] == "head":
        # The head's collider sits on a child tagged "头部": head-on-head blows and spikes on the
        # head look for that tag, while the limb itself carries its role tag. The limb code puts
        # only the limb itself on the fighter's layer, so the child is given it here (and by
        # each variant) like every other shape of the fighter.
        children.append({"name": "HeadShape", "tag": "头部", "layer": BASE_LAYER, "components": [
            {"type": "CircleCollider2D", "fields": {"radius": HEAD_R}}]})
        children.append(sprite_child("Eye", "sprites/fighter/stick_eye", order=2, pos=(0.22, 0.12), tag="BLOCKCOLOR"))
    if l["id"] == "top":
        # Each side's areas on a layer of their own: only the other side has any use for them.
        children.append({"id": "slowTrigger", "name": "SlowTrigger", "tag": "SLOWTRIGGER", "layer": TRIGGER_LAYER["SLOWTRIGGER"],
                         "components": [{"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": 4.5}}]})
        fields["goTrigger"] = {"ref": "slowTrigger"}
    if l["id"] in ("top", "bot"):
        # Tinted by HealthScript as damage grows; BLOCKCOLOR keeps the limb's flash off it.
        children.append(dict(sprite_child("DamageOverlay", "sprites/fighter/stick_torso", order=3, tag="BLOCKCOLOR"),
                             id="overlay" + l["id"]))
    return {"id": l["id"], "name": l["name"], "transform": {"position": r(l["c"]), "angle": l["a"]},
            "components": comps, "children": children}


def base_prefab():
    ls = limbs()
    root = {
        "id": "root", "name": "Fighter", "tag": "Enemy",
        "components": [
            {"type": "Rigidbody2D", "fields": {"mass": LIMB_MASS, "overrideInertia": True, "inertia": 0.31}},
            {"type": "SetupScript", "fields": {
                "colorNormal": "#25262BFF", "colorHit": "#FF3B30FF", "coloHitA": "#FFFFFFFF",
                "nameLayer_body": "Enemy", "timedelay": 0.1, "fix_nameOfLayer": BASE_LAYER,
                "autoAttack": True, "ratioAttack": 100}},
            {"type": "HealthScript", "fields": {"health": 6, "SPR_S_C": [
                {"ref": "overlaytop", "component": "SpriteRenderer"},
                {"ref": "overlaybot", "component": "SpriteRenderer"}]}},
            {"type": "MovementScript", "fields": dict(MOVE, rigi2d={"ref": "root"})},
        ],
        "children": [limb_object(l) for l in ls],
    }
    return {"root": root}


def centre_point(name):
    return {"name": name, "transform": {"position": [0, -2.71]}, "components": [{"type": "AutoCheckOut"}]}


# The layer of a side's trigger areas, by the areas' tag.
TRIGGER_LAYER = {"SLOWTRIGGER": "TriggerEnemy", "SLOW_PLAYER": "TriggerPlayer"}


def variant(base, tag, side, layer, colour, steering, centre, trigger_tag, health, extra=None):
    overrides = {
        "": {"fields": {"SetupScript": {"nameLayer_body": side, "fix_nameOfLayer": layer, "colorNormal": colour},
                        "HealthScript": {"health": health}},
             "components": steering, "children": [centre_point(centre)]},
        "2Quad_NECT (2)_1_top/SlowTrigger": {"tag": trigger_tag, "layer": TRIGGER_LAYER[trigger_tag]},
        "HeadPlayer/HeadShape": {"layer": layer},
    }
    for path, o in (extra or {}).items():
        overrides.setdefault(path, {}).update(o)
    return {"root": {"prefab": base, "tag": tag, "overrides": overrides}}


ENEMY_AI = [{"type": "EnemyMovement", "fields": {"movement": {"path": ""}, "rangeAttack": ENEMY_RANGE}}]


# The limbs the wardrobe's accessories sit on, by the table's limb id.
LOOK_LIMBS = {"head": "HeadPlayer", "top": "2Quad_NECT (2)_1_top"}


def wardrobe(colour):
    """The player's fighter's look: its FighterLook and the accessories, hidden until worn."""
    extra, refs = {}, []
    for name, limb, _, parts in looks.ACCESSORIES:
        obj_name = "Look" + name.replace(" ", "")
        kids = [sprite_child(part, looks.part_sprite(name, part), order, pos, "BLOCKCOLOR")
                for part, _, pos, order in parts]
        extra.setdefault(LOOK_LIMBS[limb], {}).setdefault("children", []).append(
            {"name": obj_name, "active": False, "children": kids})
        refs.append({"path": LOOK_LIMBS[limb] + "/" + obj_name})
    assert looks.COLOURS[0][1] == colour, "the free colour set is the prefab's own"
    look = {"type": "FighterLook", "fields": {"colours": [c for _, c, _ in looks.COLOURS], "accessories": refs}}
    return look, extra


def main():
    looks.write_accessory_sprites()
    # The player usually faces several enemies at once: twice their health, and more.
    header = "// Written by tools/make_fighter_prefab.py: change the table there and run it again.\n"
    # The player's fighter wears the wardrobe's look in every mode (the boxer builds on it).
    look, look_parts = wardrobe("#1E6BFFFF")
    files = {
        "Fighter": base_prefab(),
        "FighterPlayer": variant("Fighter", "Player", "Player", "Player1", "#1E6BFFFF",
                                 [{"type": "PlayerMovement", "fields": {"movement": {"path": ""}}}, look],
                                 "FollowPoint", "SLOW_PLAYER", 20, look_parts),
        "FighterEnemy": variant("Fighter", "Enemy", "Enemy", "EnemyLimb", "#25262BFF",
                                ENEMY_AI, "CenterPoint", "SLOWTRIGGER", 6),
        "FighterPlayer2": variant("Fighter", "Enemy", "Enemy", "Player2Limb", "#E8452CFF",
                                  [{"type": "PlayerNumberTwoMovement", "fields": {"movement": {"path": ""}}}],
                                  "CenterPoint", "SLOWTRIGGER", 10),
        "FighterEndless": variant("Fighter", "Enemy", "Enemy", "EnemyLimb", "#3A3B42FF",
                                  ENEMY_AI, "CenterPoint", "SLOWTRIGGER", 4),
    }
    # An endless enemy's death asks the endless spawner for the next one.
    files["FighterEndless"]["root"]["overrides"][""]["fields"]["HealthScript"]["endlessMode"] = True
    # Boxers punch with gloves: the attack word, and a glove drawn over the end of each forearm.
    glove = sprite_child("Glove", "sprites/fighter/stick_glove", order=2, pos=(0, -ARM_LEN / 2), tag="BLOCKCOLOR")
    boxer_hands = {p: {"fields": {"TypeAttack": {"typeAttack": "GLOVES"}}, "children": [glove]}
                   for p in ("2Quad_Hand_Left (1)", "2Quad_Hand_Right(1)")}
    boxer_legs = {p: {"fields": {"SwapColorOnHit": {"modeBoxer_Fix": True}}}
                  for p in ("3Quad_Leg_Left (1)", "3Quad_Leg_Right (1)")}
    files["FighterBoxer"] = variant("FighterPlayer2", "Enemy", "Enemy", "Player2Limb", "#E8452CFF", [],
                                    "CenterPoint", "SLOWTRIGGER", 10, dict(boxer_hands, **boxer_legs))
    # The boxer variant builds on the second player, which already has its steering and centre.
    files["FighterBoxer"]["root"]["overrides"][""].pop("children")
    # The other boxer of the boxing arena: the player's fighter with gloves.
    files["FighterPlayerBoxer"] = variant("FighterPlayer", "Player", "Player", "Player1", "#1E6BFFFF", [],
                                          "FollowPoint", "SLOW_PLAYER", 10, dict(boxer_hands, **boxer_legs))
    files["FighterPlayerBoxer"]["root"]["overrides"][""].pop("children")
    for name, data in files.items():
        with open(os.path.join(ROOT, name + ".prefab.json"), "w", encoding="utf-8") as f:
            f.write(header)
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
