#!/usr/bin/env python3
"""The gate's word pictures as the build lays them out: in every language of
the table the heading's second line reads at 12 pt or more on the narrowest
phone, a comma that is a space draws as a blank, and a heading line too long
to be read at that size is refused, naming it.

    word_pictures_test.py --rsvg-convert PATH --ffmpeg PATH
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


def laid_out(text):
    """The pictures of a table with this text, as the build lays them out: {file name: (width, height, texts)},
    each text ((language, words, size, paint), x, y)."""
    with tempfile.TemporaryDirectory() as work:
        table = os.path.join(work, 'words.txt')
        with open(table, 'w', encoding='utf-8') as out:
            out.write(text)
        languages = word_table.read_table(table)
        ruler = word_table.ruler_for(languages, os.path.join(work, 'cache.json'), ARGS.rsvg_convert, ARGS.ffmpeg,
                                     work)
        return {name: picture for _, name, picture in word_table.lay_out(languages, ruler)}


def real_table():
    with open(TABLE, encoding='utf-8') as table:
        return table.read()


def changed(old, new):
    real = real_table()
    assert real.count(old) == 1, old
    return real.replace(old, new)


class WordPictures(unittest.TestCase):
    def test_every_languages_heading_reads_at_12_pt_on_the_narrowest_phone(self):
        pictures = laid_out(real_table())
        for language in word_table.read_table(TABLE):
            code = language['code']
            with self.subTest(code):
                _, _, (_, ((_, _, what, _), _, _)) = pictures[f'gate_heading{word_table.suffix(code)}.png']
                self.assertGreaterEqual(what * NARROWEST_POINTS / DESIGN_WIDTH, LEAST_POINTS)

    def test_a_comma_that_is_a_space_draws_as_a_blank(self):
        pictures = laid_out(changed('comma | , | 、\ngate-who | For grown-ups | 保護者の方へ',
                                    'comma | , | \u00a0\ngate-who | For grown-ups | 保護者の方へ'))
        width, _, texts = pictures['gate_comma.ja.png']
        self.assertEqual(texts, [])
        self.assertEqual(width, 13, 'a quarter of the words\' 52 px')
        _, _, [((_, words, _, _), _, _)] = pictures['gate_word_7.ja.png']
        self.assertEqual(words, 'なな')

    def test_a_heading_line_too_long_to_read_is_refused_naming_it(self):
        with self.assertRaisesRegex(word_table.TableError,
                                    'gate-what of de, "Bitte geben Sie diese Zahl hier unten ein", is too long'):
            laid_out(changed('Type this number | Bitte diese Zahl eingeben',
                             'Type this number | Bitte geben Sie diese Zahl hier unten ein'))


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--rsvg-convert', required=True)
    parser.add_argument('--ffmpeg', required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
