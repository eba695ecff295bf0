#!/usr/bin/env python3
"""Writes a replay that plays the whole game for one leg: home -> play ->
leg k -> stage 1 -> stage 2 -> stage 3 -> result -> share -> level (or home).

    make_playthrough.py TABLE LEG {level|home} OUTPUT

TABLE is the stages' table of tools and places as the game has it, written
by the stage_table program of the build (build/default/tests/replays/
stage_table.json): every probe offset, every place a tool aims at, how many
moves a rubbing tool needs and how long a hand-over takes come from there,
none is written twice.

The replay keeps to a plan of times, but never acts before the game lets
it: a tool that takes longer than planned (a smaller opacity step, a longer
hand-over) moves the rest of the plan on by as much, in whole frames of a
30 Hz screen.

Touches are in design units, and so is everything they aim at: buttons,
tools, and a held tool's working end, which lies a design offset from the
finger. A touch that puts the working end on a target's centre therefore
hits it at every window size, and the game plays the same at all of them.

The finger is written as a 60 Hz touchscreen reports it: at most one move
a frame, 1/60 s apart, each in the frame it is written for (its time in
milliseconds rounded down, as a recording writes it). A rub lasts as many
frames as the table's step and floor take at 60 Hz; a finger holds every
place it aims at for at least two frames, so that a 30 Hz screen, which
reports every other frame, still shows it there."""

import json
import math
import sys

LEG_BUTTONS = {1: (225, 570), 2: (582, 570), 3: (225, 250), 4: (582, 250)}
JIGGLE = 1  # repeated moves go to and fro by this much in x
FRAME = 1 / 60  # the game's frame, and a 60 Hz screen's
HOLD = 2  # the frames a finger stays on each place it aims at
FULL_OPACITY = 255  # every spot starts opaque
PICK_UP = 0.25  # the least time a finger takes to act once the game lets it


def on_tray(work, nudge=(0, 0)):
    """Where the finger goes down on the tool that rests at the work
    position: the tray's middle, or a little off it where a tool's picture
    does not cover the middle."""
    return (work[0] + nudge[0], work[1] + nudge[1])


def aims(places, tool):
    """The places of the spots a tool treats, in its order."""
    return [tuple(places[treated["spot"]]) for treated in tool["treats"]]


