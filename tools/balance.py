#!/usr/bin/env python3
"""Plays every campaign level of the build list with the bot (--headless --autoplay) over several
seeds, in parallel processes, and prints a table of win rate, battle time and the player's damage
taken per level (Markdown, ready for docs/BALANCE.md). Beside the bot's win rate stands the idle
baseline: the same seeds played by a player who closes the tutorial, presses START and never
touches the stick. A level that standing still wins tests nothing.

    python3 tools/balance.py                      # every level, 20 seeds, a process per core
    python3 tools/balance.py --seeds 20 --jobs 4 --levels Classic_1 Classic_2
    python3 tools/balance.py --check              # also fail when the curve is off
    python3 tools/balance.py --no-idle            # the bot only (half the time)

--check fails (exit status 1) when the first Classic level is won by the bot less than 80 % of
the time, the hardest level of a mode falls outside 20-50 %, any level is never won by the bot,
or standing still wins a level past the first two of its mode more than 20 % of the time (the
first two may be gentle enough for that). Idle battles vary little from seed to seed (nobody
steers, so only the game's own draws differ) but much on where everyone starts: every seed but
the first moves each enemy sideways by up to half a metre, for the bot and the idle player alike.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVEL = re.compile(r"([A-Za-z]+)_(\d+)$")

# The idle player: closes the first-run tutorial and presses START, then keeps its hands off.
IDLE_SCRIPT = [{"wait_clickable": "canvasTutorial(Clone)/Panel/btnNever", "timeout": 20},
               {"click": "canvasTutorial(Clone)/Panel/btnNever"},
               {"wait_clickable": "GUI_/panelMission/Card/btnStart", "timeout": 20},
               {"click": "GUI_/panelMission/Card/btnStart"}]
# Every seed but the first moves each enemy sideways by up to this much (both players see the same
# battles): a fight is chaotic, and the fixed frames of a headless run would otherwise give the
# idle player one and the same battle on every seed, lost or won by a hair. In a window, uneven
# frames shake a battle as much.
JITTER_METRES = 0.5
GENTLE_LEVELS = 2        # per mode, the levels idle may win
IDLE_WIN_LIMIT = 0.2     # idle wins past them allowed in this share of seeds


def build_levels(assets):
    with open(os.path.join(assets, "settings", "build.json"), encoding="utf-8") as f:
        scenes = json.loads(re.sub(r"//[^\n]*", "", f.read()))["scenes"]
    return [s for s in scenes if LEVEL.match(s)]


def nudged_assets(assets, scene, seed, into):
    """A copy of `assets` (links to everything) under `into` whose `scene` has each enemy, with the
    weapon in its hand, moved sideways by up to JITTER_METRES, drawn from the seed."""
    rng = random.Random("%s/%d" % (scene, seed))
    path = os.path.join(assets, "scenes", scene + ".scene.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header = [line for line in lines if line.startswith("//")]
    data = json.loads("\n".join(line for line in lines if not line.startswith("//")))
    by_name = {o.get("name"): o for o in data["objects"]}
    for name in sorted(n for n in by_name if n and re.fullmatch(r"Enemy\d+", n)):
        dx = rng.uniform(-JITTER_METRES, JITTER_METRES)
        for moved in (by_name[name], by_name.get(name + "Weapon")):
            if moved:
                moved["transform"]["position"][0] += dx
    root = os.path.join(into, "assets")
    os.makedirs(os.path.join(root, "scenes"))
    for entry in os.listdir(assets):
        if entry != "scenes":
            os.symlink(os.path.abspath(os.path.join(assets, entry)), os.path.join(root, entry))
    for entry in os.listdir(os.path.join(assets, "scenes")):
        if entry != scene + ".scene.json":
            os.symlink(os.path.abspath(os.path.join(assets, "scenes", entry)), os.path.join(root, "scenes", entry))
    with open(os.path.join(root, "scenes", scene + ".scene.json"), "w", encoding="utf-8") as f:
        f.write("\n".join(header) + "\n" + json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return root


def play(binary, assets, scene, seed, seconds, player="bot"):
    with tempfile.TemporaryDirectory(prefix="balance-") as tmp:
        report_path = os.path.join(tmp, "report.json")
        if seed > 1:
            assets = nudged_assets(assets, scene, seed, tmp)
        cmd = [binary, "--headless", "--assets", assets, "--scene", scene, "--seed", str(seed),
               "--seconds", str(seconds), "--data-dir", os.path.join(tmp, "data"), "--report", report_path]
        if player == "bot":
            cmd.append("--autoplay")
        else:
            script = os.path.join(tmp, "idle.json")
            with open(script, "w", encoding="utf-8") as f:
                json.dump(IDLE_SCRIPT, f)
            cmd += ["--script", script]
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            with open(report_path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError):
            return {"scene": scene, "seed": seed, "player": player, "result": "error", "time": 0, "damage": 0,
                    "note": "exit %d: %s" % (proc.returncode, proc.stderr.strip()[-200:])}
    result = report.get("result") or "timeout"
    damage = (report.get("damage") or {}).get("Player", 0)
    return {"scene": scene, "seed": seed, "player": player, "result": result, "time": battle_time(report),
            "damage": damage, "errors": len(report.get("errors") or [])}


def battle_time(report):
    # Real seconds of the whole run (headless runs simulate real time at 60 frames a second):
    # the opening and countdown, the fight with its slow motion, and the few seconds the end
    # panel stays up.
    return float(report.get("real_time") or 0.0)


def order_key(scene):
    m = LEVEL.match(scene)
    return m.group(1), int(m.group(2))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ragbrawl"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="processes at once (default: one per core)")
    ap.add_argument("--seconds", type=float, default=120, help="game seconds before a battle counts as a loss")
    ap.add_argument("--levels", nargs="*", help="scene names (default: every level of the build list)")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--no-idle", action="store_true", help="leave out the idle baseline")
    args = ap.parse_args()

    levels = args.levels or build_levels(args.assets)
    players = ["bot"] if args.no_idle else ["bot", "idle"]
    runs = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(play, args.binary, args.assets, scene, seed, args.seconds, player)
                   for scene in levels for seed in range(1, args.seeds + 1) for player in players]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            runs.setdefault((r["scene"], r["player"]), []).append(r)
    wall = time.monotonic() - started

    idle = "idle" in players
    print("| Level | Win rate | Idle win rate | Run time (s, mean) | Damage taken (mean) | Timeouts | Errors |"
          if idle else "| Level | Win rate | Run time (s, mean) | Damage taken (mean) | Timeouts | Errors |")
    print("|---|---:|---:|---:|---:|---:|---:|" if idle else "|---|---:|---:|---:|---:|---:|")
    rates, idle_rates = {}, {}
    for scene in [s for s in levels if (s, "bot") in runs]:  # build-list order
        rs = runs[scene, "bot"]
        wins = sum(r["result"] == "win" for r in rs)
        rates[scene] = wins / len(rs)
        idle_column = ""
        if idle:
            idle_runs = runs[scene, "idle"]
            idle_rates[scene] = sum(r["result"] == "win" for r in idle_runs) / len(idle_runs)
            idle_column = " %3.0f %% |" % (100 * idle_rates[scene])
        mean_time = sum(r["time"] for r in rs) / len(rs)
        mean_damage = sum(r["damage"] for r in rs) / len(rs)
        timeouts = sum(r["result"] == "timeout" for r in rs)
        # An idle battle's error lines count too: a level that breaks when nobody steers is broken.
        errors = sum(r["result"] == "error" or r.get("errors", 0) > 0
                     for p in players for r in runs[scene, p])
        print("| %s | %3.0f %% |%s %.1f | %.1f | %d | %d |" % (scene, 100 * rates[scene], idle_column, mean_time,
                                                             mean_damage, timeouts, errors))
        for p in players:
            for r in runs[scene, p]:
                if r.get("note"):
                    print("<!-- %s seed %d (%s): %s -->" % (scene, r["seed"], p, r["note"]), file=sys.stderr)

    battles = sum(len(rs) for rs in runs.values())
    print("\nThe table: %d battles in %.1f s of wall time, %d at once." % (battles, wall, max(1, args.jobs)))

    if not args.check:
        return 0
    problems = []
    if "Classic_1" in rates and rates["Classic_1"] < 0.8:
        problems.append("Classic_1 is won %.0f %% of the time (want 80 %% or more)" % (100 * rates["Classic_1"]))
    last = {}
    for scene in rates:
        mode, n = order_key(scene)
        if n > last.get(mode, (0, ""))[0]:
            last[mode] = (n, scene)
    for mode, (_, scene) in last.items():
        if not 0.2 <= rates[scene] <= 0.5:
            problems.append("%s (hardest of %s) is won %.0f %% of the time (want 20-50 %%)"
                            % (scene, mode, 100 * rates[scene]))
    problems += ["%s is never won" % s for s, rate in rates.items() if rate == 0]
    for scene, rate in idle_rates.items():
        if order_key(scene)[1] > GENTLE_LEVELS and rate > IDLE_WIN_LIMIT:
            problems.append("%s is won by standing still %.0f %% of the time (want %.0f %% or less)"
                            % (scene, 100 * rate, 100 * IDLE_WIN_LIMIT))
    for p in problems:
        print("balance: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
