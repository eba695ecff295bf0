#!/usr/bin/env python3
"""The words table as the build reads it: the real one holds every string of
every language, and a table with a fault is refused, naming it."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, 'tools', 'word_table.py')
TABLE = os.path.join(TOP, 'assets', 'words', 'words.txt')

with open(TABLE, encoding='utf-8') as table:
    REAL = table.read()


def listed(text):
    """What `word_table.py list` says of a table: (exit code, output, error)."""
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.txt', delete=False) as table:
        table.write(text)
    try:
        run = subprocess.run([sys.executable, '-B', SCRIPT, 'list', table.name], capture_output=True, text=True)
        return run.returncode, run.stdout, run.stderr
    finally:
        os.remove(table.name)


def changed(old, new):
    assert REAL.count(old) == 1, old
    return REAL.replace(old, new)


class WordTable(unittest.TestCase):
    def test_the_real_table_has_every_language(self):
        code, out, error = listed(REAL)
        self.assertEqual(code, 0, error)
        self.assertEqual(out.split(), re.findall(r'^\[([^\]]+)\]', REAL, re.MULTILINE))

    def test_the_engines_table_holds_each_languages_direction_and_tags(self):
        with tempfile.TemporaryDirectory() as work:
            output = os.path.join(work, 'languages_table.cpp')
            subprocess.run([sys.executable, '-B', SCRIPT, 'cpp', TABLE, output], check=True)
            with open(output, encoding='utf-8') as table:
                rows = re.findall(r'^    \{"([^"]+)", "[^"]*", "([^"]*)", (true|false), \{([^}]*)\}\},$', table.read(),
                                  re.MULTILINE)
        blocks = re.split(r'^(?=\[)', REAL, flags=re.MULTILINE)[1:]
        expected = []
        for block in blocks:
            code = re.match(r'\[([^\]]+)\]', block).group(1)
            serves = re.search(r'^serves:(.*)$', block, re.MULTILINE)
            expected.append((code, '' if code == 'en' else f'.{code}',
                             'true' if re.search(r'^direction: rtl$', block, re.MULTILINE) else 'false',
                             ', '.join(f'"{tag}"' for tag in (serves.group(1).split() if serves else []))))
        self.assertEqual(rows, expected)

    def test_a_table_with_a_fault_is_refused_naming_it(self):
        cases = [
            ('a missing string', changed('digit-7 | seven | siete\n', ''), 'es lacks digit-7'),
            ('a missing page line', changed('tap-to-start | tap to start | 轻点开始\n', ''),
             'zh-Hans lacks tap-to-start'),
            ('an empty translation', changed('gate-who | For grown-ups | Für Eltern', 'gate-who | For grown-ups |'),
             'gate-who of de needs'),
            ('no English column', changed('digit-8 | eight | はち', 'digit-8 | はち'), 'digit-8 of ja needs'),
            ('a string given twice', changed('digit-0 | zero | ноль\n', 'digit-0 | zero | ноль\ndigit-0 | zero | нуль\n'),
             'digit-0 is given twice for ru'),
            ('a key of no use', changed('digit-9 | nine | nove\ncomma | , | ,\ngate-who | For grown-ups | Per',
                                        'digit-9 | nine | nove\ndigit-10 | ten | dieci\ncomma | , | ,\n'
                                        'gate-who | For grown-ups | Per'), '"digit-10" is no key'),
            ('English changed since', changed('gate-what | Type this number\n', 'gate-what | Type the number\n'),
             'translates "Type this number" for gate-what, but the English is now "Type the number"'),
            ('a field lost', changed('{what} | El juego se detuvo: {what}', '{what} | El juego se detuvo'),
             "es's problem-stopped must keep the fields"),
            ('no font', changed('font: Noto Sans Devanagari\n', ''), 'hi has no font'),
            ('a bad direction', changed('font: Noto Sans Hebrew\ndirection: rtl', 'font: Noto Sans Hebrew\ndirection: right'),
             'ltr or rtl'),
            ('a language twice', REAL + '\n[ja] Japanese\nfont: Noto Sans CJK JP\n', 'ja has a block already'),
            ('no source', REAL.replace('[en] English', '[en-GB] English'), 'digit-0 of en-GB needs "KEY | English'),
        ]
        for what, text, said in cases:
            with self.subTest(what):
                code, _, error = listed(text)
                self.assertNotEqual(code, 0)
                self.assertIn(said, error)


if __name__ == '__main__':
    unittest.main()
