#!/usr/bin/env python3
"""refresh_rates.py PEDIMORA REPLAY... - a child's game plays the same on a
30, 60 and 120 Hz touchscreen.

Each whole-game replay is played as each screen would deliver its touches:
every event in the screen's first frame at or after its time, and at most
one move a frame, the finger's latest place; above 60 Hz the frames between
two moves that a 60 Hz screen gives one frame apart get the midpoint. The
game runs at its own 60 frames a second on all of them, so a 120 Hz screen
hands it two moves in some frames and a 30 Hz screen one in every other.

Every run must reach the same screens, enable the same tools and chime for
the same treated spots as the 60 Hz run, each within 0.15 s of it."""

import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

RATES = (30, 60, 120)
GAME_RATE = 60
TOLERANCE = 0.15  # seconds
# What marks a hand-over in the trace: a tool enabled, a treated spot's or
# a stage's chime, a screen shown.
HAND_OVER = re.compile(r"^([0-9.]+) (log Tool No :[0-9]+|effect magic-chime\.mp3|scene \S+)")


def read_replay(path):
    """The replay's events, (time, kind, x, y, finger), and its --until."""
    events, until = [], None
    with open(path) as replay:
        for line in replay:
            found = re.search(r"--until ([0-9]+(?:\.[0-9]+)?)", line)
            if line.startswith("#"):
                until = until or (found and float(found.group(1)))
                continue
            fields = line.split()
            if fields:
                finger = int(fields[4]) if len(fields) > 4 else 0
                events.append((float(fields[0]), fields[1], float(fields[2]), float(fields[3]), finger))
    if until is None:
        sys.exit(f"{path}: its first lines give no --until")
    return events, until


def as_screen(events, rate):
    """The events as a screen of `rate` Hz delivers them: (frame, kind, x, y, finger)."""
    delivered = []
    for time, kind, x, y, finger in events:
        frame = math.ceil(time * rate - 1e-6)
        last = next((e for e in reversed(delivered) if e[4] == finger), None)
        if kind == "move" and last and last[0] == frame and last[1] == "move":
            delivered.remove(last)  # the latest place of the frame
        delivered.append((frame, kind, x, y, finger))
    if rate <= GAME_RATE:
        return delivered
    with_midpoints, moved = [], {}  # a finger's last move while it is down
    for frame, kind, x, y, finger in delivered:
        before = moved.get(finger)
        if kind == "move" and before and frame - before[0] <= rate // GAME_RATE:
            for between in range(before[0] + 1, frame):
                share = (between - before[0]) / (frame - before[0])
                with_midpoints.append((between, "move", round(before[1] + (x - before[1]) * share, 2),
                                       round(before[2] + (y - before[2]) * share, 2), finger))
        moved[finger] = (frame, x, y) if kind != "up" else None
        with_midpoints.append((frame, kind, x, y, finger))
    return with_midpoints


def write_replay(path, delivered, rate):
    with open(path, "w") as out:
        for frame, kind, x, y, finger in delivered:
            milliseconds = frame * 1000 // rate  # rounded down: no earlier game frame reaches it
            out.write(f"{milliseconds // 1000}.{milliseconds % 1000:03d} {kind} {x:g} {y:g} {finger}\n")


def hand_overs(binary, replay, until):
    run = subprocess.run([binary, "--headless", "--size", "768x1024", "--until", f"{until:g}", "--trace",
                          "--replay", replay], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{replay}: exit code {run.returncode}\n{run.stderr}")
    return [(float(m.group(1)), m.group(2)) for m in map(HAND_OVER.match, run.stdout.splitlines()) if m]


def compare(name, runs):
    """What differs from the 60 Hz run, one line each."""
    problems = []
    reference = runs[GAME_RATE]
    if "scene ShowScreen" not in [event for _, event in reference]:
        problems.append(f"{name} at 60 Hz never reaches the result screen")
    for rate, found in runs.items():
        events, expected = [event for _, event in found], [event for _, event in reference]
        if events != expected:
            n = next(i for i in range(len(events) + 1) if events[i:i + 1] != expected[i:i + 1])
            problems.append(f"{name} at {rate} Hz: {len(events)} hand-overs, not {len(expected)}; the "
                            f"{n + 1}th is {(events[n:] or ['none'])[0]}, at 60 Hz {(expected[n:] or ['none'])[0]}")
            continue
        for (time, event), (at_60, _) in zip(found, reference):
            if abs(time - at_60) > TOLERANCE:
                problems.append(f"{name} at {rate} Hz: {event} at {time:.3f} s, at 60 Hz {at_60:.3f} s")
    return problems


def main():
    binary, replays = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(6) as pool:
        jobs = {}
        for replay in replays:
            events, until = read_replay(replay)
            name = os.path.basename(replay)
            for rate in RATES:
                path = os.path.join(work, f"{name}.{rate}hz")
                write_replay(path, as_screen(events, rate), rate)
                jobs[name, rate] = pool.submit(hand_overs, binary, path, until)
        problems = []
        for replay in replays:
            name = os.path.basename(replay)
            runs = {rate: jobs[name, rate].result() for rate in RATES}
            problems += compare(name, runs)
            worst = {rate: max(abs(a[0] - b[0]) for a, b in zip(runs[rate], runs[GAME_RATE]))
                     for rate in RATES if len(runs[rate]) == len(runs[GAME_RATE])}
            print(f"{name}: {len(runs[GAME_RATE])} hand-overs; furthest from 60 Hz: " +
                  ", ".join(f"{rate} Hz {worst[rate]:.3f} s" for rate in worst))
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"every hand-over at 30 and 120 Hz within {TOLERANCE} s of 60 Hz")


if __name__ == "__main__":
    main()
