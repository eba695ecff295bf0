#!/usr/bin/python3
"""battery.py - what the game costs a battery, each figure beside its floor.

    bench/battery.py BUILD [--pairs N] [--quick]

BUILD is a build folder of the bench preset (cmake --preset bench &&
cmake --build build/bench). Without a display the script runs itself under
xvfb-run, one virtual screen for every window it opens. In one run it
measures, and prints as one table with each figure's floor and goal:

  start-up      exec to the first frame presented in a window, the game
                (without a sound device, and with SDL's dummy one) against
                bench/hello_window, a plain SDL window that presents one
                frame: medians of interleaved runs
  memory        peak resident memory over 10 s on the home screen in a
                window, against hello_window presenting for 10 s; and the
                whole game in a window at 768x1024, the peak of each stage
                (flat: none more than 5 % above the first)
  frames        frames drawn per frame shown in a window at 1536x2048
  fill          pixels filled a frame, in screens, on every screen of the
                five whole-game replays (--stats): the screen with the
                highest mean a frame, and the most of any frame
  headless      the whole game headless at 768x1024, as a multiple of real
                time (the fastest of each replay's runs, the slowest replay)
  draw          our draw of frame_bench's busy frame against raw
                SDL_RenderGeometry of the same quads by a plain program
                (medians of the CPU time of repetitions in random order)
  assets        the asset build from scratch (configure not counted), and
                again with nothing changed

Times are medians of runs that interleave the game and its floor, so a
machine shared with other work slows both alike; the load average is
printed with the table.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPLAYS = os.path.join(SOURCE, "tests", "replays")
WHOLE_GAMES = ["whole_game_leg1", "whole_game_leg2", "whole_game_leg3", "whole_game_leg3_home",
               "whole_game_leg4"]
GAME_SECONDS = 107
SCREEN = "1600x2100x24"  # room for a 1536x2048 window
STAGES = ["Level_1", "Level_2", "Level_3", "ShowScreen"]
STATS = re.compile(r"stats (\S+)-(\S+) (\S+) ticks (\d+) frames (\d+) drawn (\d+) calls (\S+) triangles (\S+) "
                   r"switches (\S+) fill (\S+) max (\S+)")


def run_quietly(command, env=None):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True,
                          check=False).stdout


def first_frame_ms(command, env=None):
    """Milliseconds from just before exec to the first frame presented."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    shown = None
    for line in process.stdout:
        if line.startswith("stats first-frame "):
            shown = float(line.split()[2])
            break
    process.stdout.close()
    process.wait()
    if shown is None:
        sys.exit("battery: %s showed no first frame" % command[0])
    return (shown - start) * 1000


class Watched:
    """A process whose resident memory is read every 50 ms, with the screen
    its --stats last named, until it ends."""

    def __init__(self, command, env=None):
        self.peak = 0
        self.by_screen = {}
        self.stats = []
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                                        text=True)
        self.screen = None
        reader = threading.Thread(target=self._read)
        reader.start()
        while self.process.poll() is None:
            self._sample()
            time.sleep(0.05)
        reader.join()

    def _read(self):
        for line in self.process.stdout:
            match = STATS.match(line)
            if match:
                self.stats.append(match)
                self.screen = match.group(3)

    def _sample(self):
        try:
            with open("/proc/%d/status" % self.process.pid) as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        kib = int(line.split()[1])
                        self.peak = max(self.peak, kib)
                        if self.screen:
                            self.by_screen[self.screen] = max(self.by_screen.get(self.screen, 0), kib)
        except (FileNotFoundError, ProcessLookupError):
            pass


def mib(kib):
    return kib / 1024.0


