#!/usr/bin/python3
"""The browser build (build-web/, or $RAGBRAWL_WEB_BUILD) in headless Chromium: the title
renders, a walk from the title into Classic 1 ends in a result, a second load of the same
profile keeps the first run's progress, and a replay recorded in the page plays back without
divergence. Run by scripts/web-test (and .ci/run)."""
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import web_page  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("RAGBRAWL_WEB_BUILD", os.path.join(ROOT, "build-web"))
SAVES = "/home/web_user/.local/share/ragbrawl"  # the data folder in the page (IDBFS)

# From the title to Classic's first level by the buttons a player clicks.
WALK = [
    {"at": 0.5, "click": "GUI_/GUIStart/btnPlay"},
    {"at": 1.0, "click": "GUI_/GUIContinue/Box/btnModes"},
    {"at": 1.5, "click": "GUI_/GUISelectMode/Cards/Classic/btnMode"},
    {"at": 2.0, "click": "GUI_/GUISelect/Grid/Level1"},
    {"at": 4.0, "click": "GUI_/panelMission/Card/btnStart"},
    # The bot fights; the end panel (win or loss) ends the walk.
    {"wait_clickable": "GUI_/panelEndgame/Card/Normal/btnRestart", "timeout": 90},
    {"screenshot": "result"},
    {"quit": True},
]


def texts(report):
    return [e["text"] for e in report.get("screen", []) if e.get("text")]


class PageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="ragbrawl-web-test-")
        self.profile = os.path.join(self.tmp, "profile")
        self.server = web_page.Server(BUILD)  # one origin: its IndexedDB holds the saves

    def tearDown(self):
        self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run_page(self, args, script=None, timeout=150, **kw):
        code, report, lines, console = web_page.run_page(BUILD, self.profile, ["--report", "/tmp/report.json"] + args,
                                                         script, timeout, server=self.server, **kw)
        uncaught = [e["message"] for e in console if "Uncaught" in e.get("message", "")]
        self.assertEqual(uncaught, [], "the page threw")
        self.assertIsNotNone(report, "no ragbrawl-report line; last lines:\n" + "\n".join(lines[-20:]))
        self.assertEqual(report["errors"], [], "the run logged errors")
        return code, report, lines

    def test_title_renders_with_its_menu(self):
        shot = os.path.join(self.tmp, "title.png")
        code, report, lines = self.run_page(["--seconds", "4"], shot=shot, shot_at=("ragbrawl-first-frame-ms", 2.5))
        self.assertEqual(code, 0)
        self.assertEqual(report["scene"], "Menu")
        first = [line for line in lines if line.startswith("ragbrawl-first-frame-ms ")]
        self.assertEqual(len(first), 1, "one first-frame line")
        self.assertGreater(int(first[0].split()[1]), 0)
        self.assertGreater(report["frames"], 60, "the browser drove the frames")
        for label in ("RAGBRAWL", "PLAY", "ENDLESS", "2 PLAYERS", "REPLAYS"):
            self.assertIn(label, texts(report))
        # A black or one-colour canvas (no WebGL, a frame never presented) has few colours.
        self.assertGreater(web_page.colours(shot), 300)

    def test_the_mouse_and_a_finger_work_the_menu_and_a_click_starts_the_sound(self):
        # Page pixels at 1280x720: the daily reward's Close, then PLAY (rects of the title's report).
        browser = web_page.Browser(self.profile)
        try:
            browser.open(self.server.address, ["--seconds", "7", "--report", "/tmp/report.json"])
            browser.wait_for_line("ragbrawl-first-frame-ms ", 30)
            time.sleep(1.5)
            audio = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
            before = browser.js(audio)
            browser.click(640, 633)
            time.sleep(1)
            after = browser.js(audio)
            browser.tap(640, 346)
            browser.wait_for_line("ragbrawl-exit ", 30)
            report = web_page.report_of(browser.lines())
        finally:
            browser.close()
        shown = texts(report)
        self.assertNotIn("DAILY REWARD", shown, "the click closed the daily reward")
        self.assertNotIn("ENDLESS", shown, "the tap left the title")
        self.assertEqual(report["errors"], [])
        # Browsers start sound only after a gesture: SDL resumes it on the first click.
        self.assertEqual((before, after), ("suspended", "running"))

    def test_two_players_steer_on_one_keyboard(self):
        def positions(keys):
            browser = web_page.Browser(self.profile)
            try:
                browser.open(self.server.address, ["--scene", "2 Player", "--seconds", "8", "--report", "/tmp/r.json"])
                browser.wait_for_line("ragbrawl-first-frame-ms ", 30)
                time.sleep(4.5)  # past the opening
                for key in keys:
                    browser.key("rawKeyDown", *key)
                time.sleep(1.5)
                for key in keys:
                    browser.key("keyUp", *key)
                browser.wait_for_line("ragbrawl-exit ", 30)
                report = web_page.report_of(browser.lines())
            finally:
                browser.close()
            return {o["name"]: o["position"][0] for o in report["objects"] if o["name"] in ("Player", "Player2")}

        still = positions([])
        # WASD steers the fighter on the left ("Player"), the arrow keys the one on the right.
        moved = positions([("d", "KeyD", 68), ("ArrowLeft", "ArrowLeft", 37)])
        self.assertGreater(moved["Player"] - still["Player"], 1, (still, moved))
        self.assertLess(moved["Player2"] - still["Player2"], -1, (still, moved))

    def test_walk_into_classic_1_ends_in_a_result_and_a_reload_keeps_it(self):
        shot = os.path.join(self.tmp, "result.png")
        code, report, _ = self.run_page(["--autoplay", "--seed", "4", "--seconds", "120"], WALK,
                                        fetch=[(SAVES + "/screenshots/result.png", shot)])
        self.assertEqual(code, 0)
        for step in report["steps"]:
            self.assertTrue(step["ok"], step)
        self.assertEqual(report["exit"], "quit")
        self.assertEqual(report["scene"], "Classic_1")
        self.assertEqual(report["mode"], "Classic")
        self.assertEqual(report["level"], 1)
        self.assertIn(report["result"], ("win", "lose"))
        self.assertIn("RESTART", texts(report))
        self.assertGreater(web_page.colours(shot), 100, "the end panel was drawn")
        first = report["prefs"]
        self.assertEqual(first["MODE_CONTINUE"], "Classic")
        # The same profile again: the page reads the first run's saves from IndexedDB.
        code, again, _ = self.run_page(["--seconds", "2"])
        self.assertEqual(code, 0)
        for key in ("MODE_CONTINUE", "LEVEL_CONTINUE", "COIN", "Classic1", "Classic2"):
            self.assertEqual(again["prefs"].get(key), first.get(key), key)

    def test_a_replay_recorded_in_the_page_plays_back_without_divergence(self):
        replay = SAVES + "/replays/duel.rbr"  # in the menu's list of replays
        code, recorded, _ = self.run_page(
            ["--scene", "Classic_1", "--autoplay", "--seed", "7", "--seconds", "8", "--record", replay])
        self.assertEqual(code, 0)
        code, played, _ = self.run_page(["--replay", replay])
        self.assertEqual(code, 0, "exit 4 is a divergence")
        self.assertIsNone(played["replay"].get("diverged_at_frame"))
        self.assertEqual(played["frames"], recorded["frames"])
        self.assertAlmostEqual(played["game_time"], recorded["game_time"], places=6)
        # From the menu, as a player: REPLAYS, the row. The page has no second process: it plays
        # the replay as a fresh run of itself, then comes back to the title.
        pick = [{"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack"}, {"click_text": "Close"},
                {"wait_clickable": "GUI_/GUIStart/btnReplays"}, {"click_text": "REPLAYS"},
                {"wait_text": "duel"}, {"click_text": "duel"}]
        browser = web_page.Browser(self.profile)
        try:
            browser.open(self.server.address, [], pick)
            # The playback's page ends and hands back to the title, which says how it ended.
            browser.wait_for_url(lambda url: "?" not in url, 60)
            played = browser.wait_for_line("ragbrawl-played ", 30)
            log = "\n".join(browser.js("return Module.ragbrawlPlayedLog;") or [])
            self.assertEqual(played, "ragbrawl-played 0 seconds", "played to its end, not diverged:\n" + log)
            browser.wait_for_line("ragbrawl-first-frame-ms ", 30)  # the title again
        finally:
            browser.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
