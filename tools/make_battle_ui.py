#!/usr/bin/env python3
"""Writes the battle UI prefab every battle scene uses (assets/resources/ui/BattleUI.prefab.json)
and the replay controls drawn over a battle played back (ui/ReplayControls.prefab.json).

One root "GUI_" (a screen-space canvas, the level flow, the missions and the boosters) holds:
  BattleOrigin   the first child: the level flow leaves it in the world at the arena's origin
  Canvas         the HUD: coins, timer (kill counter in the endless arena), pause button,
                 countdown, result banner, and the two joystick layouts inside GUIPlay
  panelMission   the missions before a campaign battle, with its start button
  panelPause     the pause panel: three booster slots, resume / restart / levels / menu and
                 the joystick side
  panelEndgame   win and lose titles, missions met, coins, next / list / restart / double
                 coins; the endless result; the revive offer ("Image")
  Fade           the full-screen fade and its click blocker, drawn over everything

The canvas fits the 1920 x 1080 reference into the screen (ScaleToFit): 1080 units high on a
wide screen, so a wide phone gets more room at the sides and a desktop window the reference
layout; 1920 units wide on a tall one, so nothing is cut at the sides. Buttons name their calls in
"onClick". Run again after a change:

    python3 tools/make_battle_ui.py
"""
import json
import os

import ui_parts  # beside this script
from ui_parts import image, obj, rect, stretch, text

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = os.path.join(ASSETS, "resources", "ui", "BattleUI.prefab.json")
CONTROLS_OUT = os.path.join(ASSETS, "resources", "ui", "ReplayControls.prefab.json")
SPRITES = os.path.join(ASSETS, "resources", "sprites", "ui")

# Palette.
CARD = "#1B2233F2"
CARD_EDGE = "#FF8A1F"
ROW = "#2A3348FF"
DIM = "#05070DB0"
HUD_BG = "#10141FB0"
WHITE = "#FFFFFFFF"
MUTED = "#AEB7C9FF"
ORANGE = "#FF8A1FFF"
GREEN = "#2ECC71FF"
RED = "#E74C3CFF"
BLUE = "#3D8BFFFF"
GREY = "#59627AFF"
GOLD = "#FFC83DFF"
SHADOW = "#00000099"
FIELD = "#121826FF"

sprites = {}


def rounded(w, h, r):
    return ui_parts.rounded(sprites, "round", w, h, r)


def label(name, s, size, r, color=WHITE, align="MiddleCenter", shadow=False, active=True):
    """A text; with a shadow, a dark copy ("Shadow") is drawn under the lit one ("Face")."""
    if not shadow:
        return obj(name, [r, text(s, size, color, align)], None, active)
    return obj(name, [r], [obj("Shadow", [rect((0, 0), (1, 1), (0.5, 0.5), (5, -6), (0, 0)), text(s, size, SHADOW, align)]),
                           obj("Face", [stretch(), text(s, size, color, align)])], active)


