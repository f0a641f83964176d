#!/usr/bin/env python3
"""Writes the endless arena and the two two-player arenas, and the two-player panels they use:

    assets/scenes/EndlessMode.scene.json      one enemy at a time, replacements from a pool
    assets/scenes/2 Player.scene.json         two people on one device
    assets/scenes/2PlayerBoxer.scene.json     the same with boxing gloves and boxer rules
    assets/resources/ui/TwoPlayerUI.prefab.json
                                              the second player's stick, the labels that tell the
                                              players apart, the two-player pause and end panels

and lists the three scenes in assets/settings/build.json after the scenes already there.
Every arena gets the battle camera, battle UI and sound prefabs like a campaign level.

Who is who in the two-player arenas: the fighter tagged "Player" reads the axes "Horizontal" and
"Vertical" (the keys WASD, the first gamepad, the stick on the left), is blue and is PLAYER 2
wherever a name is shown, as the end panel's "player 2 win !" reports its win; the other fighter
reads "Horizontal2" and "Vertical2" (the arrow keys, the second gamepad, the stick on the right),
is red and is PLAYER 1. Each starts on the side
of its stick and keys, and a label over each stick says whose it is. Run again after a change:

    python3 tools/make_mode_arenas.py
"""
import json
import os
import re

import ui_parts  # beside this script
from ui_parts import image, obj, rect, stretch, text

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCENES = os.path.join(ASSETS, "scenes")
BUILD = os.path.join(ASSETS, "settings", "build.json")
UI_OUT = os.path.join(ASSETS, "resources", "ui", "TwoPlayerUI.prefab.json")
SPRITES = os.path.join(ASSETS, "resources", "sprites", "ui")

# Arena: half width and half height of the box (metres).
W, H = 32, 14
WALL = "#4E5A6BFF"

# Palette (the battle UI's).
CARD = "#1B2233F2"
CARD_EDGE = "#FF8A1F"
DIM = "#05070DB0"
WHITE = "#FFFFFFFF"
MUTED = "#AEB7C9FF"
ORANGE = "#FF8A1FFF"
GREEN = "#2ECC71FF"
GREY = "#59627AFF"
BLUE = "#3D8BFFFF"
ROW = "#2A3348FF"
FIELD = "#121826FF"
SHADOW = "#00000099"
P1 = "#E8452CFF"   # the second fighter prefab's colour
P2 = "#1E6BFFFF"   # the player's fighter prefab's colour

# Endless arena: the player's health, the pool, the kinds of enemy.
ENDLESS_PLAYER_HEALTH = 30
ENDLESS_POOL = 24
ENDLESS_KINDS = ["FighterEndless"]

# Two-player arenas: both fighters get the same health.
DUEL_HEALTH = 10

sprites = {}


def rounded(w, h, r):
    return ui_parts.rounded(sprites, "panel2p", w, h, r)


def call(method):
    return {"target": {"path": ""}, "component": "SoloModeManager", "method": method}


