#!/usr/bin/env python3
"""The game's whole-process costs side by side with the bare SDL program's.

  bench/compare_bare.py [BUILD_DIR] [--runs N] [--long-runs N] [--start-up] [--markdown]

Runs `slant --headless` and `bench_bare_sdl --frames` (same offscreen driver, same
1080 x 1920 software surface), each game run next to a bare one so both meet the same
load on a shared machine, and prints medians:

  start-up   wall time of a whole run with one frame (start, one frame, exit): the menu
             (a returning player's first screen, in a data folder an earlier run left) in
             English, Arabic, Hindi, Thai, Japanese, Korean and simplified Chinese; N runs
             each (default 5)
  frame      wall time per frame of a 3601-frame run minus the one-frame run (the play
             scene with autoplay)
  the list   the language list open in the menu (main-thread CPU time a frame): the median
             frame with it open (frames
             10 to 600 after the press) over the median menu frame before (the 60 frames
             before the press), and the frame that opens it; N runs (default 3)
  game over  600 frames of the play scene left alone, so the runner meets the wall and the
             game-over card shows: the worst frame after the scene's first (main-thread CPU
             time) and its number; N runs
  a minute   3600 frames of --autoplay in every scene (English), of the play scene in
             each of those languages and of the menu and the consent screen in Japanese,
             Korean and Chinese, with build/libslant_frame_probe.so preloaded: peak
             resident memory, the worst frame after the scene's first (the main thread's
             CPU time in it, so that another program taking the processor meanwhile does
             not count; the wall-time worst is shown beside it), and the heap allocations
             per frame (malloc and its kin on the main thread); N runs each (default 3),
             each after the font files the game chose and ICU's data were read whole (see
             Game.warm)
  the list, a minute
             the same for a minute of the menu in which the language list is opened at
             frame 120 and left open (English and Japanese): a player who opens it

with the ratio game / bare where the bare program does the same thing. The build type
comes from the build folder's CMakeCache.txt. --start-up measures the start-up rows only;
--markdown prints the table as Markdown.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

LANGUAGES = [("English", 1), ("Arabic", 4), ("Hindi", 13), ("Thai", 26), ("Japanese", 2), ("Korean", 3),
             ("Chinese, simplified", 29)]
SCENES = ["AgreeScene", "MainScene", "GameScene", "JoystickScene", "ColorScene", "JumpScene"]
MINUTE = 3600


def run(argv, env_extra=None):
    """Wall seconds and peak resident kilobytes of one run of argv."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.update(env_extra or {})
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(argv)} failed with status {status}")
    return wall, usage.ru_maxrss