def call(target, component, method, argument=None):
    c = {"target": {"path": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, caption, r, w, h, color, calls, size=48, active=True, tag=None, extra=None, children=None, main=False,
           cancel=False):
    # main: the panel's main button, where the keyboard focus starts; cancel: the back key presses it
    fields = {"onClick": calls, "defaultFocus": True} if main else {"onClick": calls}
    if cancel:
        fields["cancel"] = True
    comps = [r, image(color, rounded(w, h, min(h // 2, 36))), {"type": "Button", "fields": fields}]
    kids = [obj("Label", [stretch(), text(caption, size, WHITE)])] if caption else []
    return obj(name, comps + (extra or []), kids + (children or []), active, tag)


def dim_panel(name, card_w, card_h, card_children, extra_comps=None, active=True, extra_children=None, card_comps=None):
    card = obj("Card", [rect(size=(card_w, card_h)), image(CARD, rounded(card_w, card_h, 40))] + (card_comps or []),
               [obj("Edge", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (card_w // 3, 8)), image(CARD_EDGE, rounded(card_w // 3, 8, 4), False)])]
               + card_children)
    return obj(name, [stretch(), image(DIM)] + (extra_comps or []), [card] + (extra_children or []), active)


# ---- HUD ----

def joystick(name, side):
    # Small and see-through in the bottom corner of its side, below where the fighters stand;
    # hidden while the player uses keys or a pad (StickPresence).
    x = 0 if side == "left" else 1
    return obj(name, [stretch()], [
        obj("Joystick", [
            rect((x, 0), (x, 0), (x, 0), (40 if x == 0 else -40, 40), (240, 240)),
            image("#FFFFFF22", "sprites/demo/circle"),
            {"type": "Joystick", "fields": {"handle": {"path": "Canvas/GUIPlay/%s/Joystick/Knob" % name},
                                            "deadZone": 0.1}},
            {"type": "StickPresence"}], [
            obj("Ring", [stretch(18), image("#FFFFFF14", "sprites/demo/circle", False)]),
            obj("Knob", [rect(size=(110, 110)), image("#FF8A1F88", "sprites/demo/circle", False)])])])


def hud():
    coin_icon = obj("CoinIcon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (56, 0), (64, 64)),
                                 image(GOLD, "sprites/demo/circle", False)],
                    [obj("Mark", [stretch(), text("$", 40, "#8A5A00FF")])])
    coins = obj("Coins", [rect((0, 1), (0, 1), (0, 1), (36, -30), (300, 96)), image(HUD_BG, rounded(300, 96, 40), False)], [
        coin_icon,
        obj("txtCoin", [rect((0, 0), (1, 1), (0, 0.5), (104, 0), (-120, 0)), text("0", 50, WHITE, "MiddleLeft")])])
    gui_play = obj("GUIPlay", [stretch()], [
        obj("TimerBG", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -24), (300, 124)), image(HUD_BG, rounded(300, 124, 40), False)]),
        obj("txtTitle", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -32), (300, 36)), text("TIME", 28, MUTED)]),
        obj("txtTime", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -66), (300, 76)), text(" 0", 60, WHITE)]),
        coins, joystick("JoyLeft", "left"), joystick("JoyRight", "right")])
    pause = button("btnPause", None, rect((1, 1), (1, 1), (1, 1), (-36, -30), (112, 112)), 112, 112, ORANGE,
                   [call("Canvas", "GUIScreenSpace", "clickPause")], children=[
                       obj("BarL", [rect(pos=(-16, 0), size=(18, 54)), image(WHITE, raycast=False)]),
                       obj("BarR", [rect(pos=(16, 0), size=(18, 54)), image(WHITE, raycast=False)])])
    # The big animated labels are the effects' own prefab; they stay active so their label
    # hides itself on the first frame.
    countdown = {"prefab": "Effects/CountdownReady", "name": "countdownready"}
    banner = {"prefab": "Effects/CountdownReady", "name": "panelWin_Lose", "overrides": {
        "Number": {"fields": {"Text": {"fontSize": 170, "color": "#1F2A36"},
                              "RectTransform": {"anchoredPosition": [0, 170], "sizeDelta": [1800, 460]}}}}}
    comps = [stretch(), {"type": "GUIScreenSpace", "fields": {
        "txtTime": {"path": "Canvas/GUIPlay/txtTime", "component": "Text"},
        "txtCoin": {"path": "Canvas/GUIPlay/Coins/txtCoin", "component": "Text"},
        "coinBadge": {"path": "Canvas/GUIPlay/Coins"},
        "countdownready": {"path": "Canvas/countdownready", "component": "CountdownReadyEffect"},
        "panelWin_Lose": {"path": "Canvas/panelWin_Lose", "component": "CountdownReadyEffect"},
        "GUIPlay": {"path": "Canvas/GUIPlay"},
        "btnPause": {"path": "Canvas/btnPause"},
        "canvasJoyLeft": {"path": "Canvas/GUIPlay/JoyLeft"},
        "canvasJoyRight": {"path": "Canvas/GUIPlay/JoyRight"}}}]
    # Asks for the double-coins and revive videos while the battle runs, so the answers are in
    # before the win or lose handler reads them.
    comps.append({"type": "IsReadyDouble"})
    return obj("Canvas", comps, [gui_play, pause, countdown, banner])


# ---- missions ----

