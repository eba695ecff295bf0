#!/usr/bin/env python3
"""The gate's word pictures as the build draws them: in every language of the
table the heading's second line reads at 12 pt or more on the narrowest
phone, a comma that is a space draws as a blank, and a heading line too long
to be read at that size is refused, naming it.

    word_pictures_test.py DRAWINGS --rsvg-convert PATH --ffmpeg PATH

DRAWINGS is the folder the build drew the table's SVGs into (CODE/NAME.svg).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, 'tools', 'word_table.py')
TABLE = os.path.join(TOP, 'assets', 'words', 'words.txt')
sys.path.insert(0, os.path.join(TOP, 'tools'))
import word_table  # noqa: E402

# The card is scaled to the screen as 768 design units to its width
# (bridge/gate_overlay.cpp); the narrowest phone is 320 points wide.
NARROWEST_POINTS = 320
DESIGN_WIDTH = 768
LEAST_POINTS = 12
ARGS = None


def font_sizes(svg):
    return [float(size) for size in re.findall(r'font-size="([0-9.]+)"', svg)]


def draw(text, code):
    """word_table.py draw of a table with this text: (exit code, error, {file name: svg})."""
    with tempfile.TemporaryDirectory() as work:
        table = os.path.join(work, 'words.txt')
        with open(table, 'w', encoding='utf-8') as out:
            out.write(text)
        run = subprocess.run([sys.executable, '-B', SCRIPT, 'draw', table, code, os.path.join(work, 'out'),
                              '--rsvg-convert', ARGS.rsvg_convert, '--ffmpeg', ARGS.ffmpeg],
                             capture_output=True, text=True)
        drawn = {}
        if run.returncode == 0:
            for name in os.listdir(os.path.join(work, 'out')):
                with open(os.path.join(work, 'out', name), encoding='utf-8') as svg:
                    drawn[name] = svg.read()
        return run.returncode, run.stderr, drawn


def changed(old, new):
    with open(TABLE, encoding='utf-8') as table:
        real = table.read()
    assert real.count(old) == 1, old
    return real.replace(old, new)


class WordPictures(unittest.TestCase):
    def test_every_languages_heading_reads_at_12_pt_on_the_narrowest_phone(self):
        for language in word_table.read_table(TABLE):
            code = language['code']
            with self.subTest(code):
                with open(os.path.join(ARGS.drawings, code, f'gate_heading{word_table.suffix(code)}.svg'),
                          encoding='utf-8') as svg:
                    _, what = font_sizes(svg.read())
                self.assertGreaterEqual(what * NARROWEST_POINTS / DESIGN_WIDTH, LEAST_POINTS)

    def test_a_comma_that_is_a_space_draws_as_a_blank(self):
        code, error, drawn = draw(changed('comma | , | 、\ngate-who | For grown-ups | 保護者の方へ',
                                          'comma | , | \u00a0\ngate-who | For grown-ups | 保護者の方へ'), 'ja')
        self.assertEqual(code, 0, error)
        self.assertNotIn('<text', drawn['gate_comma.ja.svg'])
        self.assertIn('width="13"', drawn['gate_comma.ja.svg'], 'a quarter of the words\' 52 px')
        self.assertIn('なな', drawn['gate_word_7.ja.svg'])

    def test_a_heading_line_too_long_to_read_is_refused_naming_it(self):
        code, error, _ = draw(changed('Type this number | Bitte diese Zahl eingeben',
                                      'Type this number | Bitte geben Sie diese Zahl hier unten ein'), 'de')
        self.assertNotEqual(code, 0)
        self.assertIn('gate-what of de, "Bitte geben Sie diese Zahl hier unten ein", is too long', error)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('drawings')
    parser.add_argument('--rsvg-convert', required=True)
    parser.add_argument('--ffmpeg', required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
