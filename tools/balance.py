#!/usr/bin/env python3
"""Plays every campaign level of the build list with the bots (--headless --autoplay-profile
newcomer and skilled) over several seeds, in parallel processes, and prints a table of win
rates, battle time, the player's damage taken and the earliest death after GO per level
(Markdown, ready for docs/BALANCE.md); --plot writes the win-rate curves as a PNG. Beside the
bots stands the idle baseline: the same seeds played by a player who closes the tutorial,
presses START and never touches the stick. A level that standing still wins tests nothing.

    python3 tools/balance.py                      # every level, 40 seeds, a process per core
    python3 tools/balance.py --seeds 40 --plot docs/balance-curves.png
    python3 tools/balance.py --levels Classic_1 Classic_2 --bots newcomer
    python3 tools/balance.py --check              # also fail when the curve is off
    python3 tools/balance.py --first-seed 41      # another 40 seeds, to see the noise
    python3 tools/balance.py --no-idle            # the bots only

The levels are tuned for the newcomer (a first-time player: late, coarse key steering); the
skilled bot is the upper bound. --check fails (exit status 1) when the newcomer wins Classic 1
outside 80-95 % of the time, its rate drops by more than 15 points from one level to the next
within a mode, it wins a level more than 10 points more often than the skilled bot, the skilled
bot wins a mode's hardest level outside 20-50 %, a bot never wins a level, standing still wins
any level more than 20 % of the time, or the player dies in the first 3 s after GO. Idle battles
vary little from seed to seed (nobody steers, so only the game's own draws differ) but much on
where everyone starts: every seed but the first moves each enemy sideways by up to half a metre,
for every player alike.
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
IDLE_WIN_LIMIT = 0.2     # idle wins allowed on any level, in this share of seeds
MAX_DROP = 0.15          # the newcomer's rate falls at most this much from one level to the next
UPPER_BOUND_SLACK = 0.1  # the skilled bot bounds the newcomer, give or take the noise of 40 seeds
SAFE_OPENING = 3.0       # real seconds after GO in which nothing may kill the player
BOTS = ("newcomer", "skilled")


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


def play(binary, assets, scene, seed, seconds, player="skilled"):
    with tempfile.TemporaryDirectory(prefix="balance-") as tmp:
        report_path = os.path.join(tmp, "report.json")
        if seed > 1:
            assets = nudged_assets(assets, scene, seed, tmp)
        cmd = [binary, "--headless", "--assets", assets, "--scene", scene, "--seed", str(seed),
               "--seconds", str(seconds), "--data-dir", os.path.join(tmp, "data"), "--report", report_path]
        if player in BOTS:
            cmd += ["--autoplay-profile", player]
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
            "damage": damage, "errors": len(report.get("errors") or []), "death": report.get("death_after_go")}


def battle_time(report):
    # Real seconds of the whole run (headless runs simulate real time at 60 frames a second):
    # the opening and countdown, the fight with its slow motion, and the few seconds the end
    # panel stays up.
    return float(report.get("real_time") or 0.0)


def order_key(scene):
    m = LEVEL.match(scene)
    return m.group(1), int(m.group(2))


# A 3x5 pixel font for the plot's labels (rows top to bottom, 3 bits each).
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "%": "101001010100101", " ": "000000000000000",
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "K": "101101110101101", "L": "100100100100111", "M": "101111111101101",
    "N": "110101101101101", "O": "010101101101010", "P": "110101110100100", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "W": "101101111111101",
    "V": "101101101101010", "Y": "101101010010010", "-": "000000111000000", "/": "001001010100100",
}
COLOURS = {"newcomer": (214, 96, 40), "skilled": (40, 110, 200), "idle": (120, 120, 120)}


def write_png(path, width, height, pixels):
    import struct
    import zlib
    raw = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(path, levels, rates):
    """Win rate per level (x: the build list's levels, modes apart; y: 0-100 %), one line per player."""
    scale, left, top, step, plot_h = 2, 60, 40, 22, 300
    width = max(left + step * (len(levels) + 1) + 20, 480)
    height = top + plot_h + 70
    px = bytearray([255] * (width * height * 3))
    def dot(x, y, c):
        if 0 <= x < width and 0 <= y < height:
            px[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(c)
    def text(x, y, s, c=(40, 40, 40)):
        for ch in s.upper():
            g = FONT.get(ch, FONT[" "])
            for i, bit in enumerate(g):
                if bit == "1":
                    for dx in range(scale):
                        for dy in range(scale):
                            dot(x + (i % 3) * scale + dx, y + (i // 3) * scale + dy, c)
            x += 4 * scale
    def line(x0, y0, x1, y1, c, thick=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x, y = round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)
            for dx in range(-thick, thick + 1):
                for dy in range(-thick, thick + 1):
                    dot(x + dx, y + dy, c)
    def ypos(rate):
        return top + round(plot_h * (1 - rate))
    for pct in range(0, 101, 20):
        line(left, ypos(pct / 100), width - 20, ypos(pct / 100), (225, 225, 225), 0)
        text(left - 36, ypos(pct / 100) - 5, "%d%%" % pct)
    xs = {scene: left + step * (i + 1) for i, scene in enumerate(levels)}
    mode_of = [order_key(s)[0] for s in levels]
    for i, scene in enumerate(levels):
        n = order_key(scene)[1]
        if n == 1:
            text(xs[scene] - 4, top + plot_h + 28, mode_of[i][:8])
            if i:
                line(xs[scene] - step // 2, top, xs[scene] - step // 2, top + plot_h, (190, 190, 190), 0)
        if n == 1 or n % 5 == 0:
            text(xs[scene] - 4, top + plot_h + 8, str(n))
    legend_x = left
    for player, colour in COLOURS.items():
        if player not in rates:
            continue
        prev = None
        for scene in levels:
            if scene not in rates[player]:
                prev = None
                continue
            point = (xs[scene], ypos(rates[player][scene]))
            if prev and order_key(scene)[1] != 1:
                line(prev[0], prev[1], point[0], point[1], colour, 1)
            line(point[0], point[1], point[0], point[1], colour, 2)
            prev = point
        line(legend_x, 16, legend_x + 14, 16, colour, 2)
        text(legend_x + 20, 11, player)
        legend_x += 140
    text(left, height - 18, "WIN RATE PER LEVEL")
    write_png(path, width, height, px)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ragbrawl"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--seeds", type=int, default=40)
    ap.add_argument("--first-seed", type=int, default=1,
                    help="play seeds from this one on (another set of seeds checks a table against its noise)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="processes at once (default: one per core)")
    ap.add_argument("--seconds", type=float, default=120, help="game seconds before a battle counts as a loss")
    ap.add_argument("--levels", nargs="*", help="scene names (default: every level of the build list)")
    ap.add_argument("--bots", nargs="+", choices=BOTS, default=list(BOTS),
                    help="bot profiles to play (default: both; the first one's time and damage are shown)")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--no-idle", action="store_true", help="leave out the idle baseline")
    ap.add_argument("--plot", help="write the win-rate curves to this PNG")
    args = ap.parse_args()

    levels = args.levels or build_levels(args.assets)
    players = list(args.bots) + ([] if args.no_idle else ["idle"])
    runs = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(play, args.binary, args.assets, scene, seed, args.seconds, player)
                   for scene in levels for seed in range(args.first_seed, args.first_seed + args.seeds)
                   for player in players]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            runs.setdefault((r["scene"], r["player"]), []).append(r)
    wall = time.monotonic() - started

    main_bot = players[0]
    heads = ["Level"] + ["%s win rate" % p.capitalize() for p in players] + [
        "Run time (s, mean)", "Damage taken (mean)", "Earliest death after GO (s)", "Timeouts", "Errors"]
    print("| " + " | ".join(heads) + " |")
    print("|---|" + "---:|" * (len(heads) - 1))
    rates = {p: {} for p in players}
    earliest = {}
    for scene in [s for s in levels if (s, main_bot) in runs]:  # build-list order
        cells = [scene]
        for p in players:
            rs = runs[scene, p]
            rates[p][scene] = sum(r["result"] == "win" for r in rs) / len(rs)
            cells.append("%3.0f %%" % (100 * rates[p][scene]))
        rs = runs[scene, main_bot]
        deaths = [r["death"] for p in players for r in runs[scene, p] if r.get("death") is not None]
        earliest[scene] = min(deaths) if deaths else None
        cells += ["%.1f" % (sum(r["time"] for r in rs) / len(rs)), "%.1f" % (sum(r["damage"] for r in rs) / len(rs)),
                  "%.1f" % earliest[scene] if deaths else "-", "%d" % sum(r["result"] == "timeout" for r in rs),
                  # An idle battle's error lines count too: a level that breaks when nobody steers is broken.
                  "%d" % sum(r["result"] == "error" or r.get("errors", 0) > 0 for p in players for r in runs[scene, p])]
        print("| " + " | ".join(cells) + " |")
        for p in players:
            for r in runs[scene, p]:
                if r.get("note"):
                    print("<!-- %s seed %d (%s): %s -->" % (scene, r["seed"], p, r["note"]), file=sys.stderr)
    if args.plot:
        plot(args.plot, [s for s in levels if (s, main_bot) in runs], rates)

    battles = sum(len(rs) for rs in runs.values())
    print("\nThe table: %d battles in %.1f s of wall time, %d at once." % (battles, wall, max(1, args.jobs)))

    if not args.check:
        return 0
    problems = []
    newcomer, skilled, idle_rates = rates.get("newcomer", {}), rates.get("skilled", {}), rates.get("idle", {})
    if "Classic_1" in newcomer and not 0.8 <= newcomer["Classic_1"] <= 0.95:
        problems.append("Classic_1 is won by the newcomer %.0f %% of the time (want 80-95 %%)"
                        % (100 * newcomer["Classic_1"]))
    for bot in BOTS:
        problems += ["%s is never won by the %s" % (s, bot) for s, rate in rates.get(bot, {}).items() if rate == 0]
    ordered = list(newcomer)
    for a, b in zip(ordered, ordered[1:]):
        # In whole points: 90 % to 75 % is a drop of 15, not of 15.000000000000002.
        if order_key(a)[0] == order_key(b)[0] and round(100 * (newcomer[a] - newcomer[b])) > round(100 * MAX_DROP):
            problems.append("the newcomer's rate drops %.0f points from %s to %s (want %.0f or less)"
                            % (100 * (newcomer[a] - newcomer[b]), a, b, 100 * MAX_DROP))
    for scene, rate in newcomer.items():
        if scene in skilled and round(100 * (rate - skilled[scene])) > round(100 * UPPER_BOUND_SLACK):
            problems.append("%s: the newcomer wins %.0f %%, the skilled bot %.0f %%"
                            % (scene, 100 * rate, 100 * skilled[scene]))
    last = {}
    for scene in skilled:
        mode, n = order_key(scene)
        if n > last.get(mode, (0, ""))[0]:
            last[mode] = (n, scene)
    for mode, (_, scene) in last.items():
        if not 0.2 <= skilled[scene] <= 0.5:
            problems.append("%s (hardest of %s) is won by the skilled bot %.0f %% of the time (want 20-50 %%)"
                            % (scene, mode, 100 * skilled[scene]))
    for scene, rate in idle_rates.items():
        if rate > IDLE_WIN_LIMIT:
            problems.append("%s is won by standing still %.0f %% of the time (want %.0f %% or less)"
                            % (scene, 100 * rate, 100 * IDLE_WIN_LIMIT))
    for scene, t in earliest.items():
        if t is not None and t < SAFE_OPENING:
            problems.append("%s: the player died %.1f s after GO (want none in the first %.0f s)" % (scene, t, SAFE_OPENING))
    for p in problems:
        print("balance: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
