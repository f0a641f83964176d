#!/usr/bin/env python3
"""Writes the platform prefabs under assets/resources/Platform/: the ad facade's object, the
exit panel's root ("Ca") and the home screen's rewards (daily reward, free-coins video, lucky
number gift, leaderboard button, back key). Tune the tables here and run the script; never edit
the generated JSON by hand."""

import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "resources" / "Platform"
HEADER = "// Written by tools/make_platform_prefabs.py: edit the script and run it, not this file.\n"

# The daily cycle: per day button its name (also its preference key) and its coins.
DAYS = [("Day 1", 100), ("Day 2", 150), ("Day 3", 200), ("Day 4", 250), ("Day 5", 300), ("Day 6", 500)]
LUCKY_SPINS = 3          # payouts before the lucky gift disarms
LUCKY_FRAME_SECONDS = 0.08
BOARD_STARS = "ragbrawl.stars"
BOARD_KILLS = "ragbrawl.bestkill"
ONLINE_CHECK = "https://example.com/"  # any well-known address answers the internet check

GOLD, INK, NIGHT = "#FFC43D", "#1B1B2A", "#101426F0"


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def at(x, y, w, h):
    """A box of w x h UI units centred at (x, y) from the bottom-left of the parent."""
    return rect((0, 0), (0, 0), (x, y), (w, h))


def corner(ax, ay, x, y, w, h):
    """A box of w x h centred at (x, y) from the corner (ax, ay) of the parent (0 or 1 each)."""
    return rect((ax, ay), (ax, ay), (x, y), (w, h))


def fill():
    return rect((0, 0), (1, 1))


def image(color, raycast=True, sprite=None):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def label(name, value, size, place=None, color="#FFFFFF", extra=()):
    return {"name": name, "components": [place or fill(), text(value, size, color), *extra]}


def button(name, caption, place, color, size=40, caption_color="#FFFFFF", children=(), active=True, extra=(),
           sprite="sprites/ui/button", cancel=False, main=False):
    # cancel: the panel's way out, pressed by the back key; main: where the keyboard focus starts
    fields = {k: True for k, on in (("cancel", cancel), ("defaultFocus", main)) if on}
    b = {"type": "Button", "fields": fields} if fields else {"type": "Button"}
    o = {"name": name, "components": [place, image(color, sprite=sprite), b, *extra],
         "children": [label("Label", caption, size, color=caption_color), *children]}
    if not active:
        o["active"] = False
    return o


def panel(name, children, active=False, color=NIGHT, extra=()):
    """A full-screen panel that catches every press under it."""
    o = {"name": name, "components": [fill(), image(color), *extra], "children": children}
    if not active:
        o["active"] = False
    return o


def path(p):
    return {"path": p}


def write(name, root, comment):
    OUT.mkdir(parents=True, exist_ok=True)
    body = json.dumps({"root": root}, ensure_ascii=False, indent=1)
    (OUT / f"{name}.prefab.json").write_text(HEADER + "// " + comment + "\n" + body + "\n", encoding="utf-8")


def ad_manager():
    return {"name": "ADManager", "components": [{"type": "ADManager"}, {"type": "VideoAdService"}]}


def exit_panel():
    box = {"name": "Box", "components": [at(960, 540, 900, 460), image("#23305A")],
           "children": [
               label("Title", "Leave Ragbrawl?", 64, at(450, 330, 860, 120), GOLD),
               button("btnYes", "Quit", at(240, 110, 340, 120), "#B03030", 48),
               # Keep playing takes the focus, so a stray Return or Space does not quit
               button("btnNo", "Keep playing", at(660, 110, 340, 120), "#2F8F4F", 44, main=True)]}
    return {"name": "Ca", "tag": "Ca",
            "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 800, "matchWidthOrHeight": 0.5}},
                           {"type": "Exit", "fields": {"panel": path("PanelExit"), "btnYes": path("PanelExit/Box/btnYes"),
                                                       "btnNo": path("PanelExit/Box/btnNo")}}],
            "children": [panel("PanelExit", [box])]}


