#!/usr/bin/env python3
"""word_table.py - the words table (assets/words/words.txt) and what the build makes of it.

  word_table.py list TABLE
      checks the table and prints its language codes, one a line
  word_table.py draw TABLE CODE OUT_DIR --rsvg-convert PATH --ffmpeg PATH
      writes the SVG of each of CODE's pictures into OUT_DIR
  word_table.py cpp TABLE OUTPUT
      writes the C++ table of the languages (engine/languages.h)

The format is described at the top of the table itself. Any other script
reads it with read_table(), which refuses a table that lacks a string.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

SOURCE = 'en'
DIGIT_KEYS = [f'digit-{digit}' for digit in range(10)]
GATE_KEYS = DIGIT_KEYS + ['comma', 'gate-who', 'gate-what']
PAGE_KEYS = ['tap-to-start', 'problem-not-arrived', 'problem-files', 'problem-not-loaded', 'problem-stopped',
             'problem-ended', 'slow-connection', 'problem-no-style']
KEYS = GATE_KEYS + PAGE_KEYS
TAG = re.compile(r'^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$')
FIELD = re.compile(r'\{[a-z]+\}')


class TableError(Exception):
    pass


def read_table(path):
    """The languages in the table's order: [{code, name, font, direction, serves, strings}]."""
    languages = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            where = f'{path}:{number}'
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            heading = re.match(r'^\[([^\]]+)\]\s*(.*)$', line)
            if heading:
                code, name = heading.groups()
                if not TAG.match(code):
                    raise TableError(f'{where}: "{code}" is no language tag')
                if any(language['code'] == code for language in languages):
                    raise TableError(f'{where}: the language {code} has a block already')
                languages.append({'code': code, 'name': name, 'font': None, 'direction': 'ltr', 'serves': [],
                                  'strings': {}, 'sources': {}, 'where': where})
                continue
            if not languages:
                raise TableError(f'{where}: a line before the first language')
            language = languages[-1]
            setting = re.match(r'^(font|direction|serves):\s*(.*)$', line)
            if setting:
                key, value = setting.groups()
                if key == 'serves':
                    language['serves'] = value.split()
                elif key == 'direction' and value not in ('ltr', 'rtl'):
                    raise TableError(f'{where}: the direction is ltr or rtl, not "{value}"')
                else:
                    language[key] = value
                continue
            columns = [column.strip() for column in line.split('|')]
            key = columns[0]
            if key not in KEYS:
                raise TableError(f'{where}: "{key}" is no key of the table')
            if key in language['strings']:
                raise TableError(f'{where}: {key} is given twice for {language["code"]}')
            wanted = 2 if language['code'] == SOURCE else 3
            if len(columns) != wanted or not columns[-1]:
                raise TableError(f'{where}: {key} of {language["code"]} needs ' +
                                 ('"KEY | text"' if wanted == 2 else '"KEY | English | translation"'))
            language['strings'][key] = columns[-1]
            language['sources'][key] = columns[1]
    check(languages)
    return languages


def check(languages):
    source = next((language for language in languages if language['code'] == SOURCE), None)
    if source is None:
        raise TableError(f'the table has no {SOURCE} block, the source of every translation')
    for language in languages:
        code = language['code']
        if not language['font']:
            raise TableError(f'{language["where"]}: {code} has no font')
        missing = [key for key in KEYS if key not in language['strings']]
        if missing:
            raise TableError(f'{language["where"]}: {code} lacks {", ".join(missing)}')
        for key in KEYS:
            english = source['strings'][key]
            if language['sources'][key] != english:
                raise TableError(f'{language["where"]}: {code} translates "{language["sources"][key]}" for {key}, '
                                 f'but the English is now "{english}": translate it again')
            if sorted(FIELD.findall(language['strings'][key])) != sorted(FIELD.findall(english)):
                raise TableError(f'{language["where"]}: {code}\'s {key} must keep the fields of "{english}"')


def find_language(languages, code):
    for language in languages:
        if language['code'] == code:
            return language
    raise TableError(f'no language {code} in the table')


def suffix(code):
    """What a language's pictures add to the English names: ".ja" in gate_word_5.ja.png."""
    return '' if code == SOURCE else f'.{code}'


def picture_names(code):
    """Each gate key of the table and the picture that shows it."""
    names = {key: f'gate_word_{key[len("digit-"):]}' for key in DIGIT_KEYS}
    names.update({'comma': 'gate_comma', 'gate-who': 'gate_heading'})
    return {key: f'{stem}{suffix(code)}.png' for key, stem in names.items()}


