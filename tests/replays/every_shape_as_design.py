#!/usr/bin/env python3
"""Every screen shape plays the game as 768x1024 does.

Plays each whole-game replay headless at phone, tablet and landscape sizes
and at 768x1024, with a scene dump every 0.1 s of game time, and compares
each size's dumps with 768x1024's, which are in design units at every size:

- every picture shown on the screen has its centre within 12 design units
  of where 768x1024 shows it;
- every button's shape in points (width over height) changes as it does at
  768x1024: a round button stays round while it pulses or is pressed;
- no button at rest reaches past the screen's edge further than at
  768x1024 (where the level button's clear rim lies 2 units past it);
- no two buttons shown on the screen lie over each other that are apart at
  768x1024 (where the leg buttons cross as they slide in).

    every_shape_as_design.py BINARY [REPLAY...]

Without REPLAYs it plays every whole_game_leg*.replay beside it. A run's
game time is its replay's last touch and 2 s more, so the replays
may change their timings freely. Prints what is wrong, for each replay,
size and kind the worst case and how many there are, and exits 1 if
anything is."""

import glob
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

DESIGN = (768, 1024)
SIZES = ["390x844", "600x800", "720x1280", "1080x1920", "1170x2080", "1640x2360", "1536x2048", "2048x1536",
         "1366x1024"]
EVERY = 0.1  # seconds of game time between dumps
TAIL = 2.0  # seconds played after the last touch: the last screen change and its transition
PLACE_SLACK = 12  # design units a picture's centre may stand off
SHAPE_SLACK = 0.01  # a button's shape against 768x1024's may vary by 1 % (boxes print to 0.1 unit)
EDGE_SLACK = 0.5  # design units: boxes print to 0.1 unit
BUTTON = re.compile(r"Button(\[\d+\])?$")


def flatten(dump):
    """{path: (centre, box, shown, is_button)} of one dump, a path being the
    names from the scene down, each numbered among its same-named siblings."""
    nodes = {}

    def walk(node, path, shown):
        shown = shown and node["visible"]
        x, y, width, height = node["box"]
        on_screen = x < DESIGN[0] and x + width > 0 and y < DESIGN[1] and y + height > 0
        nodes[path] = ((x + width / 2, y + height / 2), node["box"],
                       shown and node["opacity"] > 0 and on_screen and node["picture"] != "",
                       BUTTON.search(node["name"]) is not None)
        seen = {}
        for child in node["children"]:
            number = seen[child["name"]] = seen.get(child["name"], -1) + 1
            walk(child, path + ((child["name"], number),), shown)

    walk(dump, ((dump["name"], 0),), True)
    return nodes


def play(binary, replay, size):
    """The run's dumps, each flattened, or the reason there are none."""
    until = last_touch(replay) + TAIL
    done = subprocess.run([binary, "--headless", "--size", size, "--until", f"{until:.3f}", "--replay", replay,
                           "--dump-scene-every", str(EVERY)], capture_output=True, text=True)
    if done.returncode != 0:
        return f"exit code {done.returncode}: {done.stderr.strip()[-500:]}"
    decoder, text, at, dumps = json.JSONDecoder(), done.stdout, 0, []
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at == len(text):
            return dumps
        dump, at = decoder.raw_decode(text, at)
        dumps.append(flatten(dump))


def last_touch(replay):
    with open(replay) as lines:
        times = [float(line.split()[0]) for line in lines if line.strip() and not line.startswith("#")]
    return max(times)


def points_shape(box, size):
    """Width over height in points of a box in design units."""
    width, height = size
    return (box[2] * width / DESIGN[0]) / (box[3] * height / DESIGN[1])


class Findings:
    """The problems of one replay at one size, kept as the worst of each kind
    and how many dumps show it."""

    def __init__(self, name):
        self.name = name
        self.kinds = {}  # kind -> [count, worst measure, text of the worst]

    def add(self, kind, measure, text):
        found = self.kinds.setdefault(kind, [0, None, ""])
        found[0] += 1
        if found[1] is None or measure > found[1]:
            found[1], found[2] = measure, text

    def lines(self):
        return [f"{self.name}: {text} ({count} such in all)" for count, _, text in self.kinds.values()]


def screen_of(path):
    return path[0][0]


def node_name(path):
    return path[-1][0] + (f" #{path[-1][1] + 1}" if path[-1][1] else "")