def daily():
    buttons = []
    for i, (day, coins) in enumerate(DAYS):
        x = 260 + i * 280
        buttons.append({"name": f"day{i + 1}",
                        "components": [at(x, 520, 240, 320), image("#2B3A6B"),
                                       {"type": "ButtonGetCoin", "fields": {
                                           "txtTitle": path(f"Daily/winDaily/day{i + 1}/title"),
                                           "txtCoin": path(f"Daily/winDaily/day{i + 1}/coins"),
                                           "btn": path(f"Daily/winDaily/day{i + 1}/btn"),
                                           "block": path(f"Daily/winDaily/day{i + 1}/block"),
                                           "txtMark": path(f"Daily/winDaily/day{i + 1}/block/mark") | {"component": "Text"}}}],
                        "children": [
                            label("title", day, 40, at(120, 270, 220, 60), GOLD),
                            label("coins", str(coins), 56, at(120, 170, 220, 90)),
                            button("btn", "CLAIM", at(120, 60, 200, 80), "#2F8F4F", 36),
                            # the tick takes the CLAIM button's place, clear of the coins
                            {"name": "block", "components": [fill(), image("#00000080")],
                             "children": [label("mark", "", 64, at(120, 60, 200, 80), color=GOLD)]}]})
    win = panel("winDaily", [
        label("Title", "DAILY REWARD", 80, at(960, 880, 1200, 120), GOLD),
        label("Hint", "Come back every day: the prize grows, day 6 pays the most", 36, at(960, 780, 1600, 60)),
        *buttons,
        label("next", "", 36, at(960, 320, 1600, 60)),
        label("balanceCaption", "COINS", 32, at(820, 240, 200, 50), GOLD),
        label("balance", "", 48, at(1020, 240, 240, 60)),
        button("btnBack", "Close", at(960, 130, 300, 100), "#555A70", 44, cancel=True)])
    return {"name": "Daily",
            "components": [fill(),
                           {"type": "DailyManager", "fields": {
                               "winDaily": path("Daily/winDaily"),
                               "nameDay": [d for d, _ in DAYS], "Coins": [c for _, c in DAYS],
                               "btnGetCoin": [{"path": f"Daily/winDaily/day{i + 1}", "component": "ButtonGetCoin"}
                                              for i in range(len(DAYS))],
                               "booterItem": path("Daily/winDaily/balance"),
                               "txtNext": path("Daily/winDaily/next") | {"component": "Text"},
                               "btnBack": path("Daily/winDaily/btnBack"),
                               "btnOpen": path("btnDaily")}}],
            "children": [win]}


def free_coins():
    """The slot under the daily button: the video button, the videos left and the balance."""
    return {"name": "FreeCoins", "active": False,
            "components": [corner(0, 1, 170, -380, 180, 180), image("#232C45F2", sprite="sprites/ui/button_square"),
                           {"type": "ADGetCoin", "fields": {"panel": path("FreeCoins/cover"),
                                                            "btnWatch": path("FreeCoins/btnWatch")}}],
            "children": [
                button("btnWatch", "FREE\n+500", at(90, 112, 160, 110), "#F28C28FF", 36),
                label("leftCaption", "videos left", 22, at(70, 34, 120, 30)),
                {"name": "left", "components": [at(148, 34, 40, 30), text("", 24, GOLD), {"type": "NumW"}]},
                {"name": "cover", "active": False,
                 "components": [at(90, 112, 160, 110), image("#000000C8", sprite="sprites/ui/button")],
                 "children": [label("Label", "Back\ntomorrow", 28)]}]}


