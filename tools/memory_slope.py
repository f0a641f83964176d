#!/usr/bin/env python3
"""Fits a slope to the memory of a --timeline run and fails when it is too steep.

  memory_slope.py TIMELINE --per-battle 0.1     heap_kb per battle (needs "battles", i.e.
                                                --autoplay-loop): the median slope between the
                                                lowest floors of blocks of 8 battles, as
                                                MemoryRun.ThreeHoursOfBattlesKeepNoMemoryPerBattle
  memory_slope.py TIMELINE --per-hour 1024      rss_kb per hour of the run's time, read at each
                                                scene load (the same point of every scene): the
                                                median slope between the lowest of each block
                                                of 8 loads

Both fit the lower envelope (a block's lowest value) with Theil-Sen (the median of the slopes
between every two blocks): a won and a lost battle, or a light and a heavy scene, sit far
apart, and one block high or low cannot tilt the median as it tilts a least-squares line.

--from SECONDS leaves out a warm-up. Prints the slope; exit 1 above the bound, 2 when the
timeline has too few points to judge.
"""
import argparse
import json
import sys


def median_slope(points):
    """Theil-Sen: the median of the slopes between every two points."""
    s = sorted((y2 - y1) / (x2 - x1) for i, (x1, y1) in enumerate(points) for x2, y2 in points[i + 1:] if x2 != x1)
    return s[len(s) // 2] if s else 0.0


def block_floors(points, block):
    """(middle x, lowest y) of each whole block of `block` points, in order of x."""
    run = sorted(points)
    return [((run[i][0] + run[i + block - 1][0]) / 2, min(v for _, v in run[i:i + block]))
            for i in range(0, len(run) - block + 1, block)]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("timeline")
    bound = ap.add_mutually_exclusive_group(required=True)
    bound.add_argument("--per-battle", type=float, metavar="KB")
    bound.add_argument("--per-hour", type=float, metavar="KB")
    ap.add_argument("--from", dest="start", type=float, default=300, metavar="SECONDS")
    ap.add_argument("--fewest", type=int, default=10, help="points needed to judge (default 10)")
    ap.add_argument("--block", type=int, default=8, metavar="N", help="battles or scene loads per block (default 8)")
    a = ap.parse_args()

    floors, loads = {}, []
    with open(a.timeline) as f:
        for line in f:
            try:
                d = json.loads(line)
            except ValueError:
                continue  # a line cut by a crash or a full disk
            if d.get("t", 0) < a.start or not isinstance(d.get("heap_kb"), int):
                continue
            if isinstance(d.get("battles"), int):
                b = d["battles"]
                floors[b] = min(floors.get(b, d["heap_kb"]), d["heap_kb"])
            if d.get("event") == "scene" and isinstance(d.get("rss_kb"), int):
                loads.append((d["t"] / 3600.0, d["rss_kb"]))

    if a.per_battle is not None:
        points, unit, limit = block_floors(floors.items(), a.block), "kB of heap per battle", a.per_battle
    else:
        points, unit, limit = block_floors(loads, a.block), "kB resident per hour", a.per_hour
    if len(points) < a.fewest:
        print(f"memory_slope: {len(points)} point(s) after {a.start:g} s, fewer than {a.fewest}: cannot judge")
        return 2
    slope = median_slope(points)
    verdict = "within" if slope <= limit else "ABOVE"
    print(f"memory_slope: {slope:.3f} {unit} over {len(points)} points, {verdict} the bound {limit:g}")
    return 0 if slope <= limit else 1


if __name__ == "__main__":
    sys.exit(main())