def button(name, caption, r, w, h, color, method, main=False, cancel=False):
    # main: where the keyboard focus starts; cancel: what the back key presses
    fields = {"onClick": [call(method)]}
    if main:
        fields["defaultFocus"] = True
    if cancel:
        fields["cancel"] = True
    return obj(name, [r, image(color, rounded(w, h, min(h // 2, 36))), {"type": "Button", "fields": fields}],
               [obj("Label", [stretch(), text(caption, 46, WHITE)])])


def card_panel(name, w, h, children, active=True):
    card = obj("Card", [rect(size=(w, h)), image(CARD, rounded(w, h, 40))],
               [obj("Edge", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (w // 3, 8)), image(CARD_EDGE, rounded(w // 3, 8, 4), False)])]
               + children)
    return obj(name, [stretch(), image(DIM)], [card], active)


def bottom(name, caption, x, w, color, method, main=False, cancel=False):
    return button(name, caption, rect((0.5, 0), (0.5, 0), (0.5, 0), (x, 50), (w, 120)), w, 120, color, method, main, cancel)


def badge(name, caption, color, active=True):
    return obj(name, [rect(pos=(0, 40), size=(220, 220)), image(color, "sprites/demo/circle", False)],
               [obj("Caption", [stretch(), text(caption, 90, WHITE)])], active)


# Who is who, everywhere a name is shown: the left, blue fighter tagged "Player" is PLAYER 2 (the
# end panel's "player 2 win !" is its win) on W A S D; the right, red one is PLAYER 1 on the arrows.
LEFT_PLAYER = ("PLAYER 2", "W A S D · pad 1")
RIGHT_PLAYER = ("PLAYER 1", "arrow keys · pad 2")
# The keys as bound in OPTIONS > CONTROLS: BindingLabel fills the names in at run time.
BOUND_KEYS = {LEFT_PLAYER: "{P2} · pad 1", RIGHT_PLAYER: "{P1} · pad 2"}


def keys_text(who_keys, size):
    return [text(who_keys[1], size, MUTED), {"type": "BindingLabel", "fields": {"format": BOUND_KEYS[who_keys]}}]


def side_hint(name, who_keys, color, side):
    x = -1 if side == "left" else 1
    who = who_keys[0]
    return obj(name, [rect(pos=(x * 250, 40), size=(460, 110))], [
        obj("Who", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 60)), text(who, 46, color)]),
        obj("Keys", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 44))] + keys_text(who_keys, 32))])


def stick_label(name, who_keys, color, side):
    x = 0 if side == "left" else 1
    # Beside its side's stick, at the bottom: below the floor's top, where no fighter stands; on
    # a dark card like the HUD's, so it reads over the floor and the sky alike.
    return obj(name, [rect((x, 0), (x, 0), (x, 0), (300 if x == 0 else -300, 40), (330, 120)),
                      image("#10141FB0", rounded(330, 120, 36), False)], [
        obj("Who", [rect((0, 1), (1, 1), (0.5, 1), (0, -6), (0, 60)), text(who_keys[0], 46, color)]),
        obj("Keys", [rect((0, 0), (1, 0), (0.5, 0), (0, 10), (0, 44))] + keys_text(who_keys, 30))])


def replay_row(card_path, y):
    """The battle UI's replay row: a name field (a tap gives it the keyboard) and SAVE."""
    row = card_path + "/Replay"
    field = obj("Name", [rect((0, 0.5), (0, 0.5), (0, 0.5), (190, 0), (480, 64)), image(FIELD, rounded(480, 64, 18)),
                         {"type": "Button", "fields": {"onClick": [
                             {"target": {"path": row + "/Name"}, "component": "ReplayNameField", "method": "Edit"}]}},
                         {"type": "ReplayNameField"}],
                [obj("Text", [rect((0, 0), (1, 1), (0, 0.5), (22, 0), (-44, 0)), text("", 34, WHITE, "MiddleLeft")]),
                 obj("Underline", [rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-32, 5)), image(ORANGE, rounded(448, 5, 2), False)],
                     active=False)])
    save = obj("btnSave", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-12, 0), (190, 64)), image(BLUE, rounded(190, 64, 32)),
                           {"type": "Button", "fields": {"onClick": [
                               {"target": {"path": row + "/btnSave"}, "component": "SaveReplayButton", "method": "Save"}]}},
                           {"type": "SaveReplayButton"}],
               [obj("Label", [stretch(), text("SAVE", 34, WHITE)])])
    return obj("Replay", [rect(pos=(0, y), size=(900, 84)), image(ROW, rounded(900, 84, 24), False)], [
        obj("Caption", [rect((0, 0.5), (0, 0.5), (0, 0.5), (30, 0), (160, 80)), text("Replay", 38, MUTED, "MiddleLeft")]),
        field, save])


