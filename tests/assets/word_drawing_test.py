#!/usr/bin/env python3
"""The word pictures as the build draws them: put together from the cells of
one sheet, with the pixels that rsvg-convert draws from each picture's SVG
alone, and drawn again only when what they are made from changed.

    word_drawing_test.py RSVG_CONVERT FFMPEG"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(TOP, 'tools')
sys.path.insert(0, TOOLS)

import word_table  # noqa: E402
from word_cache import WordCache  # noqa: E402

RSVG_CONVERT, FFMPEG = sys.argv.pop(1), sys.argv.pop(1)
with open(os.path.join(TOP, 'assets', 'words', 'words.txt'), encoding='utf-8') as table:
    REAL = table.read()


def block(code):
    start = REAL.index(f'[{code}]')
    return REAL[start:REAL.index('\n[', start) + 1]


# A language in each font of the table's kinds: Latin, Arabic (right to
# left, the tallest ink), Devanagari (set smaller) and CJK.
SMALL = ''.join(block(code) + '\n' for code in ('en', 'fr', 'ar', 'hi', 'ja'))


def pixels(png):
    """Its RGBA bytes, row by row."""
    return subprocess.run([FFMPEG, '-v', 'error', '-i', png, '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'],
                          capture_output=True, check=True).stdout


def written(folder):
    """{name: time of change} of the pictures in folder."""
    return {name: os.stat(os.path.join(folder, name)).st_mtime_ns for name in os.listdir(folder)}


class WordDrawing(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work)
        # The drawing code copied, so that a step below can change it.
        self.tools = os.path.join(self.work, 'tools')
        os.mkdir(self.tools)
        for module in ('word_table.py', 'word_cache.py', 'svg_sheet.py'):
            shutil.copy(os.path.join(TOOLS, module), self.tools)
        self.pictures = os.path.join(self.work, 'pictures')
        os.mkdir(self.pictures)
        self.cache = os.path.join(self.work, 'cache', 'words.json')

    def draw(self, text):
        """Draws the pictures of the table text; the names of those written."""
        table = os.path.join(self.work, 'words.txt')
        with open(table, 'w', encoding='utf-8') as out:
            out.write(text)
        before = written(self.pictures)
        subprocess.run([sys.executable, '-B', os.path.join(self.tools, 'word_table.py'), 'draw', table,
                        self.pictures, '--cache', self.cache, '--rsvg-convert', RSVG_CONVERT, '--ffmpeg', FFMPEG],
                       check=True)
        return {name for name, time in written(self.pictures).items() if before.get(name) != time}

    def test_each_picture_has_the_pixels_of_its_svg_drawn_alone(self):
        self.draw(SMALL)
        languages = word_table.read_table(os.path.join(self.work, 'words.txt'))
        ruler = word_table.Ruler(RSVG_CONVERT, FFMPEG, self.work, WordCache(self.cache, []),
                                 word_table.font_files(languages))
        pictures = word_table.lay_out(languages, ruler)
        self.assertEqual(len(pictures), 5 * 12)
        # A word, the comma and the heading of each language.
        for _, name, picture in (picture for picture in pictures if picture[1].startswith(
                ('gate_word_7', 'gate_comma', 'gate_heading'))):
            with self.subTest(name):
                alone = os.path.join(self.work, 'alone.svg')
                with open(alone, 'w', encoding='utf-8') as out:
                    out.write(word_table.picture_svg(picture))
                subprocess.run([RSVG_CONVERT, '--format=png', f'--output={alone}.png', alone], check=True)
                self.assertTrue(pixels(f'{alone}.png') == pixels(os.path.join(self.pictures, name)))

    def test_only_pictures_whose_word_font_or_tools_changed_are_drawn_again(self):
        everything = set(self.draw(SMALL))
        self.assertEqual(len(everything), 5 * 12)
        french_six = SMALL.replace('digit-6 | six | six', 'digit-6 | six | sis')
        spanish = french_six + block('es')
        steps = [
            # (what changed, how, the table, which pictures are drawn again)
            ('nothing', None, SMALL, set()),
            ('a line of the page only', None, SMALL.replace('touchez pour commencer', 'touchez pour jouer'), set()),
            ('a French word', None, french_six, {'gate_word_6.fr.png'}),
            ('a language added', None, spanish, set(word_table.picture_names('es').values())),
            ('the drawing code', lambda: os.utime(os.path.join(self.tools, 'svg_sheet.py')), spanish,
             everything | set(word_table.picture_names('es').values())),
            ('nothing kept (the cache lost)', lambda: os.remove(self.cache), spanish,
             everything | set(word_table.picture_names('es').values())),
        ]
        for what, change, text, redrawn in steps:
            with self.subTest(what):
                if change:
                    change()
                self.assertEqual(self.draw(text), redrawn)

if __name__ == '__main__':
    unittest.main()
