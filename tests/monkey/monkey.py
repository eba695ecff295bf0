#!/usr/bin/env python3
"""The seeded monkey: plays chaos replays (chaos.py) through the game binary
at several sizes, in parallel, and fails on a crash, a hang, a sanitizer
report or a broken invariant of the trace (invariants.py).

    monkey.py --binary build/sanitize/pedimora [--seeds 1-12] [--rounds 3]
              [--sizes 600x800,1080x1920] [--jobs 8] [--work DIR]

First each leg's whole-game script is made, from the stages' table that the
binary's build wrote beside it (tests/replays/stage_table.json), and played
once without chaos:
when it no longer reaches the result screen and home again, the monkey
says so instead of wandering. A failing run prints its seed, size, replay
and the command that plays it again; its files stay in the work folder.
Seed N always makes the same replay and the same game."""

import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

# Its modules sit beside it, in the source tree: no bytecode is written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chaos  # noqa: E402
import invariants  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLAYTHROUGH = os.path.join(SOURCE, "tests", "replays", "make_playthrough.py")
LEGS = (1, 2, 3, 4)
SCREENS = ("HelloWorld", "LevelScreen", "Level_1", "Level_2", "Level_3", "ShowScreen")
SANITIZER_WORDS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "Sanitizer:DEADLYSIGNAL")
WALL_LIMIT = 600  # seconds for one run; far beyond what a sanitizer build takes


@dataclass
class Run:
    seed: int
    size: str
    plan: chaos.Plan
    replay: str
    problems: list = None
    started: collections.Counter = None  # screens started, by name
    loops_stopped: int = 0

    def command(self, binary):
        args = [binary, "--headless", "--size", self.size, "--until", f"{self.plan.until:.3f}",
                "--replay", self.replay, "--trace", "--seed", str(self.seed)]
        if self.plan.gate:
            args.append("--gate")
        for time in self.plan.dumps:
            args += ["--dump-scene", f"{time:.3f}"]
        for time, path in zip(self.plan.shots, self.screenshots()):
            args += ["--screenshot", f"{time:.3f}:{path}"]
        return args

    def stem(self):
        """The run's files are named after its replay and size."""
        return f"{self.replay[:-len('.replay')]}-{self.size}"

    def screenshots(self):
        return [f"{self.stem()}-{number}.png" for number in range(len(self.plan.shots))]


def seed_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def play(args):
    """Runs the game; returns its exit code (None on a hang), stdout, stderr."""
    env = dict(os.environ, UBSAN_OPTIONS="print_stacktrace=1:" + os.environ.get("UBSAN_OPTIONS", ""))
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=WALL_LIMIT, env=env)
    except subprocess.TimeoutExpired as hung:
        return None, hung.stdout or "", hung.stderr or ""
    return done.returncode, done.stdout, done.stderr


def failures_of(exit_code, stdout, stderr, until, events):
    problems = []
    if exit_code is None:
        problems.append(f"no end after {WALL_LIMIT} s of wall time: a hang")
    elif exit_code != 0:
        problems.append(f"exit code {exit_code}")
    reports = [line for line in stderr.splitlines() if any(word in line for word in SANITIZER_WORDS)]
    problems += [f"sanitizer: {line}" for line in reports[:3]]
    if exit_code == 0:
        problems += invariants.check(stdout, until, [(t, kind, finger) for t, kind, _, _, finger in events])
    return problems


def stage_table(binary):
    table = os.path.join(os.path.dirname(binary), "tests", "replays", "stage_table.json")
    if not os.path.isfile(table):
        sys.exit(f"monkey: no {table}: build the binary's whole tree (it writes the stages' table)")
    return table


def make_script(binary, leg, work):
    """The leg's whole-game script ending at home, and its clean run."""
    path = os.path.join(work, f"script_leg{leg}.replay")
    subprocess.run([sys.executable, PLAYTHROUGH, stage_table(binary), str(leg), "home", path], check=True)
    events = invariants.read_replay(path)
    until = 110.0
    exit_code, stdout, stderr = play([binary, "--headless", "--until", str(until), "--trace", "--replay", path])
    scenes = [(float(line.split()[0]), line.split()[2]) for line in stdout.splitlines()
              if line.split()[1:2] == ["scene"]]
    problems = failures_of(exit_code, stdout, stderr, until, events)
    if [name for _, name in scenes] != list(SCREENS) + ["HelloWorld"]:
        problems.append("the script no longer plays through: scenes " + " ".join(name for _, name in scenes))
    if problems:
        sys.exit(f"monkey: the whole-game script for leg {leg} ({path}):\n  " + "\n  ".join(problems))
    return chaos.Script([event[:4] for event in events], scenes, length=scenes[-1][0] + 0.7)


