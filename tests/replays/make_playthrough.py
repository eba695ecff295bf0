#!/usr/bin/env python3
"""Writes a replay that plays the whole game for one leg: home -> play ->
leg k -> stage 1 -> stage 2 -> stage 3 -> result -> share -> level (or home).

    make_playthrough.py LEG {level|home} OUTPUT

The stages' probe offsets are in points, so the replays are made for a
768x1024 run (design units and points are the same there)."""

import sys

LEG_BUTTONS = {1: (225, 570), 2: (582, 570), 3: (225, 250), 4: (582, 250)}
# Tools lie at the work position (389, 85) plus their place in the tray.
TRAY_MIDDLE = (389, 85)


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

    def drag(self, start, tool, points, moves=1, spacing=0.02):
        """Picks at `tool`, moves over each point `moves` times (a point to
        and fro) and lifts; returns the time of the last move."""
        self.event(start, "down", tool)
        t = start + 0.1
        for point in points:
            for i in range(moves):
                self.event(t, "move", (point[0] + i % 2, point[1]))
                t += spacing
        self.event(t + 0.1 - spacing, "up", points[-1])
        return t - spacing


def stage1(r):
    r.note("stage 1 opens at 4.3 s; the injection is enabled at 11.5 s")
    r.drag(12.0, (392, 77), [(695, 117)])
    r.drag(16.5, (386, 98), [(371, 730)])
    r.drag(19.0, (386, 98), [(630, 510)])
    r.drag(23.5, TRAY_MIDDLE, [(179, 443)], moves=52)
    r.drag(27.5, TRAY_MIDDLE, [(585, 376)], moves=53)
    r.drag(31.8, TRAY_MIDDLE, [(284, 604)], moves=256, spacing=0.01)
    r.drag(35.2, TRAY_MIDDLE, [(614, 486)], moves=256, spacing=0.01)
    r.tap(41.0, (705, 55))


def stage2(r):
    r.note("stage 2 opens at 41.3 s; the tube is enabled at 48.5 s")
    r.drag(49.0, (392, 77), [(392, 587), (716, 249)])  # spots 8 and 9 in one drag
    r.drag(53.5, (386, 98), [(189, 251)])              # spot 10
    r.drag(55.2, (386, 98), [(504, 414)])              # spot 11
    r.drag(59.6, TRAY_MIDDLE, [(361, 467)])            # spot 12, then 2 s of rest
    r.drag(62.0, TRAY_MIDDLE, [(592, 266)])            # spot 13
    r.drag(64.4, TRAY_MIDDLE, [(320, 281)])            # spot 14
    r.drag(70.0, TRAY_MIDDLE, [(437, 293)])            # the first stitch
    r.drag(72.0, TRAY_MIDDLE, [(440, 269)])            # the second stitch
    r.drag(75.8, TRAY_MIDDLE, [(460, 309)])            # the covering
    r.tap(81.0, (705, 55))


def stage3(r):
    r.note("stage 3 opens at 81.3 s; the x-ray is enabled at 86.3 s")
    r.tap(86.8, (392, 97))
    r.note("the shower from 90.3 s: its water lands 200 points below the finger")
    r.drag(90.6, (521, 940), [(483, 692), (497, 577)], moves=3)
    r.note("the wiping tool from 93.3 s; its tray is in place at 94.1 s")
    r.drag(94.4, (386, 98), [(483, 492), (483, 507), (483, 522), (497, 377), (497, 406), (497, 435)])
    r.tap(98.0, (705, 55))


def main():
    leg, ending, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    r = Replay()
    r.note(f"Made by make_playthrough.py {leg} {ending}; play it with --size 768x1024 --until 104.")
    r.tap(1.0, (631, 559))
    r.tap(4.0, LEG_BUTTONS[leg])
    stage1(r)
    stage2(r)
    stage3(r)
    r.note("the result screen from 100.3 s: share, then " + ending)
    r.tap(101.0, (705, 735))
    r.tap(102.0, (705, 855) if ending == "level" else (65, 55))
    with open(path, "w") as out:
        out.write("\n".join(r.lines) + "\n")


if __name__ == "__main__":
    main()