def per_screen(stat_lines):
    """Per screen: frames, mean calls, triangles, switches and fill, most fill."""
    screens = {}
    for match in stat_lines:
        name = match.group(3)
        frames = int(match.group(5))
        s = screens.setdefault(name, {"frames": 0, "calls": 0.0, "triangles": 0.0, "switches": 0.0,
                                      "fill": 0.0, "max": 0.0})
        s["frames"] += frames
        for key, group in (("calls", 7), ("triangles", 8), ("switches", 9), ("fill", 10)):
            s[key] += float(match.group(group)) * frames
        s["max"] = max(s["max"], float(match.group(11)))
    for s in screens.values():
        for key in ("calls", "triangles", "switches", "fill"):
            s[key] /= max(s["frames"], 1)
    return screens


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, measured, floor, goal, met):
        self.rows.append((figure, measured, floor, goal, "yes" if met else "NO"))

    def print(self):
        heads = ("figure", "measured", "floor", "goal", "met?")
        widths = [max(len(str(row[i])) for row in self.rows + [heads]) for i in range(5)]
        line = lambda row: "| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |"
        print(line(heads))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for row in self.rows:
            print(line(row))


def start_up(build, table, pairs):
    game = [os.path.join(build, "pedimora"), "--stats", "--until", "0.1"]
    floor = [os.path.join(build, "bench", "hello_window")]
    silent = dict(os.environ)
    silent.pop("SDL_AUDIODRIVER", None)
    dummy = dict(os.environ, SDL_AUDIODRIVER="dummy")
    times = {"floor": [], "game": [], "dummy": []}
    for _ in range(pairs):
        times["floor"].append(first_frame_ms(floor))
        times["game"].append(first_frame_ms(game, silent))
        times["dummy"].append(first_frame_ms(game, dummy))
    floor_ms = statistics.median(times["floor"])
    for key, what in (("game", "no sound device"), ("dummy", "SDL's dummy sound device")):
        ms = statistics.median(times[key])
        table.add("exec to first frame in a window, %s" % what, "%.0f ms (+%.0f)" % (ms, ms - floor_ms),
                  "%.0f ms" % floor_ms, "<= floor + 60 ms", ms <= floor_ms + 60)


def memory(build, table, pairs):
    game = os.path.join(build, "pedimora")
    floors, homes = [], []
    for _ in range(pairs):
        floors.append(Watched([os.path.join(build, "bench", "hello_window"), "10", "768x1024"]).peak)
        homes.append(Watched([game, "--size", "768x1024", "--until", "10"]).peak)
    floor = statistics.median(floors)
    home = statistics.median(homes)
    table.add("peak memory, 10 s on the home screen in a window", "%.0f MiB (%.2fx)" % (mib(home), home / floor),
              "%.0f MiB" % mib(floor), "<= 1.3x floor", home <= 1.3 * floor)

    whole = Watched([game, "--size", "768x1024", "--until", str(GAME_SECONDS), "--stats", "--replay",
                     os.path.join(REPLAYS, "whole_game_leg1.replay")])
    stages = [whole.by_screen.get(stage, 0) for stage in STAGES]
    flat = all(peak <= 1.05 * stages[0] for peak in stages)
    table.add("peak memory, whole game in a window at 768x1024, by stage",
              " / ".join("%.0f" % mib(peak) for peak in stages) + " MiB",
              "%.0f MiB" % mib(floor), "<= 1.3x floor, flat", flat and max(stages) <= 1.3 * floor)


def frames_drawn(build, table):
    run = Watched([os.path.join(build, "pedimora"), "--size", "1536x2048", "--until", "30", "--stats", "--replay",
                   os.path.join(REPLAYS, "whole_game_leg1.replay")])
    ticks = sum(int(m.group(4)) for m in run.stats)
    shown = sum(int(m.group(5)) for m in run.stats)
    drawn = sum(int(m.group(6)) for m in run.stats)
    ratio = drawn / max(shown, 1)
    table.add("frames drawn per frame shown, window at 1536x2048 (30 s)",
              "%.2f (%.2f ticks a frame)" % (ratio, ticks / max(shown, 1)), "-", "1", abs(ratio - 1) < 1e-9)