def build_type(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip() or "(none)"
    except OSError:
        pass
    return "unknown"


class Game:
    def __init__(self, build):
        self.build = build
        self.slant = os.path.join(build, "slant")
        self.game = os.path.join(build, "slant-game")
        self.icu_data = None
        self.bare = [os.path.join(build, "bench_bare_sdl"), "--frames"]
        self.probe = os.path.join(build, "libslant_frame_probe.so")
        self.root = tempfile.mkdtemp(prefix="slant-compare-")
        self.count = 0

    def data_dir(self, language):
        """A fresh data folder; with `language`, a store that has it chosen."""
        self.count += 1
        d = os.path.join(self.root, str(self.count))
        os.makedirs(d)
        if language:
            with open(os.path.join(d, "prefs.txt"), "w", encoding="utf-8") as f:
                f.write(f"slant-prefs 1\nLanguageStats={language}\nend\n")
        return d

    def argv(self, scene, language, frames, autoplay):
        a = [self.slant, "--headless", "--data-dir", self.data_dir(language), "--scene", scene, "--seed", "7",
             "--frames", str(frames)]
        return a + (["--autoplay"] if autoplay else [])

    def probed(self, argv, times=False):
        """Wall, peak kB and the probe's figures of one run (with `times`, also every
        frame's main-thread CPU milliseconds, in order)."""
        out = os.path.join(self.root, f"probe-{self.count}.txt")
        frames = os.path.join(self.root, f"times-{self.count}.txt")
        env = {"LD_PRELOAD": self.probe, "SLANT_FRAME_PROBE_OUT": out}
        if times:
            env["SLANT_FRAME_PROBE_TIMES"] = frames
        wall, kb = run(argv, env)
        with open(out, encoding="utf-8") as f:
            words = f.read().split()
        figures = {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}
        if times:
            with open(frames, encoding="utf-8") as f:
                figures["times"] = [float(line.split()[2]) for line in f]  # CPU milliseconds
        return wall, kb, figures

    def warm(self):
        """Reads whole the font files the game's runs chose (every data folder's
        font-choices.txt) and ICU's data library, so that the system's cache holds all of
        them, as on a phone whose other programs read the same system fonts: each page the
        game maps then brings in the cached pages around it, the highest figure. With only
        the game's own pages cached, a peak can be megabytes lower."""
        files = set()
        for folder, _, names in os.walk(self.root):
            if "font-choices.txt" in names:
                with open(os.path.join(folder, "font-choices.txt"), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        if line.startswith(("family ", "char ")) and "\t" in line:
                            files.add(line.rstrip("\n").split("\t")[-1])
        if self.icu_data is None:
            self.icu_data = ""
            out = subprocess.run(["ldd", self.game], capture_output=True, text=True).stdout
            for line in out.splitlines():
                if "libicudata" in line and "=>" in line:
                    self.icu_data = line.split("=>")[1].split("(")[0].strip()
        if self.icu_data:
            files.add(self.icu_data)
        for path in files:
            try:
                with open(path, "rb") as f:
                    while f.read(1 << 20):
                        pass
            except OSError:
                pass

    def script(self, text):
        self.count += 1
        path = os.path.join(self.root, f"script-{self.count}.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path


def ratio(a, b):
    return f"{a / b:.2f}x" if b else ""


def med(values):
    return statistics.median(values)


def main():
    args = sys.argv[1:]
    runs, long_runs, markdown = 5, 3, False
    for flag in ("--runs", "--long-runs"):
        if flag in args:
            i = args.index(flag)
            if flag == "--runs":
                runs = int(args[i + 1])
            else:
                long_runs = int(args[i + 1])
            del args[i : i + 2]
    if "--markdown" in args:
        markdown = True
        args.remove("--markdown")
    start_only = "--start-up" in args
    if start_only:
        args.remove("--start-up")
    build = args[0] if args else "build"
    g = Game(build)
    rows = []  # (measure, game, bare, ratio)

    # Start-up: the menu in each language, one frame, each run beside a bare one. A
    # returning player's: the data folder is the one an earlier run (not measured) left.
    for name, language in LANGUAGES:
        # The bare runs beside this language's (the machine's load changes in a run).
        game_one, bare_one = [], []
        argv = g.argv("MainScene", language, 1, False)
        run(argv)
        for _ in range(runs):
            game_one.append(run(argv)[0])
            bare_one.append(run(g.bare + ["1"])[0])
        b = med(bare_one)
        rows.append((f"start-up to exit, --frames 1, menu, {name} (ms)", f"{med(game_one) * 1e3:.1f}",
                     f"{b * 1e3:.1f}", ratio(med(game_one), b)))

    minutes = []  # (label, peak MB, bare MB, worst ms, worst frame, allocations per frame)
    if not start_only:
        long_rows(g, long_runs, rows, minutes)
    report(build, runs, long_runs, markdown, rows, minutes)


def long_rows(g, long_runs, rows, minutes):
    """The frame, the language list, the game-over card and a minute of every scene."""

    # The headless frame of the play scene.
    game_frame, bare_frame = [], []
    for _ in range(long_runs):
        w1 = run(g.argv("GameScene", 1, 1, True))[0]
        wn = run(g.argv("GameScene", 1, MINUTE + 1, True))[0]
        game_frame.append((wn - w1) / MINUTE)
        b1 = run(g.bare + ["1"])[0]
        bn = run(g.bare + [str(MINUTE + 1)])[0]
        bare_frame.append((bn - b1) / MINUTE)
    rows.append(("headless frame, play scene with autoplay (ms)", f"{med(game_frame) * 1e3:.3f}",
                 f"{med(bare_frame) * 1e3:.3f}", ratio(med(game_frame), med(bare_frame))))

    # The language list open, against the menu before it.
    ratios, opens, menu_ms, list_ms = [], [], [], []
    press_at = 120
    list_script = g.script(f"frames {press_at}\npress LANGUAGEPannelOpen\nframes 600\n")
    for _ in range(long_runs):
        argv = [g.slant, "--headless", "--data-dir", g.data_dir(1), "--scene", "MainScene", "--script", list_script]
        t = g.probed(argv, times=True)[2]["times"]
        menu = med(t[press_at - 60 : press_at])
        shown = med(t[press_at + 10 : press_at + 600])
        menu_ms.append(menu)
        list_ms.append(shown)
        ratios.append(shown / menu)
        opens.append(max(t[press_at - 1 : press_at + 3]))
    rows.append(("menu frame, English (ms)", f"{med(menu_ms):.3f}", "", ""))
    rows.append(("frame with the language list open (ms), over the menu frame", f"{med(list_ms):.3f}", "",
                 f"{med(ratios):.2f}x"))
    rows.append(("the frame that opens the language list (ms)", f"{med(opens):.2f}", "", ""))

    # The game-over card: the play scene left alone until the runner meets the wall.
    worst, at = [], []
    for _ in range(long_runs):
        p = g.probed(g.argv("GameScene", 1, 600, False))[2]
        worst.append(p["worst_ms"])
        at.append(int(p["worst_frame"]))
    i = sorted(range(len(worst)), key=lambda k: worst[k])[len(worst) // 2]
    rows.append((f"worst frame, play scene left alone until the game-over card (ms, at frame {at[i]})",
                 f"{worst[i]:.2f}", "", ""))

    # A minute in every scene, then in the play scene in every language.

    def minute(label, scene, language, script=None):
        """A minute of `scene` with --autoplay, or, with `script`, as the script plays it."""
        peaks, worst, frames, allocs, bare_peaks, wall = [], [], [], [], [], []
        for _ in range(long_runs):
            if script:
                argv = [g.slant, "--headless", "--data-dir", g.data_dir(language), "--scene", scene, "--seed", "7",
                        "--script", script]
            else:
                argv = g.argv(scene, language, MINUTE, True)
            g.warm()
            _, kb, p = g.probed(argv)
            peaks.append(kb)
            worst.append(p["worst_ms"])
            wall.append(p["worst_wall_ms"])
            frames.append(p["worst_frame"])
            allocs.append(p["allocs"] / max(1.0, p["steady"]))
            # The bare program beside it, for the memory ratio.
            bare_peaks.append(run(g.bare + [str(MINUTE)])[1])
        # The frame of the median worst.
        at = frames[sorted(range(len(worst)), key=lambda i: worst[i])[len(worst) // 2]]
        minutes.append((label, med(peaks) / 1024, med(bare_peaks) / 1024, med(worst), int(at), med(wall), med(allocs)))

    for scene in SCENES:
        minute(f"{scene}, English", scene, 1)
    for name, language in LANGUAGES[1:]:
        minute(f"GameScene, {name}", "GameScene", language)
    # The menu, where the language list's names are made ready in their own scripts, in
    # the languages whose own faces are the largest.
    for name, language in LANGUAGES[4:]:
        minute(f"MainScene, {name}", "MainScene", language)
    # The consent screen, whose long text is the most glyphs a first screen draws, in the
    # same languages.
    for name, language in LANGUAGES[4:]:
        minute(f"AgreeScene, {name}", "AgreeScene", language)

    # A minute of the menu with the language list opened at frame 120 and left open.
    open_at = 120
    open_script = g.script(f"frames {open_at}\npress LANGUAGEPannelOpen\nframes {MINUTE - open_at}\n")
    for name, language in (LANGUAGES[0], LANGUAGES[4]):
        minute(f"MainScene, language list open from frame {open_at}, {name}", "MainScene", language, open_script)


def report(build, runs, long_runs, markdown, rows, minutes):
    kind = build_type(build)
    if markdown:
        counts = f"medians of {runs} (start-up) and {long_runs} (a minute) runs" if minutes else f"medians of {runs} runs"
        print(f"Build type: {kind}; {counts}, each beside a run of the bare program.\n")
        print("| measure | game | bare | ratio |")
        print("|---|---|---|---|")
        for m, a, b, r in rows:
            print(f"| {m} | {a} | {b} | {r} |")
        if not minutes:
            return
        print("\nA minute (3600 frames) of `--autoplay`; the worst frame and the allocations count the "
              "frames after a scene's first.\n")
        print("| scene, language | peak memory (MB) | bare (MB) | ratio | worst frame, CPU (ms) | at frame "
              "| worst frame, wall (ms) | heap allocations per frame |")
        print("|---|---|---|---|---|---|---|---|")
        for label, peak, bare, worst, at, wall, allocs in minutes:
            print(f"| {label} | {peak:.1f} | {bare:.1f} | {peak / bare:.2f}x | {worst:.2f} | {at} | {wall:.2f} "
                  f"| {allocs:.2f} |")
    else:
        print(f"build type: {kind}")
        print(f"{'measure':<64}{'game':>10}{'bare':>10}{'ratio':>9}")
        for m, a, b, r in rows:
            print(f"{m:<64}{a:>10}{b:>10}{r:>9}")
        if not minutes:
            return
        print(f"\n{'a minute of --autoplay':<34}{'peak MB':>9}{'bare MB':>9}{'ratio':>8}{'worst cpu':>10}"
              f"{'at':>7}{'wall':>8}{'allocs/frame':>14}")
        for label, peak, bare, worst, at, wall, allocs in minutes:
            print(f"{label:<34}{peak:>9.1f}{bare:>9.1f}{peak / bare:>7.2f}x{worst:>10.2f}{at:>7}{wall:>8.2f}"
                  f"{allocs:>14.2f}")


if __name__ == "__main__":
    main()
