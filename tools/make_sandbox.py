#!/usr/bin/env python3
"""Writes the sandbox (assets/scenes/Sandbox.scene.json, "SANDBOX" on the title): an open arena
with the lab backdrop, no match and no enemies, and a tool bar that drops fighters of either
side, each weapon, spikes and saw blades (copies of the battles' own prefabs), removes them, slows
or pauses time and clears the arena; the mouse or a finger drags limbs about. Lists the scene in
assets/settings/build.json after the scenes already there (so the soak visits it). Run again
after a change:

    python3 tools/make_sandbox.py
"""
import json
import os
import re

import make_levels  # beside this script
from ui_parts import image, obj, rect, text

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = os.path.join(ASSETS, "scenes", "Sandbox.scene.json")
BUILD = os.path.join(ASSETS, "settings", "build.json")

W, H = 30, 14          # half width and height of the box (metres)
WALL = "#59647AFF"
LOOK = "lab"
WEAPONS = ["Stick", "Baton", "Dagger", "Sword", "Axe", "Saw", "Nunchaku", "Pistol", "MAC10"]

INK = "#FFFFFFFF"
BAR = "#1B2233E0"
SECOND = "#3D4C78FF"
BLUE = "#1E6BFFFF"
RED = "#E8452CFF"
HAZARD = "#6B5A7AFF"
ON = "#F28C28FF"
DANGER = "#D9463BFF"
PANEL = "sprites/ui/button"


def tool(name, caption, action, prefab, x, y, w, color, anchor, lit=False):
    path = "GUI_Sandbox/%s/%s" % ("Top" if anchor[1] == 1 else "Bottom", name)
    kids = [obj("Label", [rect(size=(w, 76)), text(caption, 28 if len(caption) < 8 else 23, INK)])]
    if lit:  # lit while the switch is on
        kids.insert(0, obj("On", [rect(size=(w, 76)), image(ON, PANEL, False)], active=False))
    return obj(name, [rect(anchor, anchor, (0.5, 0.5), (x, y), (w, 76)), image(color, PANEL),
                      {"type": "Button"}, {"type": "MenuButton"},
                      {"type": "SandboxTool", "fields": {"action": action, "prefab": prefab,
                                                         "btn": {"path": path, "component": "Button"}}}], kids)


def toolbar():
    top = [("BLUE", "fighter", "FighterPlayer", BLUE), ("RED", "fighter", "FighterEnemy", RED)]
    top += [(w.upper(), "weapon", w, SECOND) for w in WEAPONS]
    # Spikes and the saw blade: the hazards of the levels (the saw here spins where it lands).
    top += [("SPIKES", "spikes", "", HAZARD), ("BLADE", "saw", "", HAZARD)]
    step = 138
    top_tools = [tool("tool%s" % c.title().replace(" ", ""), c, a, p, (i - (len(top) - 1) / 2) * step, -52, 128, col,
                      (0.5, 1)) for i, (c, a, p, col) in enumerate(top)]
    bottom = [tool("toolMenu", "MENU", "menu", "", 110, 56, 170, SECOND, (0, 0)),
              tool("toolRemove", "REMOVE", "remove", "", -700, 56, 170, SECOND, (1, 0), lit=True),
              tool("toolSlow", "SLOW  T", "slow", "", -510, 56, 170, SECOND, (1, 0), lit=True),
              tool("toolPause", "PAUSE  P", "pause", "", -320, 56, 170, SECOND, (1, 0), lit=True),
              tool("toolClear", "CLEAR", "clear", "", -130, 56, 170, DANGER, (1, 0))]
    return obj("GUI_Sandbox", [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5, "sortingOrder": 10}}], [
        obj("Top", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 104)), image(BAR, "sprites/ui/rect", False)], top_tools),
        obj("Bottom", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0))], bottom + [
            obj("Info", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (-330, 76), (700, 44)), text("", 30, "#DCE4EEFF")]),
            obj("Hint", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (-330, 36), (800, 40)),
                         text("Drag a limb with the mouse or a finger", 28, "#AEB7C9FF")])]),
    ])


def scene():
    sky = make_levels.BACKDROPS[LOOK]["sky"]
    objects = [
        # The battles' camera with its slow motion and hit effects; it looks at the whole box
        # (it has no player to follow here).
        {"prefab": "BattleCamera", "overrides": {"Main Camera": {
            "fields": {"Camera": {"backgroundColor": sky}}, "enabled": {"CameraScript": False}}}},
        make_levels.backdrop(None, W, H, LOOK),
        make_levels.slab("Floor", 0, -H, 2 * W + 2, 2, 0, WALL),
        make_levels.slab("Ceiling", 0, H, 2 * W + 2, 2, 0, WALL),
        make_levels.slab("WallLeft", -W, 0, 2 * H + 2, 2, 90, WALL),
        make_levels.slab("WallRight", W, 0, 2 * H + 2, 2, 90, WALL),
        # Guns drop their bullets from this pool, as in the gun levels.
        {"name": "BulletPool", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/shot", "playOnAwake": False, "volume": 0.8}},
            {"type": "BulletPoolingManager", "fields": {"prefBullet": {"prefab": "Bullet"}, "numberBullet": 24,
                                                         "ad": {"path": "BulletPool"}}}]},
        {"name": "Sandbox", "components": [{"type": "SandboxManager", "fields": {
            "dropMin": [-W + 5, 0], "dropMax": [W - 5, 5], "floorY": -H + 1, "maxThings": 40,
            "txtInfo": {"path": "GUI_Sandbox/Bottom/Info", "component": "Text"},
            "slowOn": {"path": "GUI_Sandbox/Bottom/toolSlow/On"},
            "pauseOn": {"path": "GUI_Sandbox/Bottom/toolPause/On"},
            "removeOn": {"path": "GUI_Sandbox/Bottom/toolRemove/On"},
            "present": [{"path": "Blue"}, {"path": "Red"}]}}]},
        toolbar(),
        {"prefab": "Audio"},
        {"prefab": "SoundManager"},
        # One of each side to start with.
        {"prefab": "FighterPlayer", "name": "Blue", "transform": {"position": [-8, -H + 8]}},
        {"prefab": "FighterEnemy", "name": "Red", "transform": {"position": [8, -H + 8]}},
    ]
    return {"objects": objects}


def main():
    header = "// The sandbox. Written by tools/make_sandbox.py: change the script and run it again, not this file.\n"
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(header + json.dumps(scene(), indent=1, ensure_ascii=False) + "\n")
    with open(BUILD, encoding="utf-8") as f:
        raw = f.read()
    listed = json.loads(re.sub(r"//[^\n]*", "", raw))["scenes"]
    comments = "".join(line + "\n" for line in raw.splitlines() if line.lstrip().startswith("//"))
    if "Sandbox" not in listed:
        listed.append("Sandbox")
    with open(BUILD, "w", encoding="utf-8") as f:
        f.write(comments + json.dumps({"scenes": listed}) + "\n")
    print("wrote %s; build list: %s" % (os.path.relpath(OUT), ", ".join(listed)))


if __name__ == "__main__":
    main()
