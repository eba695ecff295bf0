"""The monkey's trace checker: it passes what the game really prints and
catches each broken invariant in a small trace that shows it."""

import os
import sys
import unittest

# Its modules sit beside it, in the source tree: no bytecode is written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import invariants  # noqa: E402

# Launch, the leg selection, stage 1's spray on and off, and a scene dump
# during the fade to stage 1, as the game prints them.
CLEAN = """\
0.000 log D/main: nativeStartUp
0.000 music main.mp3 1
0.000 music-volume 0.2
0.000 scene HelloWorld
1.600 replace LevelScreen fade 1.0
2.600 scene LevelScreen
4.300 replace Level_1 fade 1.0
{"name": "Level_1", "class": "Scene", "children": [
  {"name": "Layer", "class": "Layer", "children": []}
]}
{"name": "Level_1", "class": "Scene", "children": []}
5.300 scene Level_1
31.900 effect sparysound.mp3 19 1
31.900 effects-volume 0.2
34.450 effect-stop 19
34.450 effects-volume 1
34.550 effect bandaid add.mp3 20 0
"""


def with_lines(*lines):
    return CLEAN + "\n".join(lines) + "\n"


class CheckTest(unittest.TestCase):
    def test_each_broken_invariant_is_found(self):
        cases = [
            ("a scene nobody asked for", with_lines("40.000 scene Level_2"),
             "40.000: scene Level_2 starts, but no replace asked for it"),
            ("another scene than asked", with_lines("40.000 replace Level_2 fade 1.0", "41.000 scene Level_3"),
             "scene Level_3 starts, but the replace at 40.000 asked for Level_2"),
            ("a second replace mid-transition",
             with_lines("40.000 replace Level_2 fade 1.0", "40.500 replace LevelScreen fade 1.0"),
             "40.500: replace LevelScreen while the transition to Level_2 still runs"),
            ("a transition that ends late", with_lines("40.000 replace Level_2 fade 1.0", "41.100 scene Level_2"),
             "the 1 s transition to Level_2 from 40.000 took 1.100 s"),
            ("a transition that never ends", with_lines("38.000 replace Level_2 fade 1.0"),
             "the transition to Level_2 from 38.000 (1 s) never ended"),
            ("a loop into the next screen",
             with_lines("40.000 effect shower.mp3 21 1", "40.100 replace Level_2 fade 1.0", "41.100 scene Level_2"),
             "looping effect shower.mp3 (21) plays on into Level_2"),
            ("the effects left turned down",
             with_lines("40.000 effect sparysound.mp3 21 1", "40.000 effects-volume 0.2", "41.000 effect-stop 21"),
             "41.000: effects volume 0.2 with no loop playing"),
            ("a sound while muted", with_lines("40.000 music-volume 0", "41.000 effect click.mp3 21 0"),
             "41.000: effect click.mp3 plays while the sounds are off"),
            ("a dump of another scene", with_lines('{"name": "Level_2", "class": "Scene", "children": []}'),
             "the scene dump shows Level_2, but the trace says Level_1"),
            ("a dump cut short", with_lines('{"name": "Level_1", "class": "Scene", "children": ['),
             "unreadable output"),
            ("time running back", with_lines("30.000 log late"), "34.550: time goes back to 30.000"),
            ("a line after the end", with_lines("41.000 log late"), "traced after the end of the run (40.000)"),
        ]
        for what, trace, expected in cases:
            with self.subTest(what):
                problems = invariants.check(trace, 40.0)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_what_the_game_may_do_breaks_nothing(self):
        cases = [
            ("the game as it plays", CLEAN, 40.0),
            ("effects turned down under a loop, up when it stops",
             with_lines("36.000 effect sparysound.mp3 21 1", "36.000 effects-volume 0.2",
                        "37.000 effect-stop 21", "37.000 effects-volume 1"), 40.0),
            ("sounds again once unmuted",
             with_lines("36.000 music-volume 0", "37.000 music-volume 0.2", "37.000 effect click.mp3 21 0"), 40.0),
            ("a transition cut short by the end of the run", with_lines("39.500 replace Level_2 fade 1.0"), 40.0),
            ("the last frame just after an end between frames", with_lines("40.017 log last"), 40.002),
        ]
        for what, trace, until in cases:
            with self.subTest(what):
                self.assertEqual(invariants.check(trace, until), [])

    def test_a_lift_that_the_screen_hears_ends_its_loops(self):
        shower = ["36.000 effect shower.mp3 21 1"]
        cases = [
            ("the loop plays on", shower, [(35.9, "down", 0), (37.0, "up", 0)],
             "37.000: looping effect shower.mp3 (21) plays on after finger 0 lifted"),
            ("a second finger lifts, the loop plays on", shower,
             [(35.9, "down", 0), (36.5, "down", 3), (36.6, "up", 3)],
             "36.600: looping effect shower.mp3 (21) plays on after finger 3 lifted"),
            ("the loop stops with the lift", shower + ["37.000 effect-stop 21"],
             [(35.9, "down", 0), (37.0, "up", 0)], None),
            ("a move after the lift starts it again", shower + ["37.000 effect-stop 21", "37.000 effect shower.mp3 22 1"],
             [(35.9, "down", 0), (36.95, "down", 1), (37.0, "up", 0), (37.0, "move", 1)], None),
            ("a finger that went down before the screen ran", shower,
             [(5.0, "down", 2), (35.9, "down", 0), (37.0, "up", 2)], None),
            ("a lift in the frame that ends the run, never played", shower,
             [(35.9, "down", 0), (39.99, "up", 0)], None),
        ]
        for what, lines, touches, expected in cases:
            with self.subTest(what):
                problems = invariants.check(with_lines(*lines), 40.0, touches)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