def mission_row(name, y, w, h, size):
    path_hint = name
    return obj(name, [rect(pos=(0, y), size=(w, h)), image(ROW, rounded(w, h, 24), False),
                      {"type": "MissionScript", "fields": {}}], [
        obj("txtMission", [rect((0, 0), (1, 1), (0, 0.5), (h + 10, 0), (-(h + 40), 0)), text("", size, WHITE, "MiddleLeft")]),
        obj("Status", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (h // 2 + 6, 0), (h - 26, h - 26)),
                       {"type": "CompleteMissionScript", "fields": {}}], [
            obj("checkY", [stretch(), image(GREY, "sprites/demo/circle", False)],
                [obj("Mark", [stretch(), text("✗", int(h * 0.45), "#1B2233FF")])]),
            obj("checkX", [stretch(), image(GREEN, "sprites/demo/circle", False)],
                [obj("Mark", [stretch(), text("✓", int(h * 0.5), WHITE)])], active=False)])])


def wire_rows(panel_path, rows):
    """MissionScript and CompleteMissionScript references of three rows under panel_path."""
    for row in rows:
        p = panel_path + "/" + row["name"]
        row["components"][2]["fields"] = {
            "txtMission": {"path": p + "/txtMission", "component": "Text"},
            "completedMission": {"path": p + "/Status", "component": "CompleteMissionScript"}}
        row["children"][1]["components"][1]["fields"] = {
            "checkY": {"path": p + "/Status/checkY", "component": "Image"},
            "checkX": {"path": p + "/Status/checkX", "component": "Image"}}


def mission_list(name, parent_path, top, w, h, gap, size):
    rows = [mission_row("Mission" + k, top - i * (h + gap), w, h, size) for i, k in enumerate("ABC")]
    path = parent_path + "/" + name
    wire_rows(path, rows)
    info = {"type": "LoadInfoMission", "fields": {
        "missA": {"path": path + "/MissionA", "component": "MissionScript"},
        "missB": {"path": path + "/MissionB", "component": "MissionScript"},
        "missC": {"path": path + "/MissionC", "component": "MissionScript"}}}
    return obj(name, [rect(size=(w, 3 * h + 2 * gap)), info], rows)


def mission_panel():
    card = [
        label("txtLevel", "LEVEL", 40, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -46), (900, 50)), MUTED),
        label("Title", "MISSIONS", 84, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -96), (900, 100)), WHITE),
        mission_list("Missions", "panelMission/Card", 110, 940, 106, 22, 44),
        button("btnStart", "START", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 50), (440, 130)), 440, 130, ORANGE,
               [call("panelMission", "PanelMission", "clickStart")], size=60, main=True)]
    return dim_panel("panelMission", 1100, 800, card, [{"type": "PanelMission"}])


# ---- pause ----

BOOSTERS = [  # kind, tag, caption, symbol, colour, HideBT prefix
    ("Health", "bthealth", "HEALTH", "♥", RED, "Heal"),
    ("Strength", "btste", "STRENGTH", "⚡", ORANGE, "Str"),
    ("Kill", "btkill", "KILL ALL", "☠", "#9B59B6FF", "AKill"),
]


