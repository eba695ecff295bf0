"""The rules tools/sound_levels.py holds the built sounds to, on made-up
levels: a mix that keeps them, and one fault at a time that each must catch.
"""

import dataclasses
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))

from loudness import Levels  # noqa: E402
from sound_levels import readme_problems, rule_problems, table  # noqa: E402


def levels(seconds, integrated, loudest, peak):
    return Levels(seconds=seconds, integrated=integrated, loudest=loudest, true_peak=peak, sample_peak=peak)


# A mix that sits together: clicks alike, one-shots alike, loops under the
# chime, the music at -16 LUFS.
BALANCED = {
    "click.mp3": levels(0.05, None, -25.0, -4.2),
    "Button.m4a": levels(0.093, None, -25.1, -7.3),
    "Button1.mp3": levels(1.1, -19.2, -16.0, -6.4),
    "magic-chime.mp3": levels(1.4, -19.5, -15.9, -6.7),
    "main.mp3": levels(30.0, -16.0, -13.6, -4.2),
    "bandaid add.mp3": levels(0.45, -16.0, -16.0, -6.7),
    "nepkin_move.mp3": levels(2.0, -22.1, -20.0, -6.7),
    "sparysound.mp3": levels(2.0, -14.3, -14.1, -4.6),
    "spring.mp3": levels(0.5, -17.4, -16.1, -4.2),
    "xray_sound_effect.m4a": levels(1.3, -17.5, -16.0, -8.8),
    "shower.mp3": levels(2.4, -19.5, -19.1, -11.5),
}


def with_levels(name, **changes):
    changed = dict(BALANCED)
    changed[name] = dataclasses.replace(BALANCED[name], **changes)
    return changed


class RulesTest(unittest.TestCase):
    def test_a_balanced_mix_keeps_every_rule(self):
        self.assertEqual(rule_problems(BALANCED), [])

    def test_each_fault_is_named(self):
        cases = [
            # The music as it was mastered first: hardly heard at 0.2.
            ("music too quiet", with_levels("main.mp3", integrated=-23.2, loudest=-20.8),
             "main.mp3: integrated loudness -23.2"),
            ("music too loud", with_levels("main.mp3", integrated=-14.8),
             "main.mp3: integrated loudness -14.8"),
            ("music clipping between samples", with_levels("main.mp3", true_peak=-0.5),
             "main.mp3: true peak"),
            ("music drowning a one-shot", with_levels("spring.mp3", loudest=-22.0),
             "main.mp3: at its volume it is less than 6.0 LU under spring.mp3"),
            ("effect too hot", with_levels("bandaid add.mp3", sample_peak=-2.5),
             "bandaid add.mp3: peak -2.5"),
            ("clicks apart", with_levels("Button.m4a", loudest=-21.9),
             "Button.m4a is more than 3.0 LU louder than click.mp3"),
            ("loop over its chime", with_levels("shower.mp3", loudest=-15.3),
             "shower.mp3: at its volume it is louder than magic-chime.mp3"),
        ]
        for what, mix, expected in cases:
            with self.subTest(what):
                found = rule_problems(mix)
                self.assertTrue(any(problem.startswith(expected) for problem in found), found)

    def test_a_loop_is_weighed_at_the_volume_the_game_plays_it(self):
        # The spray plays at 0.2: 14 dB over the chime in the file is 0.1 dB
        # under it in the game.
        self.assertEqual(rule_problems(with_levels("sparysound.mp3", loudest=-2.0)), [])
        self.assertNotEqual(rule_problems(with_levels("sparysound.mp3", loudest=-1.8)), [])


class ReadmeTest(unittest.TestCase):
    ROWS = table(BALANCED)

    def test_the_table_as_measured_passes(self):
        readme = "# Sounds\n\nSome text.\n\n" + "\n".join(self.ROWS) + "\n\nMore text.\n"
        self.assertEqual(readme_problems(readme, self.ROWS), [])

    def test_a_stale_missing_or_longer_table_fails(self):
        stale = [row.replace("-25.0 LUFS", "-27.1 LUFS") for row in self.ROWS]
        cases = [
            ("stale", "\n".join(stale)),
            ("missing", "# Sounds\n"),
            ("a row too many", "\n".join(self.ROWS + ["| `old.mp3` | click |"])),
        ]
        for what, readme in cases:
            with self.subTest(what):
                self.assertNotEqual(readme_problems(readme, self.ROWS), [])


if __name__ == "__main__":
    unittest.main()
