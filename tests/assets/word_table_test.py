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
    """What `word_table.py list` says of a table (text, or bytes as they are on disk): (exit code, output,
    error), the error naming the table "words.txt"."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'words.txt')
        with open(path, 'wb') as table:
            table.write(text if isinstance(text, bytes) else text.encode('utf-8'))
        run = subprocess.run([sys.executable, '-B', SCRIPT, 'list', path], capture_output=True, text=True)
        return run.returncode, run.stdout, run.stderr.replace(path, 'words.txt')


def changed(old, new, text=REAL):
    assert text.count(old) == 1, old
    return text.replace(old, new)


def line_of(text, where):
    """The number of the one line of text that holds where."""
    assert text.count(where) == 1, where
    return text[:text.index(where)].count('\n') + 1


def block(code):
    """The whole block of a language in the real table, from its heading to the next one."""
    start = REAL.index(f'[{code}]')
    return REAL[start:REAL.index('\n[', start) + 1]


def with_portuguese(code, serves):
    """The real table with a block CODE beside the Brazilian one, with its words and the serves line given."""
    return REAL + '\n' + block('pt-BR').replace('[pt-BR] Portuguese (Brazil)', f'[{code}] Portuguese').replace(
        'serves: pt\n', serves)


ITALIAN_NINE = 'digit-9 | nine | nove\ncomma | , | ,\ngate-who | For grown-ups | Per'
LATIN_1 = REAL.encode('utf-8').replace('zéro'.encode('utf-8'), 'zéro'.encode('latin-1'))


class WordTable(unittest.TestCase):
    def test_the_real_table_has_every_language(self):
        # With a byte-order mark too, as some editors save a file: it is read as nothing.
        for text in (REAL, '\ufeff' + REAL):
            code, out, error = listed(text)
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

    def test_a_table_with_a_fault_is_refused_naming_it_and_its_line(self):
        english_changed = changed('gate-what | Type this number\n', 'gate-what | Type the number\n')
        cases = [
            # (what, the table, the line the refusal names (a text on it, or its number), what it says)
            ('a missing string', changed('digit-7 | seven | siete\n', ''), '[es]', 'es lacks digit-7'),
            ('a missing page line', changed('tap-to-start | tap to start | 轻点开始\n', ''), '[zh-Hans]',
             'zh-Hans lacks tap-to-start'),
            ('an empty translation', changed('gate-who | For grown-ups | Für Eltern', 'gate-who | For grown-ups |'),
             'gate-who | For grown-ups |\n', 'gate-who of de needs'),
            ('no English column', changed('digit-8 | eight | はち', 'digit-8 | はち'), 'digit-8 | はち',
             'digit-8 of ja needs'),
            ('a string given twice',
             changed('digit-0 | zero | ноль\n', 'digit-0 | zero | ноль\ndigit-0 | zero | нолик\n'), 'нолик',
             'digit-0 is given twice for ru'),
            ('a key of no use', changed(ITALIAN_NINE, 'digit-10 | ten | dieci\n' + ITALIAN_NINE), 'digit-10',
             '"digit-10" is no key'),
            ('English changed since', english_changed, 'Escribe este número',
             'translates "Type this number" for gate-what, but the English is now "Type the number"'),
            ('a field lost', changed('{what} | El juego se detuvo: {what}', '{what} | El juego se detuvo'),
             'El juego se detuvo\n', "es's problem-stopped must keep the fields"),
            ('no font', changed('font: Noto Sans Devanagari\n', ''), '[hi]', 'hi has no font'),
            ('a bad direction',
             changed('font: Noto Sans Hebrew\ndirection: rtl', 'font: Noto Sans Hebrew\ndirection: right'),
             'direction: right', 'ltr or rtl'),
            ('a language twice', REAL + '\n[ja] Japanese\nfont: Noto Sans CJK JP\n', REAL.count('\n') + 2,
             f'the language ja has a block already: ja at words.txt:{line_of(REAL, "[ja]")}'),
            # Tags are the same in any case, and ja's pictures would clash with JA's on a disk that ignores case.
            ('a language twice in another case', REAL + '\n[JA] Japanese\nfont: Noto Sans CJK JP\n',
             REAL.count('\n') + 2, 'the language JA has a block already: ja at'),
            ('no source', REAL.replace('[en] English', '[en-GB] English'), 'digit-0 | zero\n',
             'digit-0 of en-GB needs "KEY | English'),
            # The gate asks for "one, seven, one" in words: each word must name one digit.
            ('two digits with one word', changed('digit-7 | seven | sept', 'digit-7 | seven | un'),
             'digit-7 | seven | un', 'fr\'s digit-7 is "un", as its digit-1'),
            ('two digits with one word in another case', changed(ITALIAN_NINE, ITALIAN_NINE.replace('nove', 'Due')),
             'Due', 'it\'s digit-9 is "Due", as its digit-2'),
            ('a tag of another language served', changed('[fr] French\nfont: DejaVu Sans\n',
                                                          '[fr] French\nfont: DejaVu Sans\nserves: en-GB\n'),
             'serves: en-GB', 'fr serves en-GB, a tag of another language'),
            ('a tag served by two languages', with_portuguese('pt-PT', 'serves: PT\n'), 'serves: PT',
             'pt-PT serves PT, as pt-BR does'),
            ('a tag served that is another language\'s', with_portuguese('pt', ''), 'serves: pt\n',
             'pt-BR serves pt, as pt does'),
            ('a served tag that is no tag', changed('serves: zh\n', 'serves: zh zh_TW\n'), 'serves: zh zh_TW',
             '"zh_TW" is no language tag'),
            # The page's build would fill it in with one of its own values, or stop.
            ('a placeholder in a translation', changed('touchez pour commencer', 'touchez @ICON@ pour commencer'),
             '@ICON@', '@ICON@ would be filled in by the page\'s build'),
            ('a fault after a byte-order mark', '\ufeff' + changed('digit-8 | eight | はち', 'digit-8 | はち'),
             'digit-8 | はち', 'digit-8 of ja needs'),
            ('a byte that is not UTF-8', LATIN_1, 'zéro', 'the byte 0xE9 at column 19 is not UTF-8'),
            ('a table saved as UTF-16', REAL.encode('utf-16'), 1, 'the byte 0xFF at column 1 is not UTF-8'),
        ]
        for what, text, where, said in cases:
            with self.subTest(what):
                code, _, error = listed(text)
                print(f'{what}: {error.strip()}')
                self.assertNotEqual(code, 0)
                self.assertIn(said, error)
                line = where if isinstance(where, int) else line_of(REAL if isinstance(text, bytes) else text, where)
                self.assertIn(f'words.txt:{line}: ', error)
                self.assertNotIn('Traceback', error)


if __name__ == '__main__':
    unittest.main()