def booster_slot(i, x):
    kind, tag, caption, symbol, color, prefix = BOOSTERS[i]
    base = "panelPause/Card/Boosters/Slot%s" % kind
    w, h = 320, 300
    face = [
        obj("Icon", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -28), (130, 130)), image(color, "sprites/demo/circle", False)],
            [obj("Symbol", [stretch(), text(symbol, 76, WHITE)])]),
        obj("Caption", [rect((0, 0), (1, 0), (0.5, 0), (0, 64), (0, 50)), text(caption, 36, WHITE)])]
    bt = obj(prefix + "_BT", [stretch(), image(ROW, rounded(w, h, 30)),
                              {"type": "Button", "fields": {}},
                              {"type": "BoosterScript", "fields": {
                                  "btn": {"path": base + "/" + prefix + "_BT", "component": "Button"},
                                  "txtInfo": {"path": base + "/Count/txtInfo", "component": "Text"},
                                  "index": i}}], face, tag=tag)
    bt["children"].append(obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 18), (0, 40)), text("tap to use", 28, MUTED)]))
    watch = obj(prefix + "_Watch", [stretch(), image("#24406BFF", rounded(w, h, 30)), {"type": "Button", "fields": {}}], [
        obj("Icon", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -28), (130, 130)), image(BLUE, "sprites/demo/circle", False)],
            [obj("Symbol", [stretch(), text("▶", 64, WHITE)])]),
        obj("Caption", [rect((0, 0), (1, 0), (0.5, 0), (0, 64), (0, 50)), text(caption, 36, WHITE)]),
        obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 18), (0, 40)), text("watch a video", 28, MUTED)])], active=False)
    bj = obj(prefix + "_BJ", [stretch(), image("#232A3BFF", rounded(w, h, 30), False)], [
        obj("Caption", [rect((0, 0), (1, 0), (0.5, 0), (0, 64), (0, 50)), text(caption, 36, MUTED)]),
        obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 18), (0, 40)), text("none left", 28, MUTED)])], active=False)
    count = obj("Count", [rect((1, 1), (1, 1), (0.5, 0.5), (-34, -34), (76, 76)), image(GOLD, "sprites/demo/circle", False)],
                [obj("txtInfo", [stretch(), text("0", 40, "#1B2233FF")])])
    block = obj("Block", [stretch(), image("#141A28FF", rounded(w, h, 30))], [
        obj("Caption", [rect(pos=(0, 20), size=(300, 60)), text("EMPTY", 44, MUTED)]),
        obj("Hint", [rect(pos=(0, -34), size=(300, 40)), text("buy more in the shop", 26, MUTED)])], active=False)
    # The slot's video offer ("dj_mfzs"): shown in place of the empty slot while a video is ready.
    g = {"g%d" % (2 * i + 1): {"path": base + "/" + prefix + "_BT"}, "g%d" % (2 * i + 2): {"path": base + "/" + prefix + "_BJ"}}
    offer = obj("bg%d" % (i + 1), [stretch(), {"type": "IsShowAD", "fields": dict(
        {"isWatch": {"path": base + "/" + prefix + "_Watch"}}, **g)}])
    # The EMPTY cover lies over the booster's own button only: the video offer is drawn above it,
    # so a slot with none left that offers a video shows the offer and takes its press.
    return obj("Slot" + kind, [rect(pos=(x, 0), size=(w, h))], [bt, bj, block, watch, count, offer])


def pause_panel():
    boosters = obj("Boosters", [rect(pos=(0, 80), size=(1080, 300))],
                   [booster_slot(0, -370), booster_slot(1, 0), booster_slot(2, 370)])
    endless_cover = obj("BlockEndless", [rect(pos=(0, 80), size=(1120, 320)), image("#0B0E16E8", rounded(1120, 320, 30))], [
        obj("Caption", [stretch(), text("No boosters in the endless arena", 44, MUTED)])], active=False)
    # changeJoyToLeft stores "JOY_LEFT" 1, which shows the right-hand layout: the button shown
    # while the stick is on the left (btnJoyLeft) moves it to the right, and the other way round.
    joy = obj("JoySide", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 200), (900, 80))], [
        obj("Caption", [rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (440, 80)), text("Joystick side", 38, MUTED, "MiddleLeft")]),
        button("btnJoyLeft", "MOVE RIGHT ▶", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (400, 80)), 400, 80, BLUE,
               [call("", "GUIManager", "changeJoyToLeft")], size=36),
        button("btnJoyRight", "◀ MOVE LEFT", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (400, 80)), 400, 80, BLUE,
               [call("", "GUIManager", "changeJoyToRight")], size=36, active=False)])
    def bottom(name, caption, x, w, color, method, main=False):
        return button(name, caption, rect((0.5, 0), (0.5, 0), (0.5, 0), (x, 50), (w, 120)), w, 120, color,
                      [call("", "GUIManager", method)], size=46, main=main)
    card = [
        label("Title", "PAUSED", 84, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -44), (900, 100)), WHITE),
        boosters, endless_cover, joy,
        bottom("btnMenu", "MENU", -450, 240, GREY, "ToMainMenu"),
        bottom("btnLevels", "LEVELS", -190, 240, GREY, "click_ToLevels"),
        bottom("btnRestart", "RESTART", 85, 270, GREY, "click_Restart"),
        bottom("btnResume", "RESUME", 390, 300, GREEN, "click_UnPause", main=True)]
    extra = [{"type": "PauseGameScript", "fields": {
                 "panelBlockModeEndless": {"path": "panelPause/Card/BlockEndless"},
                 "blockItem": [{"path": "panelPause/Card/Boosters/Slot%s/Block" % k} for k, *_ in BOOSTERS]}},
             {"type": "HideBT", "fields": {
                 "%s_%s" % (p, s): {"path": "panelPause/Card/Boosters/Slot%s/%s_%s" % (k, p, s)}
                 for k, _t, _c, _s, _col, p in BOOSTERS for s in ("BJ", "BT", "Watch")}}]
    return dim_panel("panelPause", 1260, 860, card, extra)