def two_player_ui():
    # Player 1's stick on the right; player 2's is the battle UI's own stick on the left. Both as
    # the one-player stick: small, see-through, in the corner, shown by a press on its own half
    # and hidden by its own side's keys (StickPresence ownSide).
    second = obj("CanvasPlayerSecond", [stretch()], [
        obj("Joystick", [
            rect((1, 0), (1, 0), (1, 0), (-40, 40), (240, 240)),
            image("#FFFFFF22", "sprites/demo/circle"),
            {"type": "Joystick", "fields": {"axisX": "Horizontal2", "axisY": "Vertical2", "deadZone": 0.1,
                                            "handle": {"path": "CanvasPlayerSecond/Joystick/Knob"}}},
            {"type": "StickPresence", "fields": {"ownSide": True}}], [
            obj("Ring", [stretch(18), image("#FFFFFF14", "sprites/demo/circle", False)]),
            obj("Knob", [rect(size=(110, 110)), image("#E8452C88", "sprites/demo/circle", False)])]),
        stick_label("LabelP1", RIGHT_PLAYER, P1, "right"),
        stick_label("LabelP2", LEFT_PLAYER, P2, "left")], active=False)
    # The players in their sides' order, and the buttons where the one-player pause panel has
    # them (MENU leftmost, RESUME rightmost, same sizes), without its LEVELS.
    pause = card_panel("SoloModePauseGame", 1260, 640, [
        obj("Title", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -44), (900, 100)), text("PAUSED", 84, WHITE)]),
        side_hint("HintLeft", LEFT_PLAYER, P2, "left"),
        side_hint("HintRight", RIGHT_PLAYER, P1, "right"),
        bottom("btnMenu", "MENU", -450, 240, GREY, "click_Menu"),
        bottom("btnRestart", "RESTART", 85, 270, GREY, "click_Reset"),
        bottom("btnResume", "RESUME", 390, 300, GREEN, "click_Resume", main=True)], active=False)
    end = card_panel("SoloModeEndgame", 1100, 860, [
        obj("txtTitle", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (1000, 130)), text("player 1 win !", 96, WHITE),
                         {"type": "WinP", "fields": {"ima1": {"path": "SoloModeEndgame/Card/Winner1"},
                                                     "ima2": {"path": "SoloModeEndgame/Card/Winner2"}}}]),
        badge("Winner1", "1", P1, active=False),
        badge("Winner2", "2", P2, active=False),
        bottom("btnMenu", "MENU", -200, 320, GREY, "click_Menu", cancel=True),
        replay_row("SoloModeEndgame/Card", -165),
        bottom("btnRetry", "AGAIN", 200, 320, ORANGE, "click_Retry", main=True)])
    comps = [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 11, "matchWidthOrHeight": 1, "uiScaleMode": "ScaleToFit"}},
        {"type": "SoloModeManager", "fields": {
            "SoloModeEndgame": {"path": "SoloModeEndgame"},
            "SoloModePauseGame": {"path": "SoloModePauseGame"},
            "txtTitle": {"path": "SoloModeEndgame/Card/txtTitle", "component": "Text"}}}]
    return {"root": {"name": "GUI_TwoPlayer", "components": comps, "children": [second, pause, end]}}


