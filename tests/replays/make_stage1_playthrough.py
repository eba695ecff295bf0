#!/usr/bin/env python3
"""Writes stage1_playthrough.replay: home -> leg 1 -> stage 1 played to the
end -> next. The stage's probe offsets are in points, so the replay is made
for a 768x1024 run (design units and points are the same there)."""

import sys

lines = ["# Made by make_stage1_playthrough.py; play it with --size 768x1024.",
         "# Home: play. Leg selection: leg 1. Stage 1 opens at 4.3 s, the",
         "# injection is enabled at 11.5 s."]


def event(time, kind, x, y):
    lines.append(f"{time:.3f} {kind} {x:g} {y:g}")


def tap(time, x, y):
    event(time, "down", x, y)
    event(time + 0.05, "up", x, y)


def treat(start, tool, spot, moves, spacing):
    """Picks the tool at (x, y), moves it over the spot `moves` times
    (a point to and fro), lifts it; returns the time of the last move."""
    event(start, "down", *tool)
    t = start + 0.1
    for i in range(moves):
        event(t, "move", spot[0] + i % 2, spot[1])
        t += spacing
    last = t - spacing
    event(last + 0.1, "up", *spot)
    return last


tap(1.0, 631, 559)   # play
tap(4.0, 225, 570)   # leg 1
# Tools lie at the work position (389, 85) plus their place in the tray.
injection, ice, tray_middle = (392, 77), (386, 98), (389, 85)
lines.append("# the injection on spot 1; the ice pack on spots 2 and 3")
treat(12.0, injection, (695, 117), 1, 0.02)
treat(16.5, ice, (371, 730), 1, 0.02)
treat(19.0, ice, (630, 510), 1, 0.02)
lines.append("# the cotton rubs spot 4 (52 moves), the plucker pulls spot 5 (53)")
treat(23.5, tray_middle, (179, 443), 52, 0.02)
treat(27.5, tray_middle, (585, 376), 53, 0.02)
lines.append("# the shower washes spot 6, then spot 7 (256 moves each)")
treat(31.8, tray_middle, (284, 604), 256, 0.01)
treat(35.2, tray_middle, (614, 486), 256, 0.01)
lines.append("# the next button is in place 2.8 s after the last wash")
tap(41.0, 705, 55)

path = sys.argv[1] if len(sys.argv) > 1 else "stage1_playthrough.replay"
with open(path, "w") as out:
    out.write("\n".join(lines) + "\n")