def run_one(binary, run):
    """Plays the run; a failing one leaves its trace, standard error and
    screenshots beside its replay, a passing one nothing."""
    exit_code, stdout, stderr = play(run.command(binary))
    run.problems = failures_of(exit_code, stdout, stderr, run.plan.until, run.plan.events)
    # The screenshots are there to draw whatever the chaos left on screen.
    if exit_code == 0:
        run.problems += [f"no screenshot {path}" for path in run.screenshots() if not os.path.isfile(path)]
    run.started, run.loops_stopped = coverage(stdout)
    if run.problems:
        with open(run.stem() + ".trace", "w") as out:
            out.write(stdout)
        with open(run.stem() + ".stderr", "w") as out:
            out.write(stderr)
        return run
    for path in run.screenshots():
        os.remove(path)
    return run


def report_failure(binary, run):
    print(f"monkey: FAILED seed {run.seed} size {run.size}")
    for problem in run.problems[:10]:
        print(f"  {problem}")
    if len(run.problems) > 10:
        print(f"  ... and {len(run.problems) - 10} more")
    print(f"  replay: {run.replay}\n  trace: {run.stem()}.trace, standard error: {run.stem()}.stderr")
    print("  again: " + " ".join(run.command(binary)))


def coverage(output):
    """How often each screen started in a run, and how many looping effects
    stopped."""
    started = collections.Counter()
    looping, stopped = set(), 0
    for line in output.splitlines():
        words = line.split()
        if words[1:2] == ["scene"]:
            started[words[2]] += 1
        elif words[1:2] == ["effect"] and words[-1] == "1":
            looping.add(words[-2])
        elif words[1:2] == ["effect-stop"] and words[2] in looping:
            stopped += 1
    return started, stopped


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--seeds", type=seed_range, default=seed_range("1-12"), help="N or N-M (1-12)")
    parser.add_argument("--rounds", type=int, default=3, help="whole games a run plays (3)")
    parser.add_argument("--sizes", default="600x800,1080x1920", help="visible sizes, each run at each")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--work", help="folder for the replays and failing runs' files (kept)")
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    work = options.work or tempfile.mkdtemp(prefix="pedimora-monkey-")
    os.makedirs(work, exist_ok=True)

    with ThreadPoolExecutor(options.jobs) as pool:
        scripts = dict(zip(LEGS, pool.map(lambda leg: make_script(binary, leg, work), LEGS)))
        runs = []
        for seed in options.seeds:
            plan = chaos.plan_run(seed, scripts, options.rounds)
            replay = os.path.join(work, f"seed{seed}.replay")
            with open(replay, "w") as out:
                out.write(plan.replay_text())
            runs += [Run(seed, size, plan, replay) for size in options.sizes.split(",")]
        runs = list(pool.map(lambda run: run_one(binary, run), runs))

    failed = [run for run in runs if run.problems]
    for run in failed:
        report_failure(binary, run)
    started = sum((run.started for run in runs), collections.Counter())
    unreached = [name for name in SCREENS if started[name] == 0]
    game_time = sum(run.plan.until for run in runs)
    print(f"monkey: {game_time:.0f} s of game time in {len(runs)} runs at {options.sizes}; screens started: "
          + ", ".join(f"{name} {started[name]}" for name in SCREENS)
          + f"; looping effects stopped: {sum(run.loops_stopped for run in runs)}")
    if unreached:
        print("monkey: FAILED: no run reached " + ", ".join(unreached) + ": the steering is off")
    print(f"monkey: {len(runs) - len(failed)} passed, {len(failed)} failed")
    if not failed and not options.work:
        shutil.rmtree(work)
    return 1 if failed or unreached else 0


if __name__ == "__main__":
    sys.exit(main())