def slab(name, x, y, w, h, angle):
    return {"name": name, "transform": {"position": [x, y], "angle": angle},
            "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}},
                           {"type": "BoxCollider2D", "fields": {"size": [w, h]}}],
            "children": [{"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "sprites/arena/arena_slab", "color": WALL}}]}]}


def arena(sky, flow_fields, ui_overrides=None):
    gui = {"": {"fields": {"GUIManager": flow_fields}}}
    gui.update(ui_overrides or {})
    return [
        {"prefab": "BattleCamera", "overrides": {"Main Camera": {"fields": {"Camera": {"backgroundColor": sky}}}}},
        slab("Floor", 0, -H, 2 * W + 2, 2, 0),
        slab("Ceiling", 0, H, 2 * W + 2, 2, 0),
        slab("WallLeft", -W, 0, 2 * H + 2, 2, 90),
        slab("WallRight", W, 0, 2 * H + 2, 2, 90),
        {"name": "EnemiesManager", "components": [{"type": "EnemiesManager"}]},
        {"prefab": "ui/BattleUI", "name": "GUI_", "overrides": gui},
        # The music player with the sound settings, and the sound effects (kept from the menu).
        {"prefab": "Audio"},
        {"prefab": "SoundManager"},
    ]


def fighter(prefab, name, x, y, health):
    return {"prefab": prefab, "name": name, "transform": {"position": [x, y]},
            "overrides": {"": {"fields": {"HealthScript": {"health": health}}}}}


def endless_scene():
    objects = arena("#E4E9F0FF", {"EndlessMode": True})
    objects.append(fighter("FighterPlayer", "Player", -W + 10, -H + 8, ENDLESS_PLAYER_HEALTH))
    objects.append(fighter("FighterEndless", "Enemy1", W - 10, -H + 8, 4))
    # Spawn points low and high on both sides: a fighter let in above the middle falls up.
    points = [(-W + 5, -H + 8), (W - 5, -H + 8), (-W + 5, H - 8), (W - 5, H - 8)]
    objects.append({"name": "SpawnPoints", "children": [
        {"name": "Spawn%d" % i, "transform": {"position": [x, y]}} for i, (x, y) in enumerate(points)]})
    objects.append({"name": "EndlessModeManager", "components": [{"type": "EndlessModeManager", "fields": {
        "enemies": [{"prefab": k} for k in ENDLESS_KINDS],
        "maxEnemy": ENDLESS_POOL,
        "posSpawn": [{"path": "SpawnPoints/Spawn%d" % i} for i in range(len(points))]}}]})
    return {"objects": objects}


def duel_scene(boxer):
    flow = {"TwoPlayerSolo": True}
    if boxer:
        flow["modeBoxer"] = True
    # Both of the battle UI's stick layouts on the left: the right belongs to player 1.
    left = rect((0, 0), (0, 0), (0, 0), (40, 40), (240, 240))
    ui = {"Canvas": {"fields": {"GUIScreenSpace": {"CanvasPlayerSecond": {"path": "GUI_TwoPlayer/CanvasPlayerSecond"}}}},
          "Canvas/GUIPlay/JoyRight/Joystick": {"fields": {"RectTransform": left["fields"]}}}
    for layout in ("JoyLeft", "JoyRight"):  # player 2's knob in its fighter's colour; its half only
        ui["Canvas/GUIPlay/%s/Joystick/Knob" % layout] = {"fields": {"Image": {"color": "#1E6BFF88"}}}
        ui.setdefault("Canvas/GUIPlay/%s/Joystick" % layout, {"fields": {}})["fields"]["StickPresence"] = {"ownSide": True}
    objects = arena("#EEE8E2FF" if boxer else "#E9EEF2FF", flow, ui)
    objects.append({"prefab": "ui/TwoPlayerUI", "name": "GUI_TwoPlayer", "overrides": {
        "": {"fields": {"SoloModeManager": {"guiMan": {"path": "GUI_", "component": "GUIManager"}}}}}})
    p2, p1 = ("FighterPlayerBoxer", "FighterBoxer") if boxer else ("FighterPlayer", "FighterPlayer2")
    objects.append(fighter(p2, "Player", -12, -H + 8, DUEL_HEALTH))
    objects.append(fighter(p1, "Player2", 12, -H + 8, DUEL_HEALTH))
    # VS CPU: the computer takes player 1's fighter, and its stick goes.
    second = "GUI_TwoPlayer/CanvasPlayerSecond"
    objects.append({"name": "CpuOpponent", "components": [{"type": "CpuOpponent", "fields": {
        "fighter": {"path": "Player2"}, "humanOnly": [{"path": second + "/Joystick"}, {"path": second + "/LabelP1/Keys"}],
        "label": {"path": second + "/LabelP1/Who", "component": "Text"}}}]})
    # Matches of 3 or 5 rounds: the score under the timer (hidden for a single round).
    objects.append({"name": "GUI_Rounds", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5, "sortingOrder": 5, "uiScaleMode": "ScaleToFit"}},
        {"type": "DuelRounds", "fields": {"txtScore": {"path": "GUI_Rounds/Score", "component": "Text"}}}], "children": [
        obj("Score", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -180), (1200, 60)), text("", 40, "#2B3140FF")])]})
    return {"objects": objects}


def write(path, header, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(header + json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def main():
    header = "// Written by tools/make_mode_arenas.py: change the script and run it again, not this file.\n"
    scenes = {"EndlessMode": endless_scene(), "2 Player": duel_scene(False), "2PlayerBoxer": duel_scene(True)}
    write(UI_OUT, header, two_player_ui())
    for name, doc in scenes.items():
        write(os.path.join(SCENES, name + ".scene.json"), header, doc)
    ui_parts.write_sprites(SPRITES, "panel2p", sprites)
    # The build list keeps its scenes and their order; these three are added once.
    with open(BUILD, encoding="utf-8") as f:
        raw = f.read()
    listed = json.loads(re.sub(r"//[^\n]*", "", raw))["scenes"]
    comments = "".join(line + "\n" for line in raw.splitlines() if line.lstrip().startswith("//"))
    listed += [s for s in scenes if s not in listed]
    with open(BUILD, "w", encoding="utf-8") as f:
        f.write(comments + json.dumps({"scenes": listed}) + "\n")
    print("wrote %s, %d sprites; build list: %s" % (", ".join(scenes), len(sprites), ", ".join(listed)))


if __name__ == "__main__":
    main()