def fill_and_speed(build, table, runs):
    game = os.path.join(build, "pedimora")
    screens = {}
    slowest = 0.0
    for name in WHOLE_GAMES:
        replay = os.path.join(REPLAYS, name + ".replay")
        base = [game, "--headless", "--size", "768x1024", "--until", str(GAME_SECONDS), "--replay", replay]
        lines = [STATS.match(l) for l in run_quietly(base + ["--stats"]).splitlines()]
        for screen, figures in per_screen([m for m in lines if m]).items():
            known = screens.setdefault(screen, dict(figures, frames=0))
            known["max"] = max(known["max"], figures["max"])
            known["frames"] += figures["frames"]
            for key in ("calls", "triangles", "switches", "fill"):
                known[key] = max(known[key], figures[key])
        seconds = []
        for _ in range(runs):
            start = time.perf_counter()
            run_quietly(base)
            seconds.append(time.perf_counter() - start)
        slowest = max(slowest, min(seconds))

    print("Per screen, the five whole-game replays headless at 768x1024 (the highest of the replays'"
          " means a frame; fill also at most):")
    print("%-14s %8s %9s %9s %6s %6s" % ("screen", "calls", "triangles", "switches", "fill", "max"))
    for screen in sorted(screens, key=lambda s: (s.lstrip(">"), s.startswith(">"))):
        s = screens[screen]
        print("%-14s %8.1f %9.1f %9.1f %6.2f %6.2f" % (screen, s["calls"], s["triangles"], s["switches"],
                                                      s["fill"], s["max"]))
    print()
    for label, moving, goal in (("screens", False, 1.8), ("transitions", True, 3.0)):
        shown = {name: s for name, s in screens.items() if name.startswith(">") == moving}
        worst = max(shown, key=lambda name: shown[name]["fill"])
        most = max(s["max"] for s in shown.values())
        table.add("pixels filled a frame, %s (highest mean; most of any frame)" % label,
                  "%.2f on %s; %.2f" % (shown[worst]["fill"], worst, most), "-", "<= %g" % goal,
                  shown[worst]["fill"] <= goal)
    speed = GAME_SECONDS / slowest
    table.add("headless whole game, 768x1024 (slowest replay)", "%.3f s: %.0fx real time" % (slowest, speed),
              "-", ">= 1500x", speed >= 1500)


def draw(build, table):
    out = run_quietly([os.path.join(build, "bench", "frame_bench"), "--benchmark_format=json",
                       "--benchmark_filter=Draw", "--benchmark_repetitions=15",
                       "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"])
    # CPU time: the drawing is on one thread, and other work on the machine
    # then stretches it less than it stretches the wall-clock time.
    medians = {b["run_name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    ours, raw = medians["DrawFrame"], medians["DrawFrameRaw"]
    table.add("our draw vs raw SDL_RenderGeometry, frame_bench", "%.0f us vs %.0f us: %.2fx" % (ours, raw, ours / raw),
              "%.0f us" % raw, "<= 1.1x", ours / raw <= 1.1)


def asset_build(table):
    folder = tempfile.mkdtemp(prefix="pedimora-assets-")
    try:
        subprocess.run(["cmake", "-S", SOURCE, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DPEDIMORA_TESTS=OFF"], stdout=subprocess.DEVNULL, check=True)
        def build():
            start = time.perf_counter()
            subprocess.run(["cmake", "--build", folder, "--target", "assets", "-j8"], stdout=subprocess.DEVNULL,
                           check=True)
            return time.perf_counter() - start

        from_scratch = build()
        # The second build finds every picture, sound and word as drawn.
        again = build()
    finally:
        shutil.rmtree(folder)
    table.add("asset build from scratch", "%.1f s" % from_scratch, "-", "<= 3 s", from_scratch <= 3)
    table.add("asset build again, nothing changed", "%.2f s" % again, "-", "<= 0.5 s", again <= 0.5)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--pairs", type=int, default=11, help="interleaved start-up runs (default 11)")
    parser.add_argument("--quick", action="store_true", help="no whole game in a window, fewer runs")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN, sys.executable] + sys.argv)
    build = os.path.abspath(args.build)

    table = Table()
    load = os.getloadavg()
    fill_and_speed(build, table, 3 if args.quick else 7)
    start_up(build, table, 5 if args.quick else args.pairs)
    if not args.quick:
        memory(build, table, 3)
    frames_drawn(build, table)
    draw(build, table)
    asset_build(table)
    print("load average before: %.1f %.1f %.1f, after: %.1f %.1f %.1f, on %d cores" %
          (load + os.getloadavg() + (os.cpu_count(),)))
    print()
    table.print()


if __name__ == "__main__":
    main()