# --- Drawing ---------------------------------------------------------------
# The gate lays its words out in one line inside a 640 px band
# (bridge/gate_overlay.cpp): a comma after each of the first two words,
# tucked 8 px into the margins and followed by 12 px. The heading sits
# beside the padlock at the card's top (assets/pictures/gate_panel.svg).
WORD_HEIGHT = 72
WORD_BASELINE = 52
WORD_SIZE = 52
WORD_MARGIN = 5
COMMA_MARGIN = 2
LINE_ROOM = 628
COMMA_TUCK = 8
SPACE_AFTER_COMMA = 12
HEADING_WIDTH = 440
HEADING_HEIGHT = 96
HEADING_SIZES = {'gate-who': 34, 'gate-what': 26}
HEADING_GAP = 6
INK = '#4b2a7a'
HEADING_INKS = {'gate-who': INK, 'gate-what': '#6a4f99'}
OUTLINE = 'fill="{ink}" stroke="#ffffff" stroke-width="6" stroke-linejoin="round" paint-order="stroke"'
EDGE = 2  # the least room above and below the ink


def text_element(language, text, x, y, size, paint):
    return (f'<text x="{x}" y="{y}" font-family="{escape(language["font"])}" font-weight="bold" '
            f'font-size="{size:g}" text-anchor="middle" direction="{language["direction"]}" '
            f'xml:lang="{language["code"]}" {paint}>{escape(text)}</text>')


