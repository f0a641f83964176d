#!/usr/bin/python3
"""Drives the browser build (build-web/) in headless Chromium through Debian's python3-selenium
and chromium-driver: serves the folder on 127.0.0.1, opens index.html with a command line, waits
for the run's end ("ragbrawl-exit N") and hands back the game's lines, its report and
screenshots. Used by tests/web/ and bench/web_bench.py; also a tool:

  tools/web_page.py --arg --scene --arg Classic_1 --arg --seconds --arg 10 --shot battle.png
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class Server:
    """tools/web_serve.py on a free port, stopped by its own process id."""

    def __init__(self, folder):
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "web_serve.py"), "--dir", folder,
                                      "--port", "0"], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        if not m:
            self.close()
            raise RuntimeError("the page server did not start: " + line)
        self.address = m.group(1)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.proc.stdout.close()


class Browser:
    """One headless Chromium with a profile folder of its own (the page's IndexedDB lives there)."""

    def __init__(self, profile, width=1280, height=720, scale=1):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        opts = webdriver.ChromeOptions()
        opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
                     f"--window-size={width},{height}", f"--user-data-dir={profile}"):
            opts.add_argument(flag)
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                       options=opts)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
        self.console = []

    def open(self, address, args=(), script=None, extra=None):
        query = [("arg", a) for a in args]
        if script is not None:
            query.append(("script", json.dumps(script)))
        query += list((extra or {}).items())
        self.driver.get(address + "index.html" + ("?" + urllib.parse.urlencode(query) if query else ""))

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def lines(self):
        return self.js("return (typeof Module !== 'undefined' && Module.ragbrawlLines) || [];") or []

    def collect_console(self):
        self.console += [e for e in self.driver.get_log("browser")]
        return self.console

    def wait_for_line(self, prefix, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for line in self.lines():
                if line.startswith(prefix):
                    return line
                if line.startswith("ragbrawl-abort"):
                    raise RuntimeError("the page aborted: " + line)
            time.sleep(0.2)
        raise TimeoutError(f"no '{prefix}' line within {timeout} s; last lines:\n" + "\n".join(self.lines()[-15:]))

    def wait_for_url(self, ok, timeout):
        """Waits until the page's address passes ok (a new page has loaded its game)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                if ok(self.driver.current_url) and self.js("return typeof Module !== 'undefined';"):
                    return self.driver.current_url
            except Exception:  # noqa: BLE001 - between two pages
                pass
            time.sleep(0.2)
        raise TimeoutError("the page stayed at " + self.driver.current_url)

    def wait_for_saves(self, timeout=10):
        """Waits until the saves reached IndexedDB (a sync after the run's end)."""
        self.driver.set_script_timeout(timeout)
        self.driver.execute_async_script("var done = arguments[0]; Module.syncSaves(function () { done(); });")

    def click(self, x, y):
        """A mouse click at page pixels, as the browser's own input."""
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                                     "clickCount": 1})

    def tap(self, x, y):
        """A finger's tap at page pixels (touch events)."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(0.05)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, kind, key, code, key_code):
        """A key going down ("rawKeyDown") or up ("keyUp"), as the browser's own input."""
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                               "windowsVirtualKeyCode": key_code})

    def read_file(self, path):
        """A file of the page's file system (bytes), or None when it has none."""
        import base64
        data = self.js("""
            try { var b = FS.readFile(arguments[0]); } catch (e) { return null; }
            var s = ''; for (var i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
            return btoa(s);""", path)
        return None if data is None else base64.b64decode(data)

    def screenshot(self, path):
        self.driver.save_screenshot(path)
        return path

    def close(self):
        # Browser.close lets Chromium write IndexedDB out; a killed browser can lose it.
        try:
            self.driver.quit()
        except Exception:  # noqa: BLE001 - closing a browser that already went
            pass


def report_of(lines):
    for line in lines:
        if line.startswith("ragbrawl-report "):
            return json.loads(line[len("ragbrawl-report "):])
    return None


def exit_code_of(lines):
    for line in lines:
        if line.startswith("ragbrawl-exit "):
            return int(line.split()[1])
    return None


def colours(png):
    """How many distinct colours the image has (ImageMagick)."""
    return int(subprocess.check_output(["convert", png, "-format", "%k", "info:"], text=True).strip())


def run_page(folder, profile, args, script=None, timeout=120, shot=None, width=1280, height=720, scale=1,
             shot_at=None, server=None, fetch=()):
    """One run of the page to its end; returns (exit code, report, lines, console entries). The
    saves belong to the page's origin: runs that share a profile's progress share a server.
    fetch: (page path, local path) pairs of files copied out of the page after the run."""
    own = server is None
    server = server or Server(folder)
    browser = Browser(profile, width, height, scale)
    try:
        browser.open(server.address, args, script)
        if shot_at:  # (line prefix, seconds after it)
            browser.wait_for_line(shot_at[0], timeout)
            time.sleep(shot_at[1])
            browser.screenshot(shot)
        browser.wait_for_line("ragbrawl-exit ", timeout)
        browser.wait_for_saves()
        if shot and not shot_at:
            browser.screenshot(shot)
        for inside, outside in fetch:
            data = browser.read_file(inside)
            if data is not None:
                with open(outside, "wb") as f:
                    f.write(data)
        lines = browser.lines()
        return exit_code_of(lines), report_of(lines), lines, browser.collect_console()
    finally:
        browser.close()
        if own:
            server.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dir", default=os.path.join(ROOT, "build-web"))
    ap.add_argument("--profile", help="browser profile folder (default: a fresh one)")
    ap.add_argument("--arg", action="append", default=[], help="one word of the game's command line")
    ap.add_argument("--script", help="an automation script file to run in the page")
    ap.add_argument("--shot", help="save a screenshot at the end of the run")
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--scale", type=float, default=1)
    a = ap.parse_args()
    profile = a.profile or tempfile.mkdtemp(prefix="ragbrawl-web-profile-")
    w, h = (int(v) for v in a.size.split("x"))
    script = json.load(open(a.script)) if a.script else None
    code, report, lines, _ = run_page(a.dir, profile, a.arg, script, a.timeout, a.shot, w, h, a.scale)
    print("\n".join(lines[-40:]))
    if report is not None:
        print(json.dumps({k: report.get(k) for k in ("scene", "exit", "frames", "real_time", "result")}))
    return code if code is not None else 1


if __name__ == "__main__":
    sys.exit(main())
