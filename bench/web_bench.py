#!/usr/bin/python3
"""The browser build against the native one: time to the first frame, frames per second and
milliseconds of script (JS + wasm) per battle frame in headless Chromium, the native headless cost
of the same battle frames, and the download size. Needs scripts/web-build and a native build.

  bench/web_bench.py [--seconds 20] [--native build/ragbrawl]
"""
import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import web_page  # noqa: E402

BATTLE = ["--scene", "Classic_1", "--autoplay-loop", "--seed", "3"]


def page_figures(folder, seconds):
    server = web_page.Server(folder)
    browser = web_page.Browser(tempfile.mkdtemp(prefix="ragbrawl-web-bench-"))
    try:
        browser.driver.execute_cdp_cmd("Performance.enable", {})
        browser.open(server.address, BATTLE + ["--seconds", str(seconds), "--report", "/tmp/bench.json"])
        first = int(browser.wait_for_line("ragbrawl-first-frame-ms ", 60).split()[1])
        time.sleep(2)  # past the level's opening

        def sample():
            m = {x["name"]: x["value"] for x in browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
            frames = browser.js("return Module.ragbrawlFrames || 0;")
            return m, frames, time.monotonic()

        m0, f0, t0 = sample()
        time.sleep(min(10, seconds - 4))
        m1, f1, t1 = sample()
        browser.wait_for_line("ragbrawl-exit ", seconds + 60)
        report = web_page.report_of(browser.lines())
        frames = f1 - f0
        return {
            "first_frame_ms": first,
            "fps": round(frames / (t1 - t0), 1),
            "script_ms_per_frame": round(1000 * (m1["ScriptDuration"] - m0["ScriptDuration"]) / max(frames, 1), 3),
            "main_thread_ms_per_frame": round(1000 * (m1["TaskDuration"] - m0["TaskDuration"]) / max(frames, 1), 3),
            "heap_mb": round(m1["JSHeapTotalSize"] / 1e6, 1),
            "run_frames": report["frames"], "run_seconds": round(report["real_time"], 2),
        }
    finally:
        browser.close()
        server.close()


def native_figures(binary, seconds):
    """The same battle headless: no drawing, the wall time per frame is the game's own cost."""
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "r.json")
        start = time.monotonic()
        subprocess.run([binary, "--headless", "--data-dir", os.path.join(tmp, "data"), *BATTLE, "--seconds",
                        str(seconds), "--report", report], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        wall = time.monotonic() - start
        frames = json.load(open(report))["frames"]
        out = {"headless_ms_per_frame": round(1000 * wall / frames, 3), "frames": frames}
        # In a window under Xvfb: the CPU time of a drawn frame (SDL's renderer included).
        if shutil.which("xvfb-run"):
            before = os.times()
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", binary, "--data-dir",
                            os.path.join(tmp, "data2"), *BATTLE, "--seconds", str(seconds), "--report", report],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            after = os.times()
            cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
            drawn = json.load(open(report))["frames"]
            out["window_cpu_ms_per_frame"] = round(1000 * cpu / drawn, 3)
        return out


def sizes(folder):
    out = {}
    for name in ("ragbrawl.wasm", "ragbrawl.data", "ragbrawl.js", "index.html"):
        data = open(os.path.join(folder, name), "rb").read()
        out[name] = {"bytes": len(data), "gzip": len(gzip.compress(data, 9))}
    out["total"] = {k: sum(v[k] for v in out.values()) for k in ("bytes", "gzip")}
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dir", default=os.path.join(ROOT, "build-web"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "ragbrawl"))
    ap.add_argument("--seconds", type=float, default=20)
    a = ap.parse_args()
    result = {"page": page_figures(a.dir, a.seconds), "sizes": sizes(a.dir)}
    if os.path.exists(a.native):
        result["native"] = native_figures(a.native, a.seconds)
        if "window_cpu_ms_per_frame" in result["native"]:
            result["page_main_thread_over_native_window"] = round(
                result["page"]["main_thread_ms_per_frame"] / result["native"]["window_cpu_ms_per_frame"], 2)
    print(json.dumps(result, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
