#!/usr/bin/env python3
"""Plays battle scenes whose data holds odd but well-formed values, looking for crashes and
hangs in game code (the loader fuzz, tests/integration/data_fuzz_test.cpp, only builds).

Each case copies the assets folder as links, sets one to three number or text component fields
of a battle scene or of a prefab to an odd value (0, -1, +-1000000, 1e-9, -0.5, 123456789; an
empty text, an unknown name, a path out, 300 letters, accented letters and a snowman), and plays
the scene under the bot for four seconds. A case is bad when the game crashes, hangs (past
TIMEOUT seconds of wall time), or the sanitizers report anything; a refused scene (exit 2) or
an error line is a good outcome. Deterministic for one seed.

    python3 tools/odd_values_run.py [--game build-asan/ragbrawl] [--cases 100] [--seed 1]
"""
import argparse
import glob
import json
import os
import random
import re
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
ODD = [0, -1, -1000000, 1000000, 1e-9, -0.5, 123456789]
ODD_TEXT = ["", "Nope", "../x", "x" * 300, "\u00e9\u00e8 \u2603"]
TIMEOUT = 120
BAD = re.compile(r"AddressSanitizer|runtime error|Segmentation|terminate called")


def read_data(path):
    """A data file as JSON: comment lines and trailing comments dropped; None if that fails."""
    text = re.sub(r'(?m)//[^\n"]*$', "", open(path, encoding="utf-8").read())
    try:
        return json.loads(text)
    except ValueError:
        return None


def numeric_fields(node, out):
    if isinstance(node, dict):
        fields = node.get("fields")
        if isinstance(fields, dict):
            out.extend((fields, k) for k, v in fields.items() if isinstance(v, (int, float, str)) and not isinstance(v, bool))
        for v in node.values():
            numeric_fields(v, out)
    elif isinstance(node, list):
        for v in node:
            numeric_fields(v, out)


def linked_assets(dest):
    for folder, _, files in os.walk(ASSETS):
        rel = os.path.relpath(folder, ASSETS)
        os.makedirs(os.path.join(dest, rel), exist_ok=True)
        for f in files:
            os.symlink(os.path.join(folder, f), os.path.join(dest, rel, f))


def run_case(game, battles, prefabs, seed, index, scratch):
    rng = random.Random(seed * 100003 + index)
    scene = rng.choice(battles)
    target = "scenes/%s.scene.json" % scene if rng.random() < 0.5 else rng.choice(prefabs)
    doc = read_data(os.path.join(ASSETS, target))
    fields = []
    numeric_fields(doc, fields)
    if not fields:
        return None, "nothing to change"
    changes = []
    for _ in range(rng.randint(1, 3)):
        holder, key = rng.choice(fields)
        value = rng.choice(ODD_TEXT if isinstance(holder[key], str) else ODD)
        changes.append("%s: %s -> %s" % (key, holder[key], value))
        holder[key] = value
    case = tempfile.mkdtemp(dir=scratch)
    assets = os.path.join(case, "assets")
    linked_assets(assets)
    os.remove(os.path.join(assets, target))
    with open(os.path.join(assets, target), "w", encoding="utf-8") as f:
        json.dump(doc, f)
    args = [game, "--headless", "--assets", assets, "--data-dir", os.path.join(case, "data"), "--scene", scene,
            "--autoplay", "--seed", str(index), "--seconds", "4"]
    try:
        run = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT)
        bad = run.returncode not in (0, 1, 2) or BAD.search(run.stderr)
        why = "exit %d" % run.returncode
        refused = run.returncode == 2
        lines = [l for l in run.stderr.splitlines() if BAD.search(l) or l.startswith("error:")][:6]
    except subprocess.TimeoutExpired:
        bad, why, lines, refused = True, "no end after %d s" % TIMEOUT, [], False
    shutil.rmtree(case)
    outcome = "bad" if bad else "refused" if refused else "played"
    return ("%s in %s (%s): %s\n  %s" % (scene, target, "; ".join(changes), why, "\n  ".join(lines)) if bad else None), outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build-asan", "ragbrawl"))
    parser.add_argument("--cases", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    o = parser.parse_args()
    build = read_data(os.path.join(ASSETS, "settings", "build.json"))["scenes"]
    battles = [s for s in build[1:] if read_data(os.path.join(ASSETS, "scenes", s + ".scene.json")) is not None]
    prefabs = sorted(os.path.relpath(p, ASSETS) for p in glob.glob(os.path.join(ASSETS, "resources", "**", "*.prefab.json"), recursive=True)
                     if read_data(p) is not None)
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(o.jobs) as pool:
        results = list(pool.map(lambda i: run_case(o.game, battles, prefabs, o.seed, i, scratch), range(o.cases)))
    found = [text for text, _ in results if text]
    counts = {k: sum(1 for _, outcome in results if outcome == k) for k in ("played", "refused", "nothing to change", "bad")}
    print("odd values: %d cases: %s" % (o.cases, ", ".join("%d %s" % (n, k) for k, n in counts.items())))
    for r in found:
        print(r)
    return 1 if found else 0


if __name__ == "__main__":
    raise SystemExit(main())
