#!/usr/bin/env python3
"""The game's whole-process costs side by side with the bare SDL program's.

  bench/compare_bare.py [BUILD_DIR] [--runs N]

Runs `slant --headless` and `bench_bare_sdl --frames` (same offscreen driver, same
1080 x 1920 software surface) and prints, as medians of N runs (default 7):

  start-up   wall time of a whole run with one frame (start, one frame, exit)
  frame      wall time per frame of a 3601-frame run minus the one-frame run
             (the game: autoplay in the play scene)
  peak       peak resident memory of one minute (3600 frames) of that run

with the ratio game / bare for each.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv):
    """Wall seconds and peak resident kilobytes of one run of argv."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return wall, usage.ru_maxrss


def main():
    args = sys.argv[1:]
    runs = 7
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i : i + 2]
    build = args[0] if args else "build"
    data = tempfile.mkdtemp(prefix="slant-compare-")
    game = [os.path.join(build, "slant"), "--headless", "--data-dir", data, "--scene", "GameScene",
            "--autoplay", "--seed", "7", "--frames"]
    bare = [os.path.join(build, "bench_bare_sdl"), "--frames"]

    rows = {}
    for name, base in (("game", game), ("bare", bare)):
        one, long, peak = [], [], []
        for _ in range(runs):
            w1, _ = run(base + ["1"])
            wn, kb = run(base + ["3601"])
            one.append(w1)
            long.append((wn - w1) / 3600)
            peak.append(kb)
        rows[name] = (statistics.median(one), statistics.median(long), statistics.median(peak))

    g, b = rows["game"], rows["bare"]
    print(f"{'measure':<34}{'game':>12}{'bare':>12}{'ratio':>9}")
    print(f"{'start-up to exit, --frames 1 (ms)':<34}{g[0] * 1e3:>12.1f}{b[0] * 1e3:>12.1f}{g[0] / b[0]:>8.2f}x")
    print(f"{'headless frame (ms)':<34}{g[1] * 1e3:>12.3f}{b[1] * 1e3:>12.3f}{g[1] / b[1]:>8.2f}x")
    print(f"{'peak memory, one minute (MB)':<34}{g[2] / 1024:>12.1f}{b[2] / 1024:>12.1f}{g[2] / b[2]:>8.2f}x")


if __name__ == "__main__":
    main()
