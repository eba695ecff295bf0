#!/usr/bin/env python3
"""Measures every built sound and checks that they sit together.

Usage: sound_levels.py [--ffmpeg PATH] ASSET_DIR [--check README]
  Prints the table of every sound's levels, as assets/README.md shows it.
  With --check it prints nothing and fails, naming each fault, unless
  the built sounds keep the rules below and README holds that very table.

The rules, at the volumes the game plays the sounds at:
- the music is mastered to -16 LUFS integrated (within 1 LU) with its
  true peak at -1 dBTP or lower, so that at the game's 0.2 it is heard;
- every effect peaks at -3 dBFS or lower;
- no click is more than 3 LU louder than another;
- a loop is no louder than the one-shots heard with it;
- the music sits at least 6 LU under every one-shot.
Loudness here is the loudest 400 ms (tools/loudness.py) but for the
music's integrated figure.

Dependencies: Python 3, tools/build_sounds.py (the sounds and how the game
plays them), tools/loudness.py, the ffmpeg program.
"""

import argparse
import math
import pathlib
import sys

from build_sounds import CLICK, LOOP, MUSIC, ONE_SHOT, SOUNDS, peak_problems
from loudness import measure_file

MUSIC_LUFS = -16.0
MUSIC_TOLERANCE_LU = 1.0
CLICKS_APART_LU = 3.0
MUSIC_UNDER_ONE_SHOTS_LU = 6.0

TABLE_HEADER = ("| sound | kind | the game plays it for | at volume | length | integrated | loudest 400 ms "
                "| true peak | sample peak |")


def in_game(name, levels):
    """The sound's loudest 400 ms at the volume the game plays it at."""
    return levels[name].loudest + 20.0 * math.log10(SOUNDS[name].volume)


def rule_problems(levels):
    """The rules broken by `levels` (file name -> Levels), as sentences."""
    found = [f"{name}: {problem}" for name, level in levels.items()
             for problem in peak_problems(SOUNDS[name], level)]
    of_kind = {kind: [name for name in levels if SOUNDS[name].kind == kind]
               for kind in (CLICK, ONE_SHOT, LOOP, MUSIC)}
    for name in of_kind[MUSIC]:
        integrated = levels[name].integrated
        if integrated is None or abs(integrated - MUSIC_LUFS) > MUSIC_TOLERANCE_LU:
            found.append(f"{name}: integrated loudness {integrated} LUFS is not within "
                         f"{MUSIC_TOLERANCE_LU} LU of {MUSIC_LUFS} LUFS")
        for one_shot in of_kind[ONE_SHOT]:
            if in_game(name, levels) > in_game(one_shot, levels) - MUSIC_UNDER_ONE_SHOTS_LU:
                found.append(f"{name}: at its volume it is less than {MUSIC_UNDER_ONE_SHOTS_LU} LU under "
                             f"{one_shot}")
    clicks = sorted(of_kind[CLICK], key=lambda name: levels[name].loudest)
    if clicks and levels[clicks[-1]].loudest - levels[clicks[0]].loudest > CLICKS_APART_LU:
        found.append(f"{clicks[-1]} is more than {CLICKS_APART_LU} LU louder than {clicks[0]}")
    for name in of_kind[LOOP]:
        for one_shot in SOUNDS[name].heard_with:
            if in_game(name, levels) > in_game(one_shot, levels):
                found.append(f"{name}: at its volume it is louder than {one_shot}, which is heard with it")
    return found


def _lufs(value):
    return "-" if value is None else f"{value:.1f} LUFS"


def table(levels):
    """The markdown table of `levels` (file name -> Levels), in SOUNDS order."""
    rows = [TABLE_HEADER, "|---|---|---|---|---|---|---|---|---|"]
    for name, level in levels.items():
        sound = SOUNDS[name]
        rows.append(f"| `{name}` | {sound.kind} | {sound.use} | {sound.volume:g} | {level.seconds:.3f} s "
                    f"| {_lufs(level.integrated)} | {_lufs(level.loudest)} | {level.true_peak:.1f} dBTP "
                    f"| {level.sample_peak:.1f} dBFS |")
    return rows


def readme_problems(readme, rows):
    """Whether `readme`'s text holds the table `rows` as they are."""
    lines = readme.splitlines()
    if TABLE_HEADER not in lines:
        return ["the README has no table of the sounds' levels"]
    start = lines.index(TABLE_HEADER)
    after = lines[start + len(rows):start + len(rows) + 1]
    if lines[start:start + len(rows)] != rows or any(line.startswith("|") for line in after):
        return ["the README's table of the sounds' levels is not the one measured; it is:", *rows]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets", type=pathlib.Path, help="the folder of the built sounds")
    parser.add_argument("--ffmpeg", default="ffmpeg", help="ffmpeg program to measure with")
    parser.add_argument("--check", type=pathlib.Path, metavar="README",
                        help="check the rules and that README holds the table")
    args = parser.parse_args()

    missing = [name for name in SOUNDS if not (args.assets / name).is_file()]
    if missing:
        sys.exit(f"not built in {args.assets}: {', '.join(missing)}")
    levels = {name: measure_file(args.ffmpeg, args.assets / name) for name in SOUNDS}
    rows = table(levels)
    if not args.check:
        print("\n".join(rows))
        return
    found = rule_problems(levels) + readme_problems(args.check.read_text(), rows)
    if found:
        sys.exit("\n".join(found))


if __name__ == "__main__":
    main()
