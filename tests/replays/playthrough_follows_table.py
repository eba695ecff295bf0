#!/usr/bin/env python3
"""playthrough_follows_table.py STAGE_TABLE - make_playthrough.py takes
stage 1's rubbing times and timings from the tool table: with a rubbing
tool's step, floor or hand-over changed in the table, the replay it makes
changes, rubs each spot for the frames the game's rule needs to finish it
at 60 Hz and one more, one move a frame, and picks each next tool and the
next button only once the game allows it."""

import copy
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUBBING_KINDS = ("rub", "pluck", "hang")
FULL_OPACITY = 255
FRAME = 1 / 60

# Tool of stage 1, field of its row, new values: the first that differs
# from the table's own is taken. Smaller steps and floors and a longer
# hand-over make the tool take longer than the plan allows.
CHANGES = [(3, "opacityStep", (4, 3)), (3, "opacityStep", (7, 9)), (4, "opacityFloor", (40, 60)),
           (5, "opacityStep", (2, 3)), (3, "handOver", (1.5, 2.5))]


def moves_to_finish(tool):
    """The game's rule at 60 Hz, a move a frame: a move finds the spot at
    the floor or under and finishes it, or lowers it by the step, never
    below 0."""
    opacity, moves = FULL_OPACITY, 1
    while opacity > tool["opacityFloor"]:
        opacity, moves = max(opacity - tool["opacityStep"], 0), moves + 1
    return moves


def make(table, directory, name):
    path = os.path.join(directory, name)
    with open(path + ".json", "w") as out:
        json.dump(table, out)
    generator = os.path.join(HERE, "make_playthrough.py")
    subprocess.run([sys.executable, "-B", generator, path + ".json", "1", "level", path + ".replay"],
                   check=True)
    with open(path + ".replay") as replay:
        return replay.read()


def gestures(replay):
    """The replay's gestures in order: (down time, move times, up time)."""
    found = []
    for line in replay.splitlines():
        if line.startswith("#"):
            continue
        time, kind = float(line.split()[0]), line.split()[1]
        if kind == "down":
            found.append((time, [], None))
        elif kind == "move":
            found[-1][1].append(time)
        else:
            found[-1] = (found[-1][0], found[-1][1], time)
    return found


def stage1_drags(tools, drags):
    """Stage 1's drags, tool by tool as the table lists them: one a spot,
    or one through all the spots of a tool that stays in the hand."""
    by_tool, first = {}, 0
    for k, tool in enumerate(tools[1:], 1):
        count = 1 if tool["kind"] == "dab" else len(tool["treats"])
        by_tool[k], first = drags[first:first + count], first + count
    return by_tool


def check(table, replay, change):
    tools, level = table["level1"]["tools"], table["level1"]
    drags = [g for g in gestures(replay) if g[1]]
    taps = [g for g in gestures(replay) if not g[1]]
    by_tool = stage1_drags(tools, drags)
    for k, its_drags in by_tool.items():
        if tools[k]["kind"] not in RUBBING_KINDS:
            continue
        for drag in its_drags:
            # One frame more than 60 Hz needs: a 30 Hz screen may see the rub's
            # moves in frames that fall between them.
            assert len(drag[1]) == moves_to_finish(tools[k]) + 1, (change, k, len(drag[1]))
    for k in range(1, len(by_tool)):
        enabled = by_tool[k][-1][1][-1] + tools[k]["handOver"] + table["nextToolAfter"]
        assert by_tool[k + 1][0][0] > enabled, (change, k, by_tool[k + 1][0][0], enabled)
    last = by_tool[len(by_tool)][-1]
    next_button = next(t for t in taps if t[0] > last[2])
    in_place = last[1][-1] + level["completion"]["nextButton"] + table["nextButtonSlide"]
    assert next_button[0] > in_place, (change, next_button[0], in_place)
    times = [float(line.split()[0]) for line in replay.splitlines() if not line.startswith("#")]
    assert times == sorted(times), change
    moves = [time for _, times_of_moves, _ in gestures(replay) for time in times_of_moves]
    assert all(b - a > FRAME - 0.002 for a, b in zip(moves, moves[1:])), (change, "more than a move a frame")


def main():
    table = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout)
    with tempfile.TemporaryDirectory() as directory:
        today = make(table, directory, "today")
        check(table, today, "none")
        for k, field, values in CHANGES:
            changed = copy.deepcopy(table)
            value = next(v for v in values if v != table["level1"]["tools"][k][field])
            changed["level1"]["tools"][k][field] = value
            replay = make(changed, directory, "changed")
            assert replay != today, (k, field, value)
            check(changed, replay, (k, field, value))
    print("the whole-game replay follows every change of the table")


if __name__ == "__main__":
    main()