# ---- end of battle ----

def at_top(o):
    # A row of a CardStack: anchored and pivoted at its top centre; the stack sets its height.
    o["components"][0]["fields"].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1]})
    return o


def stars_row():
    # The level's stars after a win: grey slots, the lit ones over them (the flow shows as many
    # as the level has and pops in the new ones).
    def star(k):
        x = (k - 1) * 110
        return obj("Slot%d" % k, [rect(pos=(x, 0), size=(86, 86)), image("#FFFFFF26", "sprites/ui/star", False)], [
            obj("Lit", [stretch(), image(GOLD, "sprites/ui/star", False), {"type": "StarPop"}], active=False)])
    return at_top(obj("Stars", [rect(size=(900, 90))], [star(k) for k in range(3)]))


def end_panel():
    base = "panelEndgame/Card"
    normal = obj("Normal", [stretch()], [
        stars_row(),
        at_top(mission_list("Missions", base + "/Normal", 100, 900, 84, 16, 38)),
        at_top(obj("Rewards", [rect(size=(900, 90)), image(ROW, rounded(900, 90, 24), False)], [
            obj("Caption", [rect((0, 0.5), (0, 0.5), (0, 0.5), (30, 0), (300, 80)), text("Missions met", 38, MUTED, "MiddleLeft")]),
            obj("txtMissions", [rect((0, 0.5), (0, 0.5), (0, 0.5), (330, 0), (80, 80)), text("0", 44, WHITE, "MiddleLeft")]),
            obj("CoinText", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (300, 80))], [
                obj("CoinIcon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (30, 0), (54, 54)), image(GOLD, "sprites/demo/circle", False)],
                    [obj("Mark", [stretch(), text("$", 34, "#8A5A00FF")])]),
                obj("txtCoins", [rect((0, 0), (1, 1), (0, 0.5), (70, 0), (-70, 0)), text("0", 46, GOLD, "MiddleLeft")])])])),
        at_top(button("doubleC", "", rect(size=(560, 100)), 560, 100, GREEN, [], active=False,
               extra=[{"type": "OpenAD"}], children=[
            obj("Caption", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 12), (0, 50)), text("▶ DOUBLE COINS", 40, WHITE)]),
            obj("txtBonus", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, -28), (0, 30)), text("", 26, "#DFFFE9FF")]),
            # the judge's own "%Addition" line, kept off screen: the offer reads "150 → 300 coins"
            obj("txtAddition", [rect(size=(10, 10)), text("", 26, "#DFFFE9FF")], active=False)])),
        button("btnList", "LEVELS", rect((0.5, 0), (0.5, 0), (0.5, 0), (-380, 40), (300, 120)), 300, 120, GREY,
               [call("", "GUIManager", "click_ToLevels")], size=46, cancel=True),
        button("btnRestart", "RESTART", rect((0.5, 0), (0.5, 0), (0.5, 0), (-40, 40), (320, 120)), 320, 120, GREY,
               [call("", "GUIManager", "click_Restart")], size=46),
        button("btnNext", "NEXT ▶", rect((0.5, 0), (0.5, 0), (0.5, 0), (330, 40), (360, 120)), 360, 120, ORANGE,
               [call("", "GUIManager", "click_NextLevel")], size=52, main=True)])
    endless = obj("Endless", [stretch()], [
        at_top(obj("Scores", [rect(size=(860, 260))], [
            obj("Best", [rect(pos=(-230, 0), size=(400, 260)), image(ROW, rounded(400, 260, 30), False)], [
                obj("Caption", [rect((0, 1), (1, 1), (0.5, 1), (0, -20), (0, 50)), text("BEST", 40, MUTED)]),
                obj("txtBestkill", [rect(pos=(0, -20), size=(380, 150)), text("0", 120, GOLD)])]),
            obj("Current", [rect(pos=(230, 0), size=(400, 260)), image(ROW, rounded(400, 260, 30), False)], [
                obj("Caption", [rect((0, 1), (1, 1), (0.5, 1), (0, -20), (0, 50)), text("KILLS", 40, MUTED)]),
                obj("txtCurrentkill", [rect(pos=(0, -20), size=(380, 150)), text("0", 120, WHITE)])])])),
        button("btnMenu", "MENU", rect((0.5, 0), (0.5, 0), (0.5, 0), (-200, 40), (320, 120)), 320, 120, GREY,
               [call("", "GUIManager", "ToMainMenu")], size=46, cancel=True),
        button("btnRestart", "AGAIN", rect((0.5, 0), (0.5, 0), (0.5, 0), (200, 40), (320, 120)), 320, 120, ORANGE,
               [call("", "GUIManager", "click_Restart")], size=46, main=True)], active=False)
    # Keeps the battle just played in the replays folder (the menu's REPLAYS lists it) under the
    # name in the field: a tap gives the field the keyboard.
    row = base + "/Replay"
    field = obj("Name", [rect((0, 0.5), (0, 0.5), (0, 0.5), (190, 0), (480, 64)), image(FIELD, rounded(480, 64, 18)),
                         {"type": "Button", "fields": {"onClick": [call(row + "/Name", "ReplayNameField", "Edit")]}},
                         {"type": "ReplayNameField"}],
                [obj("Text", [rect((0, 0), (1, 1), (0, 0.5), (22, 0), (-44, 0)), text("", 34, WHITE, "MiddleLeft")]),
                 # shown while the field has the keyboard
                 obj("Underline", [rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-32, 5)), image(ORANGE, rounded(448, 5, 2), False)],
                     active=False)])
    save = at_top(obj("Replay", [rect(size=(900, 84)), image(ROW, rounded(900, 84, 24), False)], [
        obj("Caption", [rect((0, 0.5), (0, 0.5), (0, 0.5), (30, 0), (160, 80)), text("Replay", 38, MUTED, "MiddleLeft")]),
        field,
        button("btnSave", "SAVE", rect((1, 0.5), (1, 0.5), (1, 0.5), (-12, 0), (190, 64)), 190, 64, BLUE,
               [call(row + "/btnSave", "SaveReplayButton", "Save")], size=34, extra=[{"type": "SaveReplayButton"}])]))
    card = [
        label("titleWin", "VICTORY!", 96, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (1000, 120)), GOLD, shadow=True),
        label("titleLose", "DEFEAT", 96, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (1000, 120)), RED, shadow=True, active=False),
        normal, endless, save]
    revive = dim_panel("Image", 860, 560, [
        label("Title", "REVIVE?", 84, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (800, 100)), WHITE),
        label("Hint", "Watch a video and fight on with extra strength", 36, rect(pos=(0, 40), size=(800, 60)), MUTED),
        button("btnRevive", "▶ REVIVE", rect(pos=(0, -80), size=(480, 120)), 480, 120, GREEN, [], size=52, main=True),
        button("btnNoThanks", "No thanks", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (320, 80)), 320, 80, GREY,
               [], size=36, cancel=True)],
        # The revive video's panel: watch opens the video, back closes the offer.
        [{"type": "Control", "fields": {"btnWatch": {"path": "panelEndgame/Image/Card/btnRevive", "component": "Button"},
                                        "btnBack": {"path": "panelEndgame/Image/Card/btnNoThanks", "component": "Button"}}}],
        active=False)
    extra = [{"type": "EndGameScript", "fields": {
        "doubleC": {"path": base + "/Normal/doubleC"},
        "titleLose": {"path": base + "/titleLose"},
        "titleWin": {"path": base + "/titleWin"},
        "btnNextLevel": {"path": base + "/Normal/btnNext"},
        "endgameNormal": {"path": base + "/Normal"},
        "endLessModeGo": {"path": base + "/Endless"},
        "txtBestkill": {"path": base + "/Endless/Scores/Best/txtBestkill", "component": "Text"},
        "txtCurrentkill": {"path": base + "/Endless/Scores/Current/txtCurrentkill", "component": "Text"},
        "card": {"path": base},
        "reviveOffer": {"path": "panelEndgame/Image"},
        "starsRow": {"path": base + "/Normal/Stars"},
        "buttonRow": [{"path": base + "/Normal/" + b} for b in ("btnList", "btnRestart", "btnNext")]}},
        {"type": "Hide", "fields": {"win": {"path": base + "/titleWin"}, "fail": {"path": base + "/titleLose"},
                                    "next": {"path": base + "/Normal/btnNext"}}}]
    # Under the title; the buttons keep the card's bottom. A hidden row (the offer without a
    # video, the coins after a loss) closes up and the card shrinks.
    stack = {"type": "CardStack", "fields": {
        "rows": [{"path": base + p} for p in ("/Normal/Stars", "/Normal/Missions", "/Normal/Rewards", "/Normal/doubleC",
                                              "/Endless/Scores", "/Replay")],
        # with every row shown (stars, missions, coins, the video offer, replay) it fits 1080
        "top": 180, "spacing": 14, "bottom": 186}}
    return dim_panel("panelEndgame", 1260, 1020, card, extra, extra_children=[revive], card_comps=[stack])