def svg(width, height, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  {body}\n</svg>\n')


class Ruler:
    """Measures where texts put ink, by drawing them as the pictures will be drawn.

    A drawing costs a start of rsvg-convert and ffmpeg: measure() draws all
    the texts it is given that it has not measured yet in one sheet."""
    ROW = 140
    WIDTH = 1400
    BASELINE = 95

    def __init__(self, rsvg_convert, ffmpeg, work):
        self.rsvg_convert, self.ffmpeg, self.work = rsvg_convert, ffmpeg, work
        self.measured = {}

    def measure(self, language, texts):
        """For each (text, size, paint): its ink's (left, right, up, down) from its anchor and baseline."""
        new = list(dict.fromkeys(text for text in texts if text not in self.measured))
        if new:
            self.measured.update(zip(new, self.draw(language, new)))
        return [self.measured[text] for text in texts]

    def draw(self, language, texts):
        import numpy  # only the drawing needs it
        anchor = self.WIDTH // 2
        rows = [text_element(language, text, anchor, self.ROW * row + self.BASELINE, size, paint)
                for row, (text, size, paint) in enumerate(texts)]
        sheet = os.path.join(self.work, 'sheet.svg')
        picture = os.path.join(self.work, 'sheet.png')
        with open(sheet, 'w', encoding='utf-8') as out:
            out.write(svg(self.WIDTH, self.ROW * len(texts), '\n  '.join(rows)))
        subprocess.run([self.rsvg_convert, '--format=png', f'--output={picture}', sheet], check=True)
        raw = subprocess.run([self.ffmpeg, '-v', 'error', '-i', picture, '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'],
                             check=True, capture_output=True).stdout
        alpha = numpy.frombuffer(raw, numpy.uint8).reshape(self.ROW * len(texts), self.WIDTH, 4)[:, :, 3]
        boxes = []
        for row, (text, _, _) in enumerate(texts):
            ink = numpy.argwhere(alpha[self.ROW * row:self.ROW * (row + 1)] > 0)
            if not len(ink):
                raise TableError(f'"{text}" of {language["code"]} draws nothing in {language["font"]}')
            (top, left), (bottom, right) = ink.min(axis=0), ink.max(axis=0) + 1
            if top == 0 or left == 0 or bottom == self.ROW or right == self.WIDTH:
                raise TableError(f'"{text}" of {language["code"]} is too large to measure')
            boxes.append((int(left) - anchor, int(right) - anchor, self.BASELINE - int(top),
                          int(bottom) - self.BASELINE))
        return boxes


def check_font(language):
    """The font must be there: fontconfig would quietly draw another."""
    found = subprocess.run(['fc-match', '--format=%{family}', f'{language["font"]}:bold'], capture_output=True,
                           text=True).stdout
    if language['font'] not in found.split(','):
        raise TableError(f'the font "{language["font"]}" of {language["code"]} is not installed (fontconfig offers '
                         f'"{found}"): install fonts-noto-core and fonts-noto-cjk, see assets/words/README.md')


def draw_words(language, ruler):
    """{key: svg} of the digit words and the comma, sized to fit one line of the band."""
    keys = DIGIT_KEYS + ['comma']
    texts = [language['strings'][key] for key in keys]
    paint = OUTLINE.format(ink=INK)
    size = WORD_SIZE
    boxes = ruler.measure(language, [(text, size, paint) for text in texts])
    widths = [right - left + 2 * WORD_MARGIN for left, right, _, _ in boxes[:-1]]
    comma_width = boxes[-1][1] - boxes[-1][0] + 2 * COMMA_MARGIN
    line = 3 * max(widths) + 2 * (comma_width - COMMA_TUCK + SPACE_AFTER_COMMA)
    up, down = max(box[2] for box in boxes), max(box[3] for box in boxes)
    scale = min(1, LINE_ROOM / line, (WORD_HEIGHT - 2 * EDGE) / (up + down))
    if scale < 1:
        size = round(WORD_SIZE * scale, 1)
        boxes = ruler.measure(language, [(text, size, paint) for text in texts])
        up, down = max(box[2] for box in boxes), max(box[3] for box in boxes)
    baseline = WORD_BASELINE
    if baseline - up < EDGE or baseline + down > WORD_HEIGHT - EDGE:
        baseline = EDGE + up + (WORD_HEIGHT - 2 * EDGE - up - down) // 2
    pictures = {}
    for key, text, (left, right, _, _) in zip(keys, texts, boxes):
        margin = COMMA_MARGIN if key == 'comma' else WORD_MARGIN
        width = right - left + 2 * margin
        pictures[key] = svg(width, WORD_HEIGHT, text_element(language, text, margin - left, baseline, size, paint))
    return pictures


def draw_heading(language, ruler):
    """The heading's two lines, who it is for over what to do, centred in one picture."""
    keys = list(HEADING_SIZES)
    sizes = dict(HEADING_SIZES)
    paints = {key: f'fill="{HEADING_INKS[key]}"' for key in keys}
    boxes = dict(zip(keys, ruler.measure(language, [(language['strings'][key], sizes[key], paints[key])
                                                     for key in keys])))
    room = HEADING_WIDTH - 2 * WORD_MARGIN
    narrowed = [key for key in keys if boxes[key][1] - boxes[key][0] > room]
    for key in narrowed:
        sizes[key] = round(sizes[key] * room / (boxes[key][1] - boxes[key][0]) - 0.05, 1)
    if narrowed:
        boxes = dict(zip(keys, ruler.measure(language, [(language['strings'][key], sizes[key], paints[key])
                                                         for key in keys])))
    height = sum(box[2] + box[3] for box in boxes.values()) + HEADING_GAP
    if height > HEADING_HEIGHT - 2 * EDGE:
        raise TableError(f'the heading of {language["code"]} is {height} px tall, more than {HEADING_HEIGHT}')
    top = (HEADING_HEIGHT - height) // 2
    lines = []
    for key in keys:
        left, right, up, down = boxes[key]
        # Centred on its ink, which need not be centred on its anchor.
        x = HEADING_WIDTH // 2 - (left + right) // 2
        lines.append(text_element(language, language['strings'][key], x, top + up, sizes[key], paints[key]))
        top += up + down + HEADING_GAP
    return {'gate-who': svg(HEADING_WIDTH, HEADING_HEIGHT, '\n  '.join(lines))}


def draw(table, code, out_dir, rsvg_convert, ffmpeg):
    language = find_language(read_table(table), code)
    check_font(language)
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        ruler = Ruler(rsvg_convert, ffmpeg, work)
        # Every text at its first size in one sheet; another only for a
        # language that must be set smaller.
        ruler.measure(language, [(language['strings'][key], WORD_SIZE, OUTLINE.format(ink=INK))
                                 for key in DIGIT_KEYS + ['comma']] +
                      [(language['strings'][key], size, f'fill="{HEADING_INKS[key]}"')
                       for key, size in HEADING_SIZES.items()])
        pictures = draw_words(language, ruler)
        pictures.update(draw_heading(language, ruler))
    names = picture_names(code)
    for key, text in pictures.items():
        stem = names[key][:-len('.png')]
        with open(os.path.join(out_dir, f'{stem}.svg'), 'w', encoding='utf-8') as out:
            out.write(text)


# --- The C++ table ---------------------------------------------------------
def cpp_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def write_cpp(table, output):
    rows = []
    for language in read_table(table):
        serves = ', '.join(cpp_string(tag) for tag in language['serves'])
        rows.append(f'    {{{cpp_string(language["code"])}, {cpp_string(language["name"])}, '
                    f'{cpp_string(suffix(language["code"]))}, {str(language["direction"] == "rtl").lower()}, '
                    f'{{{serves}}}}},')
    text = ('// Made by tools/word_table.py from assets/words/words.txt; edit that instead.\n'
            '#include "engine/languages.h"\n\nnamespace engine {\n\n'
            'const std::vector<Language>& knownLanguages() {\n'
            '    static const std::vector<Language> languages{\n' + '\n'.join(rows) + '\n    };\n'
            '    return languages;\n}\n\n}  // namespace engine\n')
    try:
        with open(output, encoding='utf-8') as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    commands = parser.add_subparsers(dest='command', required=True)
    listing = commands.add_parser('list')
    listing.add_argument('table')
    drawing = commands.add_parser('draw')
    for argument in ('table', 'code', 'out_dir'):
        drawing.add_argument(argument)
    drawing.add_argument('--rsvg-convert', required=True)
    drawing.add_argument('--ffmpeg', required=True)
    cpp = commands.add_parser('cpp')
    cpp.add_argument('table')
    cpp.add_argument('output')
    args = parser.parse_args()
    try:
        if args.command == 'list':
            for language in read_table(args.table):
                print(language['code'])
        elif args.command == 'draw':
            draw(args.table, args.code, args.out_dir, args.rsvg_convert, args.ffmpeg)
        else:
            write_cpp(args.table, args.output)
    except TableError as error:
        sys.exit(f'word_table: {error}')


if __name__ == '__main__':
    main()