def compare(replay, size, dumps, reference):
    """What at `size` is not as at 768x1024."""
    findings = Findings(f"{os.path.basename(replay)} at {size}")
    points = tuple(int(side) for side in size.split("x"))
    if len(dumps) != len(reference):
        findings.add("length", 0, f"{len(dumps)} dumps, {len(reference)} at 768x1024")
    shapes = {}  # (scene number, path) -> (lowest, highest) shape against 768x1024's, with their times
    scene_number, previous = 0, {}
    for number, (here, there) in enumerate(zip(dumps, reference)):
        time = number * EVERY
        scene = screen_of(next(iter(here)))
        if scene != screen_of(next(iter(there))):
            findings.add("scene", 0, f"at {time:.1f} s it shows {scene}, 768x1024 {screen_of(next(iter(there)))}")
            continue
        if previous and scene != screen_of(next(iter(previous))):
            scene_number, previous = scene_number + 1, {}
        for path, (centre, box, shown, is_button) in here.items():
            match = there.get(path)
            if match is None:
                if shown:
                    findings.add("missing", 0, f"at {time:.1f} s {node_name(path)} in {scene} is not at 768x1024")
                continue
            if shown or match[2]:
                off = max(abs(centre[0] - match[0][0]), abs(centre[1] - match[0][1]))
                if off > PLACE_SLACK:
                    findings.add("place", off, f"at {time:.1f} s {node_name(path)} in {scene} stands "
                                 f"{off:.0f} units off: centre ({centre[0]:.0f}, {centre[1]:.0f}), at 768x1024 "
                                 f"({match[0][0]:.0f}, {match[0][1]:.0f})")
            if is_button and min(box[2:]) >= 1 and min(match[1][2:]) >= 1:
                shape = points_shape(box, points) / points_shape(match[1], DESIGN)
                low, high = shapes.get((scene_number, path), ((shape, time), (shape, time)))
                shapes[(scene_number, path)] = (min(low, (shape, time)), max(high, (shape, time)))
        for path, (_, _, shown, _) in there.items():
            if shown and path not in here:
                findings.add("missing", 0, f"at {time:.1f} s {node_name(path)} in {scene} is only at 768x1024")
        following = dumps[number + 1] if number + 1 < len(dumps) else {}
        check_buttons_shown(findings, here, previous, following, there, time, scene)
        previous = here
    for (_, path), ((low, low_at), (high, high_at)) in shapes.items():
        if high / low > 1 + SHAPE_SLACK:
            findings.add("shape", high / low, f"{node_name(path)} in {screen_of(path)} changes its shape "
                         f"{high / low:.2f} times as much as at 768x1024 (width over height in points, "
                         f"{low:.2f} times 768x1024's at {low_at:.1f} s, {high:.2f} at {high_at:.1f} s)")
    return findings


def reach(box):
    """How far a box reaches past the screen's nearest edge (< 0: inside)."""
    return max(-box[0], -box[1], box[0] + box[2] - DESIGN[0], box[1] + box[3] - DESIGN[1])


def overlap(box, other):
    across = min(box[0] + box[2], other[0] + other[2]) - max(box[0], other[0])
    up = min(box[1] + box[3], other[1] + other[3]) - max(box[1], other[1])
    return (across, up) if across > EDGE_SLACK and up > EDGE_SLACK else None


def moved(dump, path, centre):
    """How far a node of a dump stands from `centre`; None where the dump
    has no such node."""
    other = dump.get(path)
    return None if other is None else abs(other[0][0] - centre[0]) + abs(other[0][1] - centre[1])


def check_buttons_shown(findings, here, previous, following, there, time, scene):
    """No button at rest reaching past the screen's edge further than at
    768x1024, no two over each other that are apart there. A button at rest
    stands where it stood in the dump before and stands in the dump after:
    one that slides in with an overshoot stands almost still at its turn."""
    buttons = [(path, centre, box) for path, (centre, box, shown, is_button) in here.items() if shown and is_button]
    for path, centre, box in buttons:
        design = there.get(path)
        before, after = moved(previous, path, centre), moved(following, path, centre)
        at_rest = before is not None and before < EDGE_SLACK and (after is None or after < EDGE_SLACK)
        allowed = max(0, reach(design[1])) if design else 0
        if at_rest and reach(box) > allowed + EDGE_SLACK:
            findings.add("edge", reach(box) - allowed, f"at {time:.1f} s {node_name(path)} in {scene} rests "
                         f"{reach(box):.0f} units past the screen's edge, box {box}, at 768x1024 {allowed:.0f}")
    for i, (path, _, box) in enumerate(buttons):
        for other, _, other_box in buttons[i + 1:]:
            over = overlap(box, other_box)
            if over is None or (path in there and other in there and overlap(there[path][1], there[other][1])):
                continue
            findings.add("overlap", over[0] * over[1], f"at {time:.1f} s {node_name(path)} and {node_name(other)} "
                         f"in {scene} lie over each other, {over[0]:.0f}x{over[1]:.0f} units")


def check_replay(binary, replay):
    """Every problem of the replay at every size, as lines."""
    reference = play(binary, replay, "768x1024")
    if isinstance(reference, str):
        return [f"{os.path.basename(replay)} at 768x1024: {reference}"]
    lines = []
    for size in SIZES:
        dumps = play(binary, replay, size)
        if isinstance(dumps, str):
            lines.append(f"{os.path.basename(replay)} at {size}: {dumps}")
            continue
        lines += compare(replay, size, dumps, reference).lines()
    return lines


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    binary, replays = sys.argv[1], sys.argv[2:] or sorted(glob.glob(os.path.join(here, "whole_game_leg*.replay")))
    with ProcessPoolExecutor(max_workers=min(len(replays), len(os.sched_getaffinity(0)))) as pool:
        results = list(pool.map(check_replay, [binary] * len(replays), replays))
    problems = [line for lines in results for line in lines]
    for line in problems:
        print(line)
    if problems:
        sys.exit(1)
    print(f"{len(replays)} whole games at {len(SIZES)} sizes play as at 768x1024")


if __name__ == "__main__":
    main()