def fade():
    return obj("Fade", [stretch(), image("#000000FF", raycast=False), {"type": "FadeScript", "fields": {
        "blockClick": {"path": "Fade/BlockClick"},
        "img": {"path": "Fade", "component": "Image"},
        "colorNormal": "#000000FF"}}], [obj("BlockClick", [stretch(), image("#00000000")])])


def root():
    end = "panelEndgame/Card/Normal"
    comps = [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 10, "matchWidthOrHeight": 1, "uiScaleMode": "ScaleToFit"}},
        {"type": "GUIManager", "fields": {
            "coinText": {"path": end + "/Rewards/CoinText"},
            "rewards": {"path": end + "/Rewards"},
            "doubleC": {"path": end + "/doubleC"},
            "resur": {"path": "panelEndgame/Image"},
            "endGameScript": {"path": "panelEndgame", "component": "EndGameScript"},
            "pauseGameScript": {"path": "panelPause", "component": "PauseGameScript"},
            "MissionPanel": {"path": "panelMission"},
            "fadeScript": {"path": "Fade", "component": "FadeScript"},
            "btnJoyLeft": {"path": "panelPause/Card/JoySide/btnJoyLeft"},
            "btnJoyRight": {"path": "panelPause/Card/JoySide/btnJoyRight"}}},
        {"type": "MissionManager", "fields": {
            "starNum": {"path": end + "/Rewards/CoinText/txtCoins", "component": "Text"},
            "starNumReward": {"path": end + "/Rewards/txtMissions", "component": "Text"},
            "JC": {"path": end + "/doubleC/txtAddition", "component": "Text"},
            "bonusLine": {"path": end + "/doubleC/txtBonus", "component": "Text"},
            "stars": [{"path": end + "/Stars/Slot%d/Lit" % k} for k in range(3)],
            "loadInfo": [{"path": "panelMission/Card/Missions", "component": "LoadInfoMission"},
                         {"path": end + "/Missions", "component": "LoadInfoMission"}]}},
        {"type": "BoosterManager"}]
    # The first child is left in the world by the level flow.
    children = [{"name": "BattleOrigin"}, hud(), mission_panel(), pause_panel(), end_panel(), fade()]
    return {"name": "GUI_", "components": comps, "children": children}


