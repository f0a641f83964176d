#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/Menu.scene.json), the mode catalogue
(assets/resources/ModeCatalogue.prefab.json), the sound prefabs (SoundManager, Audio), the battle
tutorial (canvasTutorial) and the menu's UI sprites. Tune the tables here and run the script;
never edit the generated JSON by hand.

    python3 tools/make_menu_scene.py
"""
import json
import math
import os

from ui_parts import obj  # beside this script
import wardrobe_panel  # beside this script

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The campaign: key, display name, levels, price in coins. The first mode is open from the start.
MODES = [
    ("Classic", "Classic", 15, 0),
    ("Blades", "Blade Arena", 12, 500),
    ("Gunfight", "Gunfight", 10, 1200),
]
LEVEL_BUTTONS = 15

# The booster shop: key, name, price, colour, symbol. The name, colour and symbol are the pause
# panel's (BOOSTERS in tools/make_battle_ui.py): one look and one name per booster everywhere.
BOOSTERS = [
    ("BOOSTER_HEALTH", "HEALTH", 100, "#E74C3CFF", "\u2665"),
    ("BOOSTER_STRENGH", "STRENGTH", 150, "#FF8A1FFF", "\u26A1"),
    ("BOOSTER_KILL", "KILL ALL", 300, "#9B59B6FF", "\u2620"),
]

# Components of teammates' areas, placed once they are on main.
HAVE_CAMERA_SLIDE = True
HAVE_SHOP = True
HAVE_FADE = True

MUSIC_TRACKS = ["sounds/music_a", "sounds/music_b", "sounds/music_c"]

INK = "#FFFFFFFF"
DIM = "#B9C3DCFF"
BG = "#141A2BFF"
PANEL = "#232C45F2"
CARD = "#2E3A5CFF"
ACCENT = "#F28C28FF"
SECOND = "#3D4C78FF"
DANGER = "#D9463BFF"
GOLD = "#FFC935FF"
SHADE = "#0A0E1AC0"

# ---- sprites ----

SPRITES = {
    "ui/button": {"shape": "RoundedBox", "size": [4, 1], "cornerRadius": 0.35},
    "ui/button_square": {"shape": "RoundedBox", "size": [1, 1], "cornerRadius": 0.18},
    "ui/panel": {"shape": "RoundedBox", "size": [16, 9], "cornerRadius": 0.5},
    "ui/card": {"shape": "RoundedBox", "size": [3, 4], "cornerRadius": 0.25},
    "ui/circle": {"shape": "Circle", "size": [1, 1]},
    "ui/rect": {"shape": "Rectangle", "size": [1, 1]},
    "ui/lock": {"shape": "RoundedBox", "size": [1, 0.8], "cornerRadius": 0.12},
    "ui/arrow_left": {"shape": "Polygon", "size": [1, 1], "points": [[0.3, -0.4], [0.3, 0.4], [-0.35, 0]]},
    "ui/arrow_right": {"shape": "Polygon", "size": [1, 1], "points": [[-0.3, 0.4], [-0.3, -0.4], [0.35, 0]]},
}


def star_points(outer=0.5, inner=0.21):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        pts.append([round(r * math.cos(a), 4), round(r * math.sin(a), 4)])
    return pts


SPRITES["ui/star"] = {"shape": "Polygon", "size": [1, 1], "points": star_points()}


def sprite(name):
    return "sprites/" + name


# ---- building blocks ----

def lock_icon(name, pos, size, color, hole):
    # A shackle (a ring: a disc with a hole) above the lock's body.
    w, h = size
    return obj(name, [rt(pos, size)], [
        obj("Shackle", [rt((0, h * 0.18), (w * 0.62, w * 0.62)), image(color, "ui/circle", False)], [
            obj("Hole", [rt((0, 0), (w * 0.36, w * 0.36)), image(hole, "ui/circle", False)])]),
        obj("Body", [rt((0, -h * 0.2), (w * 0.8, h * 0.56)), image(color, "ui/lock", False)])])


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch():
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, spr=None, raycast=True):
    f = {"color": color, "raycastTarget": raycast}
    if spr:
        f["sprite"] = sprite(spr)
    return {"type": "Image", "fields": f}


def text(s, size=48, color=INK, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def label(name, s, pos, size, fsize=48, color=INK, align="MiddleCenter", anchor=(0.5, 0.5)):
    return obj(name, [rt(pos, size, anchor), text(s, fsize, color, align)])


def button(name, caption, call=None, target="MenuManager", pos=(0, 0), size=(520, 120), color=ACCENT,
           fsize=52, anchor=(0.5, 0.5), extra=None, children=None, spr="ui/button", main=False, cancel=False):
    # main: the panel's main button, where the keyboard focus starts; cancel: the back key presses it
    fields = {k: True for k, on in (("defaultFocus", main), ("cancel", cancel)) if on}
    comps = [rt(pos, size, anchor), image(color, spr), {"type": "Button", "fields": fields} if fields else {"type": "Button"}]
    mb = {"type": "MenuButton", "fields": {}}
    if call:
        mb["fields"]["call"] = call
        if target is not None:
            mb["fields"]["target"] = {"path": target}
    comps.append(mb)
    comps += extra or []
    kids = [label("Text", caption, (0, 0), size, fsize)] if caption else []
    return obj(name, comps, kids + (children or []))


def back_button(call, target="MenuManager"):
    return button("btnBack", "", call, target, pos=(90, -90), size=(120, 120), color=SECOND,
                  anchor=(0, 1), spr="ui/button_square",
                  children=[obj("Arrow", [rt((0, 0), (70, 70)), image(INK, "ui/arrow_left", False)])])


def shade(name="Shade"):
    # Swallows presses meant for what lies under an overlay.
    return obj(name, [stretch(), image(SHADE, "ui/rect")])


def panel_box(children, size=(1100, 760), pos=(0, 0)):
    return obj("Box", [rt(pos, size), image(PANEL, "ui/panel")], children)


def coins_badge(name, live):
    value = [rt((30, 0), (200, 90)), text("0", 52, GOLD, "MiddleLeft")]
    if live:
        value.append({"type": "CoinLabel"})
    return obj(name, [rt((-60, -70), (330, 100), (1, 1), pivot=(1, 0.5)), image("#00000055", "ui/button", False)], [
        obj("Coin", [rt((-120, 0), (64, 64)), image(GOLD, "ui/circle", False)]),
        obj("Value", value),
    ])


# ---- panels ----

def gui_start():
    # Back: the back key (and Space, while no button has the focus) on the title opens the
    # exit flow, the "exit_game" placement and the exit panel the home rewards make ("Ca").
    return obj("GUIStart", [stretch(), {"type": "Back"}], [
        label("Title", "RAGBRAWL", (0, 300), (1400, 220), 170, INK),
        label("Tagline", "stick-figure physics brawler", (0, 180), (1200, 70), 46, DIM),
        button("btnPlay", "PLAY", "StartManager.one_player", pos=(0, 20), size=(600, 140), fsize=68),
        button("btnEndless", "ENDLESS", "StartManager.click_EndlessMode", pos=(-320, -150), size=(560, 120), color=SECOND),
        button("btnMultiplayer", "2 PLAYERS", "StartManager.click_Multiplayer", pos=(320, -150), size=(560, 120), color=SECOND),
        # Out to the sides of PLAY, clear of the rows below, so the keys still go ENDLESS -> PLAY.
        button("btnWardrobe", "WARDROBE", "WardrobePanel.open", wardrobe_panel.PATH, pos=(-760, 10), size=(300, 110),
               color=SECOND, fsize=44),
        button("btnSandbox", "SANDBOX", "StartManager.click_Sandbox", pos=(760, 10), size=(300, 110), color=SECOND,
               fsize=44),
        button("btnBoosters", "BOOSTERS", "StartManager.click_Boosters", pos=(-320, -300), size=(560, 120), color=SECOND),
        button("btnOptions", "OPTIONS", "StartManager.click_Options", pos=(320, -300), size=(560, 120), color=SECOND),
        button("btnReplays", "REPLAYS", "ReplaysPanel.open", "GUI_/GUIReplays", pos=(-320, -440), size=(360, 100),
               color=SECOND, fsize=44),
        button("btnExit", "QUIT", "StartManager.click_Exit", pos=(320, -440), size=(360, 100), color=DANGER, fsize=44),
        coins_badge("Coins", True),
        # Places kept free on the title for the daily reward, free coins and leaderboard buttons.
        obj("SlotDailyReward", [rt((80, -80), (180, 180), (0, 1), pivot=(0, 1))]),
        obj("SlotFreeCoins", [rt((80, -290), (180, 180), (0, 1), pivot=(0, 1))]),
        obj("SlotLeaderboard", [rt((-80, 80), (180, 180), (1, 0), pivot=(1, 0))]),
        obj("SlotExtra", [rt((80, 80), (180, 180), (0, 0), pivot=(0, 0))]),
        # The daily reward, free-coins video, lucky gift and leaderboards fill those slots
        # (tools/make_platform_prefabs.py); they listen for their videos while the title is shown.
        {"prefab": "Platform/HomeRewards"},
    ])


def gui_continue():
    return obj("GUIContinue", [stretch(), {"type": "ContinueScript", "fields": {
        "txtInfo": {"path": "GUI_/GUIContinue/Box/btnContinue/Info"},
        "txtbestKIll": {"path": "GUI_/GUIContinue/Box/BestKill"},
        "btnContinue": {"path": "GUI_/GUIContinue/Box/btnContinue"}}}], [
        panel_box([
            label("Heading", "SINGLE PLAYER", (0, 280), (900, 110), 76),
            button("btnContinue", "", "ContinueScript.OnClickContinue", "GUI_/GUIContinue", pos=(0, 90),
                   size=(820, 200), color=ACCENT, children=[
                       label("Caption", "CONTINUE", (0, 40), (800, 80), 58),
                       label("Info", "< An Optional >", (0, -40), (800, 70), 44, "#FFF3E0FF")]),
            button("btnModes", "CAMPAIGN", "StartManager.activeSelectMode", pos=(0, -110), size=(820, 130), color=SECOND),
            label("BestKill", "< best kill = 0 >", (0, -260), (900, 70), 44, DIM),
        ], size=(1100, 720)),
        back_button("StartManager.click_Back_Continue"),
    ])


def mode_card(i, key, name, levels, price):
    x = (i - (len(MODES) - 1) / 2) * 560
    path = "GUI_/GUISelectMode/Cards/" + key
    return obj(key, [rt((x, -20), (500, 640)), image(CARD, "ui/card", False),
                     {"type": "ButtonMode", "fields": {
                         "key": key,
                         "coinBZ": {"path": path + "/CoinBZ"},
                         "info": {"path": path + "/btnMode/Stars/Value"},
                         "bttnMode": {"path": path + "/btnMode"},
                         "bttnUnlock": {"path": path + "/btnUnlock"},
                         "txtPriceUnlock": {"path": path + "/btnUnlock/Price"},
                         "imgUnlock": {"path": path + "/Lock"},
                         "txtTitle": {"path": path + "/Title"},
                         "imageMap": {"path": path + "/btnMode/Picture"},
                         "colors": [INK, "#8C94ABFF"]}}], [
        label("Title", name, (0, 250), (480, 90), 56),
        obj("btnMode", [rt((0, 10), (440, 360)), image("#3A4872FF", "ui/card"), {"type": "Button"},
                        {"type": "MenuButton", "fields": {"call": "ButtonMode.OnClickButton", "target": {"path": path}}}], [
            obj("Picture", [rt((0, 40), (300, 220)), image(["#F28C28FF", "#E8533AFF", "#4FA3F7FF"][i % 3], "ui/panel", False)], [
                obj("Star", [rt((0, 0), (170, 170)), image("#FFFFFFE0", ["ui/mode_classic", "ui/mode_blades", "ui/mode_gunfight"][i % 3], False)])]),
            obj("Stars", [rt((0, -130), (300, 70))], [
                obj("Icon", [rt((-90, 0), (60, 60)), image(GOLD, "ui/star", False)]),
                # clear of the star: a gap between the icon and the count
                obj("Value", [rt((54, 0), (200, 70)), text("0/%d" % (levels * 3), 46, GOLD, "MiddleLeft")])]),
        ]),
        obj("Lock", [rt((0, 10), (440, 360)), image("#0A0E1AB0", "ui/card", False)], [
            lock_icon("Icon", (0, 30), (160, 160), INK, "#2B3350FF")]),
        button("btnUnlock", "", "", None, pos=(0, -250), size=(400, 110), color=ACCENT, children=[
            obj("Coin", [rt((-120, 0), (60, 60)), image(GOLD, "ui/circle", False)]),
            obj("Price", [rt((30, 0), (240, 90)), text(str(price), 52, INK, "MiddleLeft")])]),
        # The refusal: up for 2 s, or until tapped.
        hidden(button("CoinBZ", "", "ButtonMode.DismissCoinBZ", path, pos=(0, -250), size=(440, 120), color="#D9463BF0",
               children=[label("Text", "Not enough coins", (0, 14), (440, 60), 40),
                         label("Need", "%d needed" % price, (0, -30), (440, 40), 30, "#FFE3DEFF")])),
    ])


def gui_select_mode():
    cards = [mode_card(i, *m) for i, m in enumerate(MODES)]
    return obj("GUISelectMode", [stretch(),
                                 {"type": "SelectModeManager", "fields": {
                                     "bttnMode": [{"path": "GUI_/GUISelectMode/Cards/" + m[0], "component": "ButtonMode"} for m in MODES],
                                     "buyPanel": {"path": "GUI_/GUISelectMode/GUIBuyMode"},
                                     "buyQuestion": {"path": "GUI_/GUISelectMode/GUIBuyMode/Box/Body"},
                                     "buyBalance": {"path": "GUI_/GUISelectMode/GUIBuyMode/Box/Balance"},
                                     "celebratePanel": {"path": "GUI_/GUISelectMode/GUIModeUnlocked"},
                                     "celebrateText": {"path": "GUI_/GUISelectMode/GUIModeUnlocked/Box/Text"}}},
                                 {"type": "SelectModeScript", "fields": {"txtCoin": {"path": "GUI_/GUISelectMode/Coins/Value"}}}], [
        label("Heading", "CHOOSE A MODE", (0, -90), (1200, 120), 80, INK, anchor=(0.5, 1)),
        coins_badge("Coins", False),
        obj("Cards", [stretch(), {"type": "AutoTakeTotalStar"}], cards),
        button("btnMoreModes", "MORE MODES SOON", "StartManager.click_ComingSoon", pos=(0, 90), size=(560, 90),
               color=SECOND, fsize=38, anchor=(0.5, 0)),
        back_button("StartManager.modeMan_back"),
        buy_dialog(), celebrate_dialog(),
    ])


def hidden(o):
    o["active"] = False
    return o


def buy_dialog():
    # Asked before a mode's price is paid: "Unlock Blade Arena for 500?" and the balance.
    d = dialog("GUIBuyMode", "UNLOCK?", "", [
        label("Balance", "", (0, -20), (820, 60), 40, GOLD),
        button("btnBuy", "UNLOCK", "SelectModeManager.ConfirmBuy", "GUI_/GUISelectMode", pos=(190, -150),
               size=(320, 110), main=True),
        button("btnCancel", "CANCEL", "SelectModeManager.CancelBuy", "GUI_/GUISelectMode", pos=(-190, -150),
               size=(320, 110), color=SECOND, cancel=True)])
    d["children"][1]["children"][1]["components"][1]["fields"]["fontSize"] = 50
    return d


def celebrate_dialog():
    star = obj("Burst", [rt((0, 150), (200, 200)), image(GOLD, "ui/star", False), {"type": "StarPop", "fields": {"onShow": True, "seconds": 0.6}}])
    d = dialog("GUIModeUnlocked", "", "", [
        star,
        label("Text", "", (0, 10), (820, 90), 64, GOLD),
        button("btnPlay", "PLAY", "SelectModeManager.PlayCelebrated", "GUI_/GUISelectMode", pos=(190, -150),
               size=(320, 110), main=True),
        button("btnOk", "OK", "SelectModeManager.CloseCelebration", "GUI_/GUISelectMode", pos=(-190, -150),
               size=(320, 110), color=SECOND, cancel=True)])
    return d


def level_button(n):
    col, row = (n - 1) % 5, (n - 1) // 5
    x, y = (col - 2) * 250, 190 - row * 250
    path = "GUI_/GUISelect/Grid/Level%d" % n
    stars = [obj("Star%d" % k, [rt(((k - 1) * 56, -62), (54, 54)), image(GOLD, "ui/star", False)]) for k in range(3)]
    return obj("Level%d" % n, [rt((x, y), (210, 210)), image(ACCENT, "ui/button_square"), {"type": "Button"},
                               {"type": "MenuButton"},
                               {"type": "ButtonLevel", "fields": {
                                   "currentLevel": n,
                                   "txtInfo": {"path": path + "/Number"},
                                   "panelBlock": {"path": path + "/Block"},
                                   "sprStar": [{"path": path + "/Stars/Star%d" % k, "component": "Image"} for k in range(3)]}}], [
        obj("Number", [rt((0, 18), (200, 130)), text(str(n), 90)]),
        obj("Stars", [rt((0, 0), (210, 210))], [
            obj("Slot%d" % k, [rt(((k - 1) * 56, -62), (54, 54)), image("#00000050", "ui/star", False)]) for k in range(3)] + stars),
        obj("Block", [rt((0, 0), (210, 210)), image("#1B2236FF", "ui/button_square", False)], [
            lock_icon("Icon", (0, 0), (110, 110), "#8C94ABFF", "#1B2236FF")], active=False),
    ])


def gui_select():
    grid = [level_button(n) for n in range(1, LEVEL_BUTTONS + 1)]
    return obj("GUISelect", [stretch(), {"type": "LevelManager", "fields": {
        "btnLevels": [{"path": "GUI_/GUISelect/Grid/Level%d" % n, "component": "ButtonLevel"} for n in range(1, LEVEL_BUTTONS + 1)],
        "Title": {"path": "GUI_/GUISelect/Heading"}}}], [
        label("Heading", "Classic", (0, -90), (1200, 120), 80, INK, anchor=(0.5, 1)),
        obj("Grid", [rt((0, -60), (1300, 760))], grid),
        back_button("StartManager.levelMan_clickBack"),
    ])


def option_row(i, key, caption, x=-400, on_when_unset=False):
    y = 200 - i * 130
    path = "GUI_/GUIOptions/Box/" + key
    return obj(key, [rt((x, y), (900, 110)), {"type": "OptionChil", "fields": {
        "key": key, "onWhenUnset": on_when_unset, "bttn": [{"path": path + "/Switch", "component": "Button"}],
        "go_On": {"path": path + "/Switch/On"}, "go_Off": {"path": path + "/Switch/Off"}}}], [
        label("Caption", caption, (-200, 0), (500, 100), 54, INK, "MiddleLeft"),
        obj("Switch", [rt((280, 0), (260, 100)), image(SECOND, "ui/button"), {"type": "Button"}, {"type": "MenuButton"}], [
            obj("On", [rt((0, 0), (260, 100)), image("#3FBF6FFF", "ui/button", False)], [label("Text", "ON", (0, 0), (260, 100), 48)]),
            obj("Off", [rt((0, 0), (260, 100)), image("#5A6485FF", "ui/button", False)], [label("Text", "OFF", (0, 0), (260, 100), 48, DIM)],
                active=False)]),
    ])


def gui_options():
    box = "GUI_/GUIOptions/Box"
    joy = box + "/GUI_OPJoy/Box"
    joy_side = {"type": "OptionManager", "fields": {
        "JoyLeft": {"path": joy + "/JoyLeft"}, "JoyRight": {"path": joy + "/JoyRight"},
        "btnLeft": {"path": joy + "/btnLeft"}, "btnRight": {"path": joy + "/btnRight"},
        "GUI_OPJoy": {"path": box + "/GUI_OPJoy"},
        "txtSide": {"path": box + "/btnJoySide/Text", "component": "Text"}}}
    def slider(name, y, caption, value_fields):
        path = box + "/" + name
        return obj(name, [rt((480, y), (760, 110))], [
            label("Caption", caption, (-210, 0), (340, 100), 46, INK, "MiddleLeft"),
            obj("Slider", [rt((170, 0), (380, 60)), image("#151B2DFF", "ui/button"),
                           {"type": "Slider", "fields": dict({
                               "fillRect": {"path": path + "/Slider/Fill", "component": "RectTransform"},
                               "handleRect": {"path": path + "/Slider/Handle", "component": "RectTransform"}}, **value_fields)}], [
                obj("Fill", [rt((0, 0), (0, 0), (0, 0), (0.5, 1), pivot=(0, 0.5)), image(ACCENT, "ui/button", False)]),
                obj("Handle", [rt((0, 0), (70, 70)), image(INK, "ui/circle", False)])])])
    more = {"type": "AudioDisplayOptions", "fields": {
        "musicVolume": {"path": box + "/MusicVolume/Slider", "component": "Slider"},
        "soundVolume": {"path": box + "/SoundVolume/Slider", "component": "Slider"},
        "txtTrack": {"path": box + "/Track/Name", "component": "Text"},
        "fullOn": {"path": box + "/FullScreen/Switch/On"}, "fullOff": {"path": box + "/FullScreen/Switch/Off"},
        "tracks": len(MUSIC_TRACKS)}}
    volume = {"minValue": 0.0, "maxValue": 1.0, "value": 1.0}
    options = panel_box([
            label("Heading", "OPTIONS", (0, 400), (900, 110), 76),
            option_row(0, "MUSIC", "Music"),
            option_row(1, "SOUND", "Sound"),
            option_row(2, "VIBRATION", "Vibration"),
            slider("MusicVolume", 200, "Music volume", volume),
            slider("SoundVolume", 70, "Sound volume", volume),
            obj("Track", [rt((480, -60), (760, 110))], [
                label("Caption", "Music", (-210, 0), (340, 100), 46, INK, "MiddleLeft"),
                button("btnPrev", "", "AudioDisplayOptions.PreviousTrack", box, pos=(10, 0), size=(80, 80), color=SECOND,
                       spr="ui/button_square", children=[obj("Arrow", [rt((0, 0), (44, 44)), image(INK, "ui/arrow_left", False)])]),
                label("Name", "SHUFFLE", (170, 0), (220, 80), 40, GOLD),
                button("btnNext", "", "AudioDisplayOptions.NextTrack", box, pos=(330, 0), size=(80, 80), color=SECOND,
                       spr="ui/button_square", children=[obj("Arrow", [rt((0, 0), (44, 44)), image(INK, "ui/arrow_right", False)])])]),
            obj("FullScreen", [rt((480, -190), (760, 110))], [
                label("Caption", "Full screen (F11)", (-170, 0), (420, 100), 46, INK, "MiddleLeft"),
                button("Switch", "", "AudioDisplayOptions.ToggleFullScreen", box, pos=(220, 0), size=(260, 100), color=SECOND,
                       children=[
                    obj("On", [rt((0, 0), (260, 100)), image("#3FBF6FFF", "ui/button", False)], [label("Text", "ON", (0, 0), (260, 100), 48)],
                        active=False),
                    obj("Off", [rt((0, 0), (260, 100)), image("#5A6485FF", "ui/button", False)], [label("Text", "OFF", (0, 0), (260, 100), 48, DIM)])])]),
            option_row(4, "HEALTHBARS", "Health bars", on_when_unset=True),
            obj("Speed", [rt((-400, -190), (900, 130)), {"type": "SpeedgameScript", "fields": {
                "slider": {"path": box + "/Speed/Slider"}, "txtInfo": {"path": box + "/Speed/Caption"}}}], [
                label("Caption", "gamespeed: 0.6", (-200, 20), (500, 80), 46, INK, "MiddleLeft"),
                obj("Slider", [rt((280, 0), (380, 60)), image("#151B2DFF", "ui/button"),
                               {"type": "Slider", "fields": {"minValue": 0.2, "maxValue": 1.0, "value": 0.6,
                                                             "fillRect": {"path": box + "/Speed/Slider/Fill", "component": "RectTransform"},
                                                             "handleRect": {"path": box + "/Speed/Slider/Handle", "component": "RectTransform"}}}], [
                    obj("Fill", [rt((0, 0), (0, 0), (0, 0), (0.5, 1), pivot=(0, 0.5)), image(ACCENT, "ui/button", False)]),
                    obj("Handle", [rt((0, 0), (70, 70)), image(INK, "ui/circle", False)])]),
            ]),
            button("btnJoySide", "JOYSTICK: LEFT", "OptionManager.clickOpJoy", "GUI_/GUIOptions/Box", pos=(330, -320),
                   size=(400, 100), color=SECOND, fsize=40),
            button("btnControls", "CONTROLS", "ControlsPanel.Open", "GUI_/GUIOptions", pos=(700, -320),
                   size=(300, 100), color=SECOND, fsize=40),
            obj("GUI_OPJoy", [stretch()], [
                shade(),
                obj("Box", [rt((0, 0), (900, 520)), image(PANEL, "ui/panel")], [
                    label("Heading", "JOYSTICK SIDE", (0, 180), (800, 100), 64),
                    button("JoyLeft", "LEFT", "OptionManager.clickActiveLeft", "GUI_/GUIOptions/Box", pos=(-200, 10),
                           size=(340, 130), color=SECOND),
                    button("JoyRight", "RIGHT", "OptionManager.clickActiveRight", "GUI_/GUIOptions/Box", pos=(200, 10),
                           size=(340, 130), color=SECOND),
                    obj("btnLeft", [rt((-200, 10), (340, 130)), image(ACCENT, "ui/button", False)],
                        [label("Text", "LEFT  \u2713", (0, 0), (340, 130), 52)]),
                    obj("btnRight", [rt((200, 10), (340, 130)), image(ACCENT, "ui/button", False)],
                        [label("Text", "RIGHT  \u2713", (0, 0), (340, 130), 52)], active=False),
                    button("btnDone", "DONE", "OptionManager.clickBack", "GUI_/GUIOptions/Box", pos=(0, -170),
                           size=(300, 100), color=ACCENT, fsize=46),
                ])]),
        ], size=(1760, 860))
    options["components"] += [joy_side, more]
    controls = {"type": "ControlsPanel", "fields": {
        "panel": {"path": "GUI_/GUIOptions/GUI_Controls"},
        "txtMessage": {"path": "GUI_/GUIOptions/GUI_Controls/Box/Message", "component": "Text"},
        "rows": [{"path": "GUI_/GUIOptions/GUI_Controls/Box/%s/%s" % (col, action), "component": "BindingRow"}
                 for col, _, _, rows in CONTROL_COLUMNS for action, _, _ in rows]}}
    return obj("GUIOptions", [stretch(), controls],
               [shade(), options, back_button("StartManager.click_Back_Options"), gui_controls()])


# The CONTROLS panel's columns: (object, heading, colour, rows of (action, caption, default key)).
# The actions are the engine's key bindings; the default keys only fill the scene before it runs.
CONTROL_COLUMNS = [
    ("P2", "PLAYER 2", "#5B93FFFF", [("Up", "UP", "W"), ("Left", "LEFT", "A"), ("Down", "DOWN", "S"), ("Right", "RIGHT", "D")]),
    ("P1", "PLAYER 1", "#FF6A52FF", [("Up2", "UP", "ARROW UP"), ("Left2", "LEFT", "ARROW LEFT"),
                                     ("Down2", "DOWN", "ARROW DOWN"), ("Right2", "RIGHT", "ARROW RIGHT")]),
    ("Pad", "PAD", GOLD, [("PadSubmit", "PRESS", "A"), ("PadBack", "BACK", "B"), ("PadPause", "PAUSE", "START")]),
]


MOVE_TIP = ("Drag the on-screen stick, or hold {keys}, or push the pad's left stick.\n"
            "It turns you rather than points: right holds your angle, up spins you,\n"
            "left spins you faster, down spins you back. You lunge along it too.")
FIGHT_TIP = ("Swing your limbs into enemies. Grab weapons by touching them.\n"
             "Escape (the pad's {pause}) pauses; Return (the pad's {press}) presses a button.\n"
             "Keys and pad buttons can be changed in OPTIONS > CONTROLS.")


def gui_controls():
    box = "GUI_/GUIOptions/GUI_Controls/Box"
    columns = []
    for c, (col, heading, color, rows) in enumerate(CONTROL_COLUMNS):
        x = (c - 1) * 500
        kids = [label("Heading", heading, (0, 230), (460, 80), 48, color)]
        for r, (action, caption, key) in enumerate(rows):
            path = "%s/%s/%s" % (box, col, action)
            kids.append(button(action, "", None, pos=(0, 130 - r * 100), size=(460, 88), color=SECOND, extra=[
                {"type": "BindingRow", "fields": {"action": action, "bttn": {"path": path, "component": "Button"},
                                                  "txtKey": {"path": path + "/Key", "component": "Text"}}}], children=[
                label("Action", caption, (-150, 0), (140, 80), 36, INK, "MiddleLeft"),
                label("Key", key, (60, 0), (320, 80), 36, GOLD, "MiddleRight")]))
        columns.append(obj(col, [rt((x, 0), (480, 600))], kids))
    return obj("GUI_Controls", [stretch()], [
        shade(),
        obj("Box", [rt((0, 0), (1620, 860)), image(PANEL, "ui/panel")], [
            label("Heading", "CONTROLS", (0, 350), (900, 100), 72),
        ] + columns + [
            label("Message", "Click a row, then press the new key or button.", (0, -250), (1500, 70), 38, DIM),
            button("btnReset", "RESET TO DEFAULTS", "ControlsPanel.ResetDefaults", "GUI_/GUIOptions", pos=(-260, -350),
                   size=(520, 100), color=SECOND, fsize=42),
            button("btnDone", "DONE", "ControlsPanel.Close", "GUI_/GUIOptions", pos=(260, -350), size=(360, 100),
                   fsize=46, main=True, cancel=True),
        ])], active=False)


def booster_item(i, key, name, price, color, symbol):
    x = (i - 1) * 420
    path = "GUI_/GUIBoosters/Box/Items/" + key
    shop = [{"type": "Item_Booster", "fields": {
                         "coinbz": {"path": path + "/CoinBZ"}, "txtValue": {"path": path + "/Owned", "component": "Text"},
                         "key_Booster": key, "keyUI": name, "price": price,
                         "btnBuy": {"path": path + "/btnBuy", "component": "Button"}}}] if HAVE_SHOP else []
    # The kill booster can also be had for a "dj_mfzs" video, offered in place of its buy button.
    video = []
    if key == "BOOSTER_KILL":
        shop = shop + [{"type": "BoosterAD", "fields": {
            "p": {"path": path + "/btnVideo"}, "p2": {"path": path + "/btnBuy"},
            "t": {"path": path + "/Owned"}, "btnAD": {"path": path + "/btnVideo", "component": "Button"}}}]
        video = [obj("btnVideo", [rt((0, -160), (300, 100)), image("#2F8F4FFF", "ui/button"), {"type": "Button"}],
                     [label("Text", "WATCH \u25B6 +1", (0, 0), (300, 100), 42)], active=False)]
    return obj(key, [rt((x, 0), (380, 460)), image(CARD, "ui/card", False)] + shop, video + [
        obj("Icon", [rt((0, 120), (170, 170)), image(color, "ui/circle", False)], [
            label("Symbol", symbol, (0, 0), (170, 170), 96)]),
        label("Name", name, (0, 0), (360, 70), 44),
        label("Owned", "X 0", (0, -65), (360, 60), 40, DIM),
        button("btnBuy", "", None, None, pos=(0, -160), size=(300, 100), color=ACCENT, children=[
            obj("Coin", [rt((-85, 0), (54, 54)), image(GOLD, "ui/circle", False)]),
            obj("Price", [rt((25, 0), (170, 90)), text(str(price), 48, INK, "MiddleLeft")])]),
        obj("CoinBZ", [rt((0, -160), (360, 110)), image("#D9463BE0", "ui/button", False)], [
            label("Text", "Not enough coins", (0, 0), (360, 100), 34)], active=False),
    ])


def gui_boosters():
    shop = [{"type": "Booster_Item", "fields": {
        "txtCoin": {"path": "GUI_/GUIBoosters/Box/Coins/Value", "component": "Text"},
        "eventbuy": {"path": "GUI_/GUIBoosters/Box/Banner", "component": "EventAnimBuyCompleted"}}}] if HAVE_SHOP else []
    banner = [{"type": "Animator", "fields": {"clips": ["ui/BannerPop"], "unscaledTime": True}},
              {"type": "EventAnimBuyCompleted", "fields": {
                  "txtTitle": {"path": "GUI_/GUIBoosters/Box/Banner/Text", "component": "Text"},
                  "anim": {"path": "GUI_/GUIBoosters/Box/Banner", "component": "Animator"},
                  "panel": {"path": "GUI_/GUIBoosters/Box/Banner"}}}] if HAVE_SHOP else []
    return obj("GUIBoosters", [stretch()] + shop, [
        shade(),
        panel_box([
            label("Heading", "BOOSTERS", (0, 320), (900, 110), 76),
            obj("Coins", [rt((380, 320), (300, 90)), image("#00000055", "ui/button", False)], [
                obj("Coin", [rt((-100, 0), (56, 56)), image(GOLD, "ui/circle", False)]),
                obj("Value", [rt((30, 0), (180, 80)), text("0", 48, GOLD, "MiddleLeft"), {"type": "CoinLabel"}])]),
            obj("Items", [rt((0, -30), (1300, 480))], [booster_item(i, *b) for i, b in enumerate(BOOSTERS)]),
            obj("Banner", [rt((0, -330), (700, 90)), image("#3FBF6FE0", "ui/button", False)] + banner, [
                label("Text", "", (0, 0), (680, 80), 44)]),
        ], size=(1400, 820)),
        back_button("StartManager.clik_Back_Boosters"),
    ])


# Panels list their main button first: the keyboard's focus starts on the first focusable.
# Every panel is active in the file so its components wake with the scene; the menu hides the
# ones not shown on its first frame.
def dialog(name, heading, body, buttons):
    return obj(name, [stretch()], [
        shade(),
        obj("Box", [rt((0, 0), (900, 520)), image(PANEL, "ui/panel")], [
            label("Heading", heading, (0, 160), (820, 110), 70),
            label("Body", body, (0, 40), (820, 100), 44, DIM),
        ] + buttons),
    ])


def gui_exit():
    return dialog("GUIExit", "QUIT?", "Leave the game now?", [
        button("btnYes", "QUIT", "StartManager.click_Yes_Exit", pos=(-190, -140), size=(320, 110), color=DANGER),
        # STAY takes the focus, so a stray Return or Space does not quit
        button("btnNo", "STAY", "StartManager.click_No_Exit", pos=(190, -140), size=(320, 110), color=ACCENT,
               main=True)])


def gui_coming_soon():
    return dialog("GUIComingSoon", "COMING SOON", "New modes are on their way.", [
        button("btnOk", "OK", "StartManager.click_Back_ComingSoon", pos=(0, -140), size=(320, 110))])


def gui_multiplayer():
    # The sides, colours and keys the arenas' labels show (tools/make_mode_arenas.py).
    def side(name, who, keys, x, color, bound):
        keys_label = label("Keys", keys, (0, -26), (400, 44), 32, DIM)
        keys_label["components"].append({"type": "BindingLabel", "fields": {"format": bound}})
        return obj(name, [rt((x, 44), (400, 100))], [
            label("Who", who, (0, 22), (400, 56), 44, color), keys_label])
    return dialog("GUIMultiplayer", "TWO PLAYERS", "", [
        side("Left", "◀ PLAYER 2", "W A S D · pad 1", -210, "#5B93FFFF", "{P2} · pad 1"),
        side("Right", "PLAYER 1 ▶", "arrow keys · pad 2", 210, "#FF6A52FF", "{P1} · pad 2"),
        button("btn2Player", "STICKS", "StartManager.click_2Player", pos=(-200, -80), size=(360, 120)),
        button("btn2PlayerBoxer", "BOXERS", "StartManager.click_2PlayerBoxer", pos=(200, -80), size=(360, 120)),
        button("btnBack", "BACK", "StartManager.click_Back_Multiplayer", pos=(-102, -200), size=(190, 68), color=SECOND, fsize=34,
               cancel=True),
        button("btnOnline", "ONLINE", "OnlineButton.open", None, pos=(306, -200), size=(190, 68), fsize=34, extra=[{"type": "OnlineButton"}]),
        button("btnVsCpu", "VS CPU", "VersusCpuMenu.open", "GUI_/GUIVsCpu", pos=(102, -200), size=(190, 68), fsize=34),
        button("btnBestOf", "BEST OF 1", "VersusCpuMenu.cycleBestOf", "GUI_/GUIVsCpu", pos=(-306, -200), size=(190, 68),
               color=SECOND, fsize=32)])


def gui_vs_cpu():
    # Player 2 (W A S D, the left stick) against the computer, in either arena.
    call = lambda m: "VersusCpuMenu." + m
    d = dialog("GUIVsCpu", "VS CPU", "Player 2 against the computer.", [
        # One row per arena, one column per level, easiest on the left.
        button("btnSticksEasy", "STICKS  EASY", call("sticksEasy"), "GUI_/GUIVsCpu", pos=(-270, -42), size=(260, 72), fsize=26),
        button("btnSticksNormal", "STICKS  NORMAL", call("sticksNormal"), "GUI_/GUIVsCpu", pos=(0, -42), size=(260, 72), fsize=26, main=True),
        button("btnSticksHard", "STICKS  HARD", call("sticksHard"), "GUI_/GUIVsCpu", pos=(270, -42), size=(260, 72), fsize=26, color=DANGER),
        button("btnBoxersEasy", "BOXERS  EASY", call("boxersEasy"), "GUI_/GUIVsCpu", pos=(-270, -122), size=(260, 72), fsize=26),
        button("btnBoxersNormal", "BOXERS  NORMAL", call("boxersNormal"), "GUI_/GUIVsCpu", pos=(0, -122), size=(260, 72), fsize=26),
        button("btnBoxersHard", "BOXERS  HARD", call("boxersHard"), "GUI_/GUIVsCpu", pos=(270, -122), size=(260, 72), fsize=26, color=DANGER),
        button("btnBack", "BACK", call("close"), "GUI_/GUIVsCpu", pos=(0, -198), size=(220, 52), color=SECOND, fsize=36, cancel=True),
        button("btnBestOf", "BEST OF 1", call("cycleBestOf"), "GUI_/GUIVsCpu", pos=(-270, -198), size=(220, 52), color=SECOND, fsize=32)])
    d["components"].append({"type": "VersusCpuMenu", "fields": {
        "start": {"path": "MenuManager", "component": "StartManager"}, "panel": {"path": "GUI_/GUIVsCpu"},
        "under": {"path": "GUI_/GUIMultiplayer"},
        "bestOfTexts": [{"path": p + "/btnBestOf/Text", "component": "Text"} for p in ("GUI_/GUIMultiplayer/Box", "GUI_/GUIVsCpu/Box")]}})
    return d


def fade():
    # The screen fade over everything, with the blocker that swallows taps while it runs.
    if not HAVE_FADE:
        return []
    return [obj("Fade", [stretch(), image("#000000FF", "ui/rect", False),
                         {"type": "FadeScript", "fields": {"img": {"path": "GUI_/Fade", "component": "Image"},
                                                           "blockClick": {"path": "GUI_/Fade/Block"},
                                                           "colorNormal": "#0A0E1AFF"}}], [
        obj("Block", [stretch(), image("#00000000", "ui/rect")])])]


BANNER_POP = {"loop": False, "length": 1.6, "tracks": [
    {"path": "", "property": "Scale", "keys": [[0, 0.6, 0.6, 1], [0.12, 1.08, 1.08, 1], [0.2, 1, 1, 1]]},
    {"path": "", "property": "Alpha", "keys": [[0, 1], [1.2, 1], [1.6, 0]]}]}


def gui_replays():
    box = "GUI_/GUIReplays"
    # Six rows a page: the last battle first (orange), then the saved ones, newest first. The
    # panel writes each row's name (left) and its level and length, or why it cannot play (right).
    # A saved row (not the last battle: the game rewrites that itself) has a DELETE that turns
    # into "Delete?" YES / NO; NO is the back key's, so Escape keeps the file.
    rows = [button("Row%d" % i, "", "ReplaysPanel.play%d" % i, box, pos=(0, 220 - i * 92), size=(1080, 80),
                   color=ACCENT if i == 0 else SECOND, fsize=40) for i in range(6)]
    for r in rows:
        r["children"] = [
            label("Text", "", (-235, 0), (570, 80), 38, align="MiddleLeft"),
            label("Info", "", (200, 0), (310, 80), 30, DIM, align="MiddleRight"),
            button("btnDelete", "DELETE", None, None, pos=(455, 0), size=(150, 58), color=CARD, fsize=28),
            obj("Confirm", [rt((285, 0), (490, 80))], [
                label("Ask", "Delete?", (-140, 0), (200, 80), 32, INK, align="MiddleRight"),
                button("btnYes", "YES", None, None, pos=(35, 0), size=(120, 58), color=DANGER, fsize=30),
                button("btnNo", "NO", None, None, pos=(175, 0), size=(120, 58), color=CARD, fsize=30, cancel=True)],
                active=False)]
    pager = obj("Pager", [rt((0, -322), (1080, 70))], [
        button("btnPrev", "", "ReplaysPanel.previousPage", box, pos=(-330, 0), size=(90, 70), color=SECOND,
               spr="ui/button_square", children=[obj("Arrow", [rt((0, 0), (44, 44)), image(INK, "ui/arrow_left", False)])]),
        label("Page", "", (0, 0), (400, 70), 32, DIM),
        button("btnNext", "", "ReplaysPanel.nextPage", box, pos=(330, 0), size=(90, 70), color=SECOND,
               spr="ui/button_square", children=[obj("Arrow", [rt((0, 0), (44, 44)), image(INK, "ui/arrow_right", False)])])])
    return obj("GUIReplays", [stretch(), {"type": "ReplaysPanel", "fields": {"titlePanel": {"path": "GUI_/GUIStart"}}}], [
        shade(),
        panel_box(rows + [
            label("Heading", "REPLAYS", (0, 340), (900, 100), 70),
            label("Empty", "No replays yet: play a battle first.", (0, 0), (900, 80), 44, DIM),
            pager,
            label("Keys", "SPACE pause   LEFT slow   RIGHT 2x   ENTER normal   ESC stop", (0, -392), (1000, 44), 28, DIM),
        ], size=(1200, 880)),
        back_button("ReplaysPanel.close", box)])


# ---- the scene ----

def world_backdrop():
    # World-space scenery the menu camera slides across.
    objs = [obj("Backdrop", [{"type": "SpriteRenderer", "fields": {"sprite": sprite("ui/rect"), "color": BG, "sortingOrder": -100}},
                             {"type": "BackgroundAutoScale", "fields": {"_update": True}}])]
    objs[0]["transform"] = {"position": [0, 0, 5]}
    for i, (x, y, s, c) in enumerate([(-20, -8, 9, "#1E2740FF"), (-6, 10, 6, "#1B2A45FF"), (14, -6, 11, "#202A48FF"),
                                      (30, 8, 7, "#1D2742FF"), (46, -9, 10, "#1F2945FF"), (62, 6, 8, "#1C2743FF")]):
        objs.append({"name": "Disc%d" % i, "transform": {"position": [x, y], "scale": [s, s]},
                     "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite("ui/circle"), "color": c, "sortingOrder": -50}}]})
    floor = {"name": "Floor", "transform": {"position": [20, -15], "scale": [200, 1.5]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite("ui/rect"), "color": "#2A3558FF", "sortingOrder": -40}}]}
    return objs + [floor]


def audio_prefab():
    # Every scene with music instances this: the music player, its two sources and the settings
    # component over them. The names are the ones the video panels turn down while a video plays.
    return {"root": obj("Audio", [{"type": "MusicAndSoundMan"}], [
        obj("MusicBg", [{"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "volume": 0.55}},
                        {"type": "MusicManager", "fields": {
                            "clipsBG": MUSIC_TRACKS,
                            "admusicBG": {"path": "MusicBg", "component": "AudioSource"},
                            "adCountTime": {"path": "MusicCountTime", "component": "AudioSource"}}}], tag="MUSIC"),
        obj("MusicCountTime", [{"type": "AudioSource", "fields": {"clip": "sounds/countdown", "playOnAwake": False}}]),
    ])}


def menu_scene():
    gui = obj("GUI_", [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5}}], [
        gui_start(), gui_continue(), gui_select_mode(), gui_select(), gui_options(), gui_boosters(),
        gui_multiplayer(), gui_coming_soon(), gui_exit(), gui_replays(), wardrobe_panel.panel(), gui_vs_cpu()] + fade())
    camera = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "fields": {"orthographicSize": 16, "backgroundColor": BG}}]}
    if HAVE_CAMERA_SLIDE:
        camera["components"].append({"type": "EffectFadeCamera", "fields": {
            "From": [0, 0, -10], "To": [[40, 0, -10], [-40, 0, -10]], "duration": 2.5}})
    manager = {"name": "MenuManager", "components": [
        {"type": "StartManager", "fields": {p: {"path": "GUI_/" + p} for p in [
            "GUIStart", "GUISelectMode", "GUISelect", "GUIContinue", "GUIComingSoon", "GUIExit", "GUIOptions",
            "GUIBoosters", "GUIMultiplayer"]} | ({"fade": {"path": "GUI_/Fade", "component": "FadeScript"}} if HAVE_FADE else {})},
        {"type": "Init"}]}
    # The ad facade comes first, so the host is attached before any panel asks it anything.
    return {"objects": [{"prefab": "Platform/ADManager"}, camera] + world_backdrop() + [manager, {"prefab": "Audio"}, {"prefab": "SoundManager"}, gui]}


def catalogue():
    return {"root": obj("ModeCatalogue", [], [
        obj(key, [{"type": "ModeRecord", "fields": {"keyMode": key, "nameUI": name, "maxLevel": levels, "price": price,
                                                    "indexMode": i}}])
        for i, (key, name, levels, price) in enumerate(MODES)])}


def sound_prefab():
    src = lambda name: {"type": "AudioSource", "fields": {"playOnAwake": False}}
    return {"root": obj("SoundManager", [
        {"type": "SoundManager", "fields": {
            "Audio_Dame": {"path": "SoundDame", "component": "AudioSource"},
            "Audio_Hit": {"path": "SoundHit", "component": "AudioSource"},
            "Audio_Fx": {"path": "SoundFx", "component": "AudioSource"},
            "clipHit": "sounds/hit", "clipDame": "sounds/punch", "clipDead_Player": "sounds/dead",
            "clipShot": "sounds/shot", "clipSaw": "sounds/saw", "clipCountdown": "sounds/countdown",
            "clipButton": "sounds/button"}}], [
        obj("SoundDame", [src("SoundDame")]), obj("SoundHit", [src("SoundHit")]), obj("SoundFx", [src("SoundFx")])])}


def tutorial_prefab():
    p = ""
    def page(name, heading, body, active, bound):
        # bound: the body with the key names left to the bindings ("{P2}", "{PAUSE}", ...)
        text_label = label("Body", body, (0, 185), (1500, 150), 40, DIM)
        text_label["components"].append({"type": "BindingLabel", "fields": {"format": bound}})
        return obj(name, [stretch()], [
            label("Heading", heading, (0, 320), (1400, 120), 80), text_label], active=active)

    def selected(name, caption):
        # The chosen side's button: a gold frame and a tick.
        return obj(name, [stretch()], [
            obj("Frame", [rt((0, 0), (460, 140)), image(GOLD, "ui/button", False)]),
            obj("Face", [rt((0, 0), (440, 120)), image(ACCENT, "ui/button", False)]),
            label("Text", "✓ " + caption, (0, 0), (440, 120), 52)], active=False)
    return {"root": obj("canvasTutorial", [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 50, "matchWidthOrHeight": 0.5}},
                                           {"type": "TutorialManager", "fields": {
                                               "joystickTip": {"path": "Panel/JoystickTip"}, "ControlTip": {"path": "Panel/ControlTip"},
                                               "btnNext": {"path": "Panel/btnNext"},
                                               "panelBlockLeft": {"path": "Panel/BlockLeft"},
                                               "panelBlockRight": {"path": "Panel/BlockRight"},
                                               "selectedLeft": {"path": "Panel/btnLeft/Selected"},
                                               "selectedRight": {"path": "Panel/btnRight/Selected"},
                                               "statusA": {"path": "Panel/Dots/A", "component": "Image"},
                                               "statusB": {"path": "Panel/Dots/B", "component": "Image"},
                                               "spr": [sprite("ui/dot_on"), sprite("ui/dot_off")]}}], [
        obj("Panel", [stretch(), image("#0A0E1AD8", "ui/rect")], [
            # The unchosen half is dimmed behind the words and buttons, so the title stays whole.
            obj("BlockLeft", [rt((0, 0), (0, 0), (0, 0), (0.5, 1)), image("#00000080", "ui/rect", False)]),
            obj("BlockRight", [rt((0, 0), (0, 0), (0.5, 0), (1, 1)), image("#00000080", "ui/rect", False)]),
            page("JoystickTip", "HOW TO MOVE", MOVE_TIP.format(keys="W A S D"), True, MOVE_TIP.format(keys="{P2}")),
            page("ControlTip", "HOW TO FIGHT", FIGHT_TIP.format(pause="START", press="A"), False,
                 FIGHT_TIP.format(pause="{PAUSE}", press="{SUBMIT}")),
            button("btnLeft", "STICK LEFT", "TutorialManager.setJoyLeft", "", pos=(-300, -60), size=(440, 120), color=SECOND,
                   children=[selected("Selected", "STICK LEFT")]),
            button("btnRight", "STICK RIGHT", "TutorialManager.setJoyRight", "", pos=(300, -60), size=(440, 120), color=SECOND,
                   children=[selected("Selected", "STICK RIGHT")]),
            button("btnNext", "NEXT", "TutorialManager.TipControl", "", pos=(0, -230), size=(360, 110), main=True),
            button("btnDone", "DONE", "TutorialManager.clickDone", "", pos=(-220, -380), size=(380, 110), main=True, cancel=True),
            button("btnNever", "DON'T SHOW AGAIN", "TutorialManager.NeverShowAgain", "", pos=(220, -380),
                   size=(460, 110), color=SECOND, fsize=40),
            obj("Dots", [rt((0, 90), (200, 40))], [
                obj("A", [rt((-30, 0), (34, 34)), image(INK, "ui/dot_on", False)]),
                obj("B", [rt((30, 0), (34, 34)), image(INK, "ui/dot_off", False)])]),
        ])])}


SPRITES["ui/dot_on"] = {"shape": "Circle", "size": [1, 1], "color": "#F28C28"}
SPRITES["ui/dot_off"] = {"shape": "Circle", "size": [1, 1], "color": "#5A6485"}


def fix_paths(node, prefix=""):
    return node


def write(rel, data, header):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// " + header + "\n// Written by tools/make_menu_scene.py: edit the script, not this file.\n")
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    for name, s in SPRITES.items():
        write("resources/sprites/%s.sprite.json" % name, s, "Menu sprite.")
    write("scenes/Menu.scene.json", menu_scene(), "The menu (build index 0): title, continue, modes, levels, options, boosters, dialogs.")
    write("resources/ModeCatalogue.prefab.json", catalogue(), "The campaign's modes in display order (read by the mode list and by direct level launches).")
    write("resources/SoundManager.prefab.json", sound_prefab(), "The sound-effect player; the first copy survives scene loads.")
    write("resources/Audio.prefab.json", audio_prefab(), "The music player and the sound settings of every scene with music (the menu, every battle).")
    write("resources/ui/BannerPop.anim.json", BANNER_POP, "The booster shop's purchase banner: a pop, a pause, a fade.")
    write("resources/canvasTutorial.prefab.json", tutorial_prefab(), "The battle tutorial the level flow opens over a battle.")


if __name__ == "__main__":
    main()
