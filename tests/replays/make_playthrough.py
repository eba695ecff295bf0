#!/usr/bin/env python3
"""Writes a replay that plays the whole game for one leg: home -> play ->
leg k -> stage 1 -> stage 2 -> stage 3 -> result -> share -> level (or home).

    make_playthrough.py TABLE LEG {level|home} OUTPUT

TABLE is the stages' table of tools and places as the game has it, written
by the stage_table program of the build (build/default/tests/replays/
stage_table.json): every probe offset and every place a tool aims at comes
from there, none is written twice.

Touches are in design units, and so is everything they aim at: buttons,
tools, and a held tool's working end, which lies a design offset from the
finger. A touch that puts the working end on a target's centre therefore
hits it at every window size, and the game plays the same at all of them."""

import json
import sys

LEG_BUTTONS = {1: (225, 570), 2: (582, 570), 3: (225, 250), 4: (582, 250)}
JIGGLE = 1  # repeated moves go to and fro by this much in x


def on_tray(work, nudge=(0, 0)):
    """Where the finger goes down on the tool that rests at the work
    position: the tray's middle, or a little off it where a tool's picture
    does not cover the middle."""
    return (work[0] + nudge[0], work[1] + nudge[1])


def offsets(level):
    """The probe offset of each tool of a stage, numbered from 1."""
    return [None] + [tuple(tool["probeOffset"]) for tool in level["tools"][1:]]


def on(target, offset):
    """The one touch of a frame that puts a tool's working end, `offset`
    from the finger, on the target's centre."""
    return [(round(target[0] - offset[0], 1), round(target[1] - offset[1], 1))]


class Replay:
    def __init__(self):
        self.lines = []

    def note(self, text):
        self.lines.append("# " + text)

    def event(self, time, kind, point):
        self.lines.append(f"{time:.3f} {kind} {point[0]:g} {point[1]:g}")

    def tap(self, time, point):
        self.event(time, "down", point)
        self.event(time + 0.05, "up", point)

    def drag(self, start, tool, frames, repeats=1, spacing=0.02):
        """Picks at `tool`, moves through each frame's touches `repeats`
        times (to and fro) and lifts; returns the time of the last move."""
        self.event(start, "down", tool)
        t = start + 0.1
        for frame in frames:
            for i in range(repeats):
                for point in frame:
                    self.event(t, "move", (point[0] + JIGGLE * (i % 2), point[1]))
                t += spacing
        self.event(t + 0.1 - spacing, "up", frames[-1][-1])
        return t - spacing


def stage1(r, table):
    work, level = table["workPosition"], table["level1"]
    injection, ice, cotton, plucker, shower = offsets(level)[1:]
    spot = {n: tuple(level["targets"][n]) for n in range(1, 8)}
    r.note("stage 1 opens at 4.3 s; the injection is enabled at 11.5 s")
    r.drag(12.0, on_tray(work, (3, -8)), [on(spot[1], injection)])
    r.drag(16.5, on_tray(work, (-3, 13)), [on(spot[2], ice)])
    r.drag(19.0, on_tray(work, (-3, 13)), [on(spot[3], ice)])
    r.note("the cotton takes 52 moves over its spot, the plucker 53, the shower 256 a spot")
    r.drag(23.5, on_tray(work), [on(spot[4], cotton)], repeats=52)
    r.drag(27.5, on_tray(work), [on(spot[5], plucker)], repeats=53)
    r.drag(31.8, on_tray(work), [on(spot[6], shower)], repeats=256, spacing=0.01)
    r.drag(35.2, on_tray(work), [on(spot[7], shower)], repeats=256, spacing=0.01)
    r.tap(41.0, (705, 55))


def stage2(r, table):
    work, level = table["workPosition"], table["level2"]
    tube, scraper, spray, thread, covering = offsets(level)[1:]
    # Target k lies over spot k + 7; target 8, the wound, moves as it is stitched.
    spot = {k: tuple(level["spots"][k + 7]) for k in range(1, 8)}
    wound = tuple(level["spots"][15])
    r.note("stage 2 opens at 41.3 s; the tube is enabled at 48.5 s")
    r.drag(49.0, on_tray(work, (3, -8)), [on(spot[1], tube), on(spot[2], tube)])
    r.drag(53.5, on_tray(work, (-3, 13)), [on(spot[3], scraper)])
    r.drag(55.2, on_tray(work, (-3, 13)), [on(spot[4], scraper)])
    r.note("every move of the spray is logged, so each spot is sprayed by one touch")
    r.drag(59.6, on_tray(work), [on(spot[5], spray)])
    r.drag(62.0, on_tray(work), [on(spot[6], spray)])
    r.drag(64.4, on_tray(work), [on(spot[7], spray)])
    r.note("the wound is stitched at its middle, then a little lower, then covered a little higher")
    r.drag(70.0, on_tray(work), [on(wound, thread)])
    r.drag(72.0, on_tray(work), [on(tuple(level["secondStitch"]), thread)])
    r.drag(75.8, on_tray(work), [on(tuple(level["covering"]), covering)])
    r.tap(81.0, (705, 55))


def sweep_drops(drops, lift=0.0):
    """Touches that pass over every drop wherever it is in its fall, with
    the touch `lift` design units above the place it works on."""
    return [(drop["bottom"][0], y + lift) for drop in drops
            for y in range(int(drop["bottom"][1]) - 10, int(drop["top"][1]) + 11, 8)]


def stage3(r, table):
    work, level = table["workPosition"], table["level3"]
    lift = -level["showerWater"][1]
    r.note("stage 3 opens at 81.3 s; the x-ray is enabled at 86.3 s")
    r.tap(86.8, on_tray(work, (3, 12)))
    r.note(f"the shower from 90.3 s: its water lands {lift:g} units below the finger; it finds every drop")
    r.drag(90.6, tuple(level["showerHome"]), [sweep_drops(level["drops"], lift)], repeats=3)
    r.note("the wiping tool from 93.3 s, its tray in place at 94.1 s: it wipes every drop in one frame")
    r.drag(94.4, on_tray(work, (-3, 13)), [sweep_drops(level["drops"])])
    r.tap(98.0, (705, 55))


def main():
    with open(sys.argv[1]) as table_file:
        table = json.load(table_file)
    leg, ending, path = int(sys.argv[2]), sys.argv[3], sys.argv[4]
    r = Replay()
    r.note(f"Made by make_playthrough.py {leg} {ending}; play it with --until 104.")
    r.note("Touches in design units: it plays the same at every window size (the test plays it at")
    r.note("600x800, 768x1024, 1080x1920 and 1536x2048 and compares the traces).")
    r.tap(1.0, (631, 559))
    r.tap(4.0, LEG_BUTTONS[leg])
    stage1(r, table)
    stage2(r, table)
    stage3(r, table)
    r.note("the result screen from 100.3 s: share, then " + ending)
    r.tap(101.0, (705, 735))
    r.tap(102.0, (705, 855) if ending == "level" else (65, 55))
    with open(path, "w") as out:
        out.write("\n".join(r.lines) + "\n")


if __name__ == "__main__":
    main()