def lucky_gift():
    digits = [label(f"digit{i}", "0", 150, at(660 + i * 300, 600, 260, 260), GOLD,
                    extra=()) for i in range(3)]
    boxes = [{"name": f"box{i}", "components": [at(660 + i * 300, 600, 260, 260), image("#23305A")]} for i in range(3)]
    go = panel("LuckyPanel", [
        label("Title", "LUCKY NUMBER", 80, at(960, 900, 1200, 120), GOLD),
        label("Hint", "Spin the three digits: the number you stop on is paid in coins", 36, at(960, 800, 1600, 60)),
        *boxes, *digits,
        button("btnStart", "SPIN", at(960, 330, 360, 120), "#E07B00", 56),
        # Over SPIN until a video arms it: the arming button alone, no dark box around it.
        {"name": "blockClick", "components": [at(960, 330, 420, 140), image("#00000000")],
         "children": [button("btnArm", "GET 3 SPINS", at(210, 70, 400, 120), "#2F8F4F", 44)]},
        label("spinsLeft", "", 36, at(960, 450, 900, 60)),
        label("banner", "", 64, at(960, 200, 800, 90), GOLD),
        button("btnBack", "Close", at(960, 90, 300, 90), "#555A70", 40, cancel=True),
        {"name": "rollCover", "components": [fill(), image("#00000001")]}],
        extra=[{"type": "PanelWatchVideo", "fields": {
            "txtNumber": [path(f"LuckyPanel/digit{i}") | {"component": "Text"} for i in range(3)],
            "durationFrame": LUCKY_FRAME_SECONDS,
            "imgBlockOnRandomCoin": path("LuckyPanel/rollCover") | {"component": "Image"},
            "wvds": path("LuckyGift")}}])
    return {"name": "LuckyGift",
            "components": [corner(0, 0, 170, 170, 180, 180),
                           {"type": "WatchVideoGetCoin", "fields": {
                               "videoTime": LUCKY_SPINS, "goPanel": path("LuckyPanel"),
                               "blockClick": path("LuckyPanel/blockClick"),
                               "effetQua": path("LuckyGift/glow"), "buy": path("LuckyPanel/banner"),
                               "txtSpinsLeft": path("LuckyPanel/spinsLeft") | {"component": "Text"},
                               "btnArm": path("LuckyPanel/blockClick/btnArm"),
                               "btnOpen": path("LuckyGift/btnOpen"),
                               "btnBack": path("LuckyPanel/btnBack"),
                               "btnStart": path("LuckyPanel/btnStart")}}],
            "children": [
                {"name": "glow", "active": False,
                 "components": [fill(), image("#FFC43D90", False, "sprites/ui/button_square")]},
                button("btnOpen", "LUCKY\nGIFT", rect((0.08, 0.08), (0.92, 0.92)), "#8A3FC0FF", 38,
                       sprite="sprites/ui/button_square")]}, go


def home_rewards():
    gift, gift_panel = lucky_gift()  # the gift's panel covers the screen, so it hangs from the root
    return {"name": "HomeRewards",
            "components": [fill(),  # the whole title screen, or the whole screen as a scene's canvas
                           {"type": "Canvas", "fields": {"sortingOrder": 50, "matchWidthOrHeight": 0.5}},
                           {"type": "Creat", "fields": {"ca": {"prefab": "Platform/ExitPanel"}, "ad": path("HomeRewards/FreeCoins")}},
                           {"type": "LeaderboardController", "fields": {
                               "LEADERBOARD_STARS": BOARD_STARS, "LEADERBOARD_HS": BOARD_KILLS,
                               "checkAddress": ONLINE_CHECK, "btnShow": path("HomeRewards/btnLeaderboard")}}],
            "children": [free_coins(), gift,
                         button("btnLeaderboard", "RANKS", corner(1, 0, -170, 170, 180, 180), "#2F6FBFFF", 40,
                                sprite="sprites/ui/button_square"),
                         button("btnDaily", "DAILY", corner(0, 1, 170, -170, 180, 180), "#2F8F4FFF", 40,
                                sprite="sprites/ui/button_square"),
                         daily(), gift_panel]}


def relative(o, prefix):
    """Paths in a prefab start at its root: drop the root's own name."""
    if isinstance(o, dict):
        return {k: (v[len(prefix):] if k == "path" and isinstance(v, str) and v.startswith(prefix) else relative(v, prefix))
                for k, v in o.items()}
    if isinstance(o, list):
        return [relative(v, prefix) for v in o]
    return o


def main():
    write("ADManager", ad_manager(), "The ad facade's object; the host addresses its answers to it. Kept across scene loads.")
    write("ExitPanel", relative(exit_panel(), "Ca/"), "The exit panel's root, tagged \"Ca\"; made once by Creat, kept across scene loads.")
    root = home_rewards()
    # The daily, gift and free-coins paths above are written from the root's children.
    root = relative(root, "HomeRewards/")
    write("HomeRewards", root, "The home screen's rewards: daily reward, free-coins video, lucky gift, leaderboards, back key.")


if __name__ == "__main__":
    main()