# ---- replay controls ----

def replay_controls():
    """The bar over a battle played back. Nothing in it catches the recorded taps (no raycast
    targets, no Button): ReplayControls works it from the viewer's own pointer and keys."""
    bar_w, bar_h = 1200, 150

    def control(name, caption, key, x, w, children=None):
        kids = [obj("Label", [rect(pos=(0, 12), size=(w, 50)), text(caption, 38, WHITE)]),
                obj("Key", [rect(pos=(0, -29), size=(w, 30)), text(key, 24, MUTED)])]
        return obj(name, [rect((0.5, 0.5), None, (0.5, 0.5), (x, -14), (w, 100)),
                          image(GREY, rounded(w, 100, 26), False),
                          {"type": "ReplayControlButton", "fields": {"action": name[3:].lower()}}],
                   kids + (children or []))

    bars = [obj("Bars", [rect(pos=(-84, 12), size=(30, 34))], [
        obj("BarL", [rect(pos=(-7, 0), size=(10, 32)), image(WHITE, raycast=False)]),
        obj("BarR", [rect(pos=(7, 0), size=(10, 32)), image(WHITE, raycast=False)])])]
    # "PAUSE" beside its bars; "▶ PLAY" (the bars hidden) in the same centred label
    pause = control("btnPause", "PAUSE", "Space", -260, 220, bars)
    pause["children"][0]["components"][0] = rect(pos=(14, 12), size=(190, 50))
    bar = obj("Bar", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (bar_w, bar_h)),
                      image(HUD_BG, rounded(bar_w, bar_h, 40), False)], [
        obj("Track", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -14), (bar_w - 60, 10)),
                      image("#FFFFFF30", rounded(bar_w - 60, 10, 5), False)], [
            obj("Fill", [stretch(), {"type": "Image", "fields": {
                "color": ORANGE, "sprite": rounded(bar_w - 60, 10, 5), "raycastTarget": False,
                "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}}])]),
        obj("Dot", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (34, 0), (24, 24)), image(RED, "sprites/demo/circle", False)]),
        obj("Title", [rect((0, 0.5), (0, 0.5), (0, 0.5), (54, 0), (150, 44)), text("REPLAY", 34, WHITE, "MiddleLeft")]),
        obj("Stop", [rect((0, 0.5), (0, 0.5), (0, 0.5), (54, -36), (150, 30)), text("Esc: stop", 24, MUTED, "MiddleLeft")]),
        pause,
        control("btnSlow", "0.5×", "◀", -65, 150),
        control("btnNormal", "1×", "Return", 75, 110),
        control("btnDouble", "2×", "▶", 195, 110),
        obj("Speed", [rect(pos=(310, -14), size=(100, 60)), text("1×", 44, GOLD)]),
        obj("Time", [rect(pos=(475, -14), size=(200, 50)), text("0:00 / 0:00", 30, WHITE)])])
    comps = [{"type": "RectTransform"},
             {"type": "Canvas", "fields": {"sortingOrder": 100, "matchWidthOrHeight": 1, "uiScaleMode": "ScaleToFit"}},
             {"type": "ReplayControls", "fields": {
                 "buttons": [{"path": "Bar/" + n, "component": "ReplayControlButton"}
                             for n in ("btnPause", "btnSlow", "btnNormal", "btnDouble")],
                 "pauseLabel": {"path": "Bar/btnPause/Label", "component": "Text"},
                 "pauseBars": {"path": "Bar/btnPause/Bars"},
                 "speedText": {"path": "Bar/Speed", "component": "Text"},
                 "timeText": {"path": "Bar/Time", "component": "Text"},
                 "progress": {"path": "Bar/Track/Fill", "component": "Image"}}}]
    return {"name": "ReplayControls", "components": comps, "children": [bar]}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    os.makedirs(SPRITES, exist_ok=True)
    header = "// Written by tools/make_battle_ui.py: change the script and run it again, not this file.\n"
    for path, top in ((OUT, root()), (CONTROLS_OUT, replay_controls())):
        with open(path, "w", encoding="utf-8") as f:
            f.write(header + json.dumps({"root": top}, indent=1, ensure_ascii=False) + "\n")
    ui_parts.write_sprites(SPRITES, "round", sprites)
    print("wrote %s, %s and %d sprites" % (os.path.relpath(OUT), os.path.relpath(CONTROLS_OUT), len(sprites)))


if __name__ == "__main__":
    main()
