#!/usr/bin/env python3
"""Writes a replay that plays the whole game for one leg: home -> play ->
leg k -> stage 1 -> stage 2 -> stage 3 -> result -> share -> level (or home).

    make_playthrough.py LEG {level|home} OUTPUT

Touches are in design units, so every picture and button is where the
replay touches it at any window size. The stages' probe offsets are in
points, though: the probe lands at a different design place at every size.
Each touch on a target is therefore placed from a model of the probe and
the targets at every size in SIZES, so that one frame hits the target once
at each of them, and the game plays the same."""

import sys

SIZES = [(768, 1024), (1080, 1920)]
LEG_BUTTONS = {1: (225, 570), 2: (582, 570), 3: (225, 250), 4: (582, 250)}
# Tools lie at the work position (389, 85) plus their place in the tray.
TRAY_MIDDLE = (389, 85)
TARGET_PICTURE = 130  # "level.png": the probe and the targets
PROBE_SCALE = 0.2
JIGGLE = 1  # repeated moves go to and fro by this much in x


class Target:
    def __init__(self, centre, scale=0.2):
        self.centre, self.scale = centre, scale

    def window(self, offset, size):
        """The design box where a touch puts the probe on this target at
        `size`: per axis, (low, high)."""
        rx, ry = size[0] / 768, size[1] / 1024
        half = TARGET_PICTURE * (PROBE_SCALE + self.scale) * (rx + ry) / 4  # points
        return [(c - o / r - half / r, c - o / r + half / r) for c, o, r in zip(self.centre, offset, (rx, ry))]


def inside(point, window):
    (x_low, x_high), (y_low, y_high) = window
    return x_low < point[0] < x_high and y_low < point[1] < y_high


def to_and_fro(point):
    return [point, (point[0] + JIGGLE, point[1])]


def middle(window):
    (x_low, x_high), (y_low, y_high) = window
    return (round((x_low + x_high - JIGGLE) / 2, 1), round((y_low + y_high) / 2, 1))


def touches_on(target, offset, others=()):
    """The touches of one frame that hit `target` exactly once at every size
    and none of `others`: one touch where the sizes' windows overlap, else
    one for each size."""
    windows = [target.window(offset, size) for size in SIZES]
    common = [(max(w[a][0] for w in windows), min(w[a][1] for w in windows)) for a in (0, 1)]
    (x_low, x_high), (y_low, y_high) = common
    points = [middle(common)] if x_high - x_low > JIGGLE + 1 and y_high - y_low > 1 else [middle(w) for w in windows]
    for size, window in zip(SIZES, windows):
        hits = [p for p in points if all(inside(q, window) for q in to_and_fro(p))]
        misses = [p for p in points if not any(inside(q, window) for q in to_and_fro(p))]
        assert len(hits) == 1 and len(misses) == len(points) - 1, f"{target.centre} at {size}"
        for other in others:
            assert not any(inside(q, other.window(offset, size)) for p in points for q in to_and_fro(p)), other.centre
    return points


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


def stage1(r):
    injection, ice, cotton, plucker, shower = (-30, 130), (0, 0), (-10, 80), (30, 80), (-90, 100)
    spot = {n: Target(c) for n, c in enumerate([None, (665, 247), (371, 730), (630, 510), (169, 523),
                                                (615, 456), (194, 704), (524, 586)]) if c}
    r.note("stage 1 opens at 4.3 s; the injection is enabled at 11.5 s")
    r.drag(12.0, (392, 77), [touches_on(spot[1], injection)])
    r.drag(16.5, (386, 98), [touches_on(spot[2], ice, [spot[3]])])
    r.drag(19.0, (386, 98), [touches_on(spot[3], ice)])
    r.note("the cotton takes 52 moves over its spot, the plucker 53, the shower 256 a spot")
    r.drag(23.5, TRAY_MIDDLE, [touches_on(spot[4], cotton)], repeats=52)
    r.drag(27.5, TRAY_MIDDLE, [touches_on(spot[5], plucker)], repeats=53)
    r.drag(31.8, TRAY_MIDDLE, [touches_on(spot[6], shower, [spot[7]])], repeats=256, spacing=0.01)
    r.drag(35.2, TRAY_MIDDLE, [touches_on(spot[7], shower)], repeats=256, spacing=0.01)
    r.tap(41.0, (705, 55))


def stage2(r):
    tube, scraper, spray, thread, covering = (-30, 80), (-10, 50), (-10, 80), (0, 0), (-30, 20)
    spot = {k: Target(c) for k, c in enumerate([None, (362, 667), (686, 329), (179, 301), (494, 464),
                                                (351, 547), (582, 346), (310, 361)]) if c}
    r.note("stage 2 opens at 41.3 s; the tube is enabled at 48.5 s")
    r.drag(49.0, (392, 77), [touches_on(spot[1], tube, [spot[2]]), touches_on(spot[2], tube)])
    r.drag(53.5, (386, 98), [touches_on(spot[3], scraper, [spot[4]])])
    r.drag(55.2, (386, 98), [touches_on(spot[4], scraper)])
    r.note("every move of the spray is logged, so each spot is sprayed by one touch at every size")
    r.drag(59.6, TRAY_MIDDLE, [touches_on(spot[5], spray, [spot[6], spot[7]])])
    r.drag(62.0, TRAY_MIDDLE, [touches_on(spot[6], spray, [spot[7]])])
    r.drag(64.4, TRAY_MIDDLE, [touches_on(spot[7], spray)])
    r.note("the wound is stitched at its middle, then a little lower, then covered a little higher")
    r.drag(70.0, TRAY_MIDDLE, [touches_on(Target((437, 293), 0.1), thread)])
    r.drag(72.0, TRAY_MIDDLE, [touches_on(Target((440, 269), 0.1), thread)])
    r.drag(75.8, TRAY_MIDDLE, [touches_on(Target((430, 329), 0.1), covering)])
    r.tap(81.0, (705, 55))


# Stage 3's drops: x, and the lowest and highest y of their fall.
DROPS = [(185, 421, 459), (284, 438, 499), (215, 364, 425), (283, 310, 370), (207, 214, 274),
         (483, 492, 522), (589, 444, 494), (497, 377, 435), (597, 328, 380), (480, 273, 337)]


def sweep_drops(lift=0.0):
    """Touches that pass over every drop wherever it is in its fall, with
    the touch `lift` design units above the place it works on."""
    return [(x, y + lift) for x, bottom, top in DROPS for y in range(bottom - 10, top + 11, 8)]


def stage3(r):
    r.note("stage 3 opens at 81.3 s; the x-ray is enabled at 86.3 s")
    r.tap(86.8, (392, 97))
    r.note("the shower from 90.3 s: its water lands 200 points below the finger; it finds every drop")
    r.drag(90.6, (521, 940), [[p for w, h in SIZES for p in sweep_drops(200 * 1024 / h)]], repeats=3)
    r.note("the wiping tool from 93.3 s, its tray in place at 94.1 s: it wipes every drop in one frame")
    r.drag(94.4, (386, 98), [sweep_drops()])
    r.tap(98.0, (705, 55))


def main():
    leg, ending, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    r = Replay()
    r.note(f"Made by make_playthrough.py {leg} {ending}; play it with --until 104 at any size.")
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