def rubbing_moves(tool):
    """The moves over its spot that a rubbing tool needs at 60 Hz, one a
    frame: each lowers the spot's opacity by the tool's step until it is at
    the floor or under, and one more finishes the spot."""
    lowering = -(-(FULL_OPACITY - tool["opacityFloor"]) // tool["opacityStep"])
    return lowering + 1


def rubbing_frames(tool):
    """The frames a finger rubs a spot for: the moves the tool needs at
    60 Hz, and one frame more, which a 30 Hz screen needs when its frames
    fall between those of the rub's first and last moves."""
    return rubbing_moves(tool) + 1


def next_tool_ready(finish, tool, table):
    """When the tool after `tool`, finished at `finish`, can be picked."""
    return finish + tool["handOver"] + table["nextToolAfter"] + PICK_UP


def next_button_ready(finish, level, table):
    """When the next button can be pressed, the stage's last tool having
    finished at `finish`."""
    return finish + level["completion"]["nextButton"] + table["nextButtonSlide"] + PICK_UP


def on(target, tool):
    """The finger's place that puts a tool's working end, its probe offset
    from the finger, on the target's centre."""
    offset = tool["probeOffset"]
    return (round(target[0] - offset[0], 1), round(target[1] - offset[1], 1))


def on_slow_frame(time):
    """The first time from `time` on, in seconds from 0, that begins a frame
    of a 30 Hz screen too: every second frame of 60 Hz. The plan's times all
    do, and every gesture starts on one, so that a 30 Hz screen sees each rub
    from the same first move; a rub's frame to spare covers only that."""
    return math.ceil(time / (2 * FRAME) - 1e-6) * 2 * FRAME


def frame_time(time):
    """A time in the frame it falls in, in milliseconds rounded down: no
    earlier frame reaches it."""
    milliseconds = round(time / FRAME) * 1000 // 60
    return f"{milliseconds // 1000}.{milliseconds % 1000:03d}"


class Replay:
    def __init__(self):
        self.lines = []
        self.late = 0.0  # how far the plan has moved on, waiting for the game

    def at(self, planned, ready=0.0):
        """The time of a step planned at `planned`: later by as much as the
        plan has moved on, and moving it on further if the game is not
        ready for the step until `ready`, in whole frames of a 30 Hz
        screen."""
        self.late = max(self.late, on_slow_frame(ready - planned))
        return planned + self.late

    def note(self, text):
        self.lines.append("# " + text)

    def event(self, time, kind, point):
        self.lines.append(f"{frame_time(time)} {kind} {point[0]:g} {point[1]:g}")

    def tap(self, time, point):
        self.event(time, "down", point)
        self.event(time + 0.05, "up", point)

    def drag(self, start, tool, places, hold=HOLD):
        """Picks at `tool`, moves to each place in turn and stays there for
        `hold` frames (to and fro), one move a frame, and lifts; returns the
        time of the last move."""
        self.event(start, "down", tool)
        t = start + 0.1
        for place in places:
            for i in range(hold):
                self.event(t, "move", (place[0] + JIGGLE * (i % 2), place[1]))
                t += FRAME
        self.event(t + 0.1 - FRAME, "up", places[-1])
        return t - FRAME


# When stage 1 opens, and when the finger sets off with each of its tools,
# one time a spot (or one for all of a dabbing tool's spots): the plan the
# replays were first made to. A tool beyond the plan, or a spot beyond its
# tool's times, goes as soon as the game lets it.
STAGE1_OPENS = 4.3
STAGE1_PLAN = {1: [12.0], 2: [16.5, 19.0], 3: [23.5], 4: [27.5], 5: [31.8, 36.5]}
# The middle of the tray's picture (local): a tool rests this far from the
# tray's middle, and the finger goes down on the tool where it rests.
TRAY_MIDDLE = (261, 111)
RUBBING_KINDS = ("rub", "pluck", "hang")


def tool_on_tray(work, tool):
    """Where the finger goes down on a tool that rests in the work position."""
    return on_tray(work, (tool["home"][0] - TRAY_MIDDLE[0], tool["home"][1] - TRAY_MIDDLE[1]))


def strokes(tool, places):
    """The drags that treat a tool's spots, each a list of places: one for
    every spot, or one through all of them for a tool that stays in the
    hand."""
    if tool["kind"] == "dab":
        return [[on(place, tool) for place in places]]
    return [[on(place, tool)] for place in places]


def stage1(r, table):
    work, level = table["workPosition"], table["level1"]
    tools = level["tools"][1:]
    r.note(f"stage 1 opens at {r.at(STAGE1_OPENS):g} s; its first tool is enabled at "
           f"{r.at(STAGE1_OPENS) + level['firstToolEnabled']:g} s")
    ready = r.at(STAGE1_OPENS) + level["firstToolEnabled"] + PICK_UP
    for k, tool in enumerate(tools, 1):
        rubs = tool["kind"] in RUBBING_KINDS
        if rubs:
            r.note(f"at 60 Hz tool {k} finishes a spot in {rubbing_moves(tool)} moves, one a frame")
        plan = STAGE1_PLAN.get(k, [])
        for i, places in enumerate(strokes(tool, aims(level["targets"], tool))):
            start = r.at(plan[i], ready) if i < len(plan) else on_slow_frame(ready)
            done = r.drag(start, tool_on_tray(work, tool), places,
                          hold=rubbing_frames(tool) if rubs else HOLD)
            ready = done + PICK_UP
        if k < len(tools):
            ready = next_tool_ready(done, tool, table)
    r.tap(r.at(44.0, next_button_ready(done, level, table)), (705, 55))


def stage2(r, table):
    work, level = table["workPosition"], table["level2"]
    tube, scraper, spray, thread, covering = level["tools"][1:]
    # Target k lies over spot k + 7; target 8, the wound, moves as it is stitched.
    targets = [None] + [level["spots"][k + 7] for k in range(1, 9)]
    first_scraped, second_scraped = aims(targets, scraper)
    first_sprayed, second_sprayed, third_sprayed = aims(targets, spray)
    (wound,) = aims(targets, thread)
    r.note(f"stage 2 opens at {r.at(44.3):g} s; the tube is enabled at {r.at(51.5):g} s")
    done = r.drag(r.at(52.0), on_tray(work, (3, -8)), [on(place, tube) for place in aims(targets, tube)])
    r.drag(r.at(56.5, next_tool_ready(done, tube, table)), on_tray(work, (-3, 13)),
           [on(first_scraped, scraper)])
    done = r.drag(r.at(58.2), on_tray(work, (-3, 13)), [on(second_scraped, scraper)])
    r.note("every move of the spray is logged, so each spot is sprayed by one touch")
    r.drag(r.at(62.6, next_tool_ready(done, scraper, table)), on_tray(work), [on(first_sprayed, spray)])
    r.drag(r.at(65.0), on_tray(work), [on(second_sprayed, spray)])
    done = r.drag(r.at(67.4), on_tray(work), [on(third_sprayed, spray)])
    r.note("the wound is stitched at its middle, then a little lower, then covered a little higher")
    r.drag(r.at(73.0, next_tool_ready(done + level["sprayHandsOverAfter"], spray, table)), on_tray(work),
           [on(wound, thread)])
    done = r.drag(r.at(75.0), on_tray(work), [on(tuple(level["secondStitch"]), thread)])
    done = r.drag(r.at(78.8, next_tool_ready(done, thread, table)), on_tray(work),
                  [on(tuple(level["covering"]), covering)])
    r.tap(r.at(84.0, next_button_ready(done, level, table)), (705, 55))


def sweep_drops(drops, lift=0.0):
    """A touch on each drop wherever it is in its fall, with the touch
    `lift` design units above the place it works on: the middle of the fall
    lies less than half a drop's height (48 units) and the probe's (26) from
    every place the drop passes."""
    return [(drop["bottom"][0], (drop["bottom"][1] + drop["top"][1]) / 2 + lift) for drop in drops]


def stage3(r, table):
    work, level = table["workPosition"], table["level3"]
    lift = -level["showerWater"][1]
    r.note(f"stage 3 opens at {r.at(84.3):g} s; the x-ray is enabled at {r.at(89.3):g} s")
    r.tap(r.at(89.8), on_tray(work, (3, 12)))
    r.note(f"the shower from {r.at(93.3):g} s: its water lands {lift:g} units below the finger; "
           "it finds every drop")
    r.drag(r.at(93.6), tuple(level["showerHome"]), sweep_drops(level["drops"], lift))
    r.note(f"the wiping tool from {r.at(96.3):g} s, its tray in place at {r.at(97.1):g} s: "
           "it wipes every drop on its way")
    done = r.drag(r.at(97.4), on_tray(work, (-3, 13)), sweep_drops(level["drops"]))
    r.tap(r.at(101.0, next_button_ready(done, level, table)), (705, 55))


def main():
    with open(sys.argv[1]) as table_file:
        table = json.load(table_file)
    leg, ending, path = int(sys.argv[2]), sys.argv[3], sys.argv[4]
    r = Replay()
    r.tap(r.at(1.0), (631, 559))
    r.tap(r.at(4.0), LEG_BUTTONS[leg])
    stage1(r, table)
    stage2(r, table)
    stage3(r, table)
    r.note(f"the result screen from {r.at(103.3):g} s: share, then " + ending)
    r.tap(r.at(104.0), (705, 735))
    r.tap(r.at(105.0), (705, 855) if ending == "level" else (65, 55))
    header = [f"# Made by make_playthrough.py {leg} {ending}; play it with --until {r.at(107.0):g}.",
              "# Touches in design units: it plays the same at every window size (the test plays it at",
              "# 600x800, 768x1024, 1080x1920 and 1536x2048 and compares the traces)."]
    with open(path, "w") as out:
        out.write("\n".join(header + r.lines) + "\n")


if __name__ == "__main__":
    main()
