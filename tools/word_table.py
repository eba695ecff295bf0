#!/usr/bin/env python3
"""word_table.py - the words table (assets/words/words.txt) and what the build makes of it.

  word_table.py list TABLE
      checks the table and prints its language codes, one a line
  word_table.py fonts TABLE
      checks that the fonts of the table's languages are installed and
      prints their files, one a line
  word_table.py draw TABLE OUT_DIR --cache FILE --rsvg-convert PATH --ffmpeg PATH
      draws each language's pictures into OUT_DIR, those that changed,
      keeping in FILE what it measured and drew (tools/word_cache.py)
  word_table.py cpp TABLE OUTPUT
      writes the C++ table of the languages (engine/languages.h)

The format is described at the top of the table itself. Any other script
reads it with read_table(), which refuses a table that lacks a string.
"""
import argparse
import codecs
import html
import math
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

import svg_sheet
import word_cache

SOURCE = 'en'
DIGIT_KEYS = [f'digit-{digit}' for digit in range(10)]
WORD_KEYS = DIGIT_KEYS + ['comma']
GATE_KEYS = WORD_KEYS + ['gate-who', 'gate-what']
PAGE_KEYS = ['tap-to-start', 'problem-not-arrived', 'problem-files', 'problem-not-loaded', 'problem-stopped',
             'problem-ended', 'slow-connection', 'problem-no-style']
# The installed game's menu entry and software-centre metadata (packaging/).
DESKTOP_KEYS = ['summary']
KEYS = GATE_KEYS + PAGE_KEYS + DESKTOP_KEYS
TAG = re.compile(r'^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$')
FIELD = re.compile(r'\{[a-z]+\}')
# What is cut from the ends of a line and of its columns: a no-break space
# stays, so that a language whose words are set apart by a space (Thai)
# can write one as its comma.
PLAIN_SPACE = ' \t\r\n'


class TableError(Exception):
    pass


# The page's template fills its @NAME@ placeholders after the words are put
# in (tools/web/assemble_site.py): a string holding one would be filled too,
# or stop the site's build.
PLACEHOLDER = re.compile(r'@[A-Z0-9_]+@')

# Other primary subtags that a language goes by: old codes that systems
# still send (Android says "iw" for Hebrew and "in" for Indonesian), the
# macrolanguage Norwegian, and its other written form, which each of its
# readers reads well. A language may serve tags of these as its own.
OTHER_NAMES = {'he': {'iw'}, 'id': {'in'}, 'yi': {'ji'}, 'jv': {'jw'}, 'ro': {'mo'}, 'nb': {'no', 'nn'},
               'nn': {'no', 'nb'}, 'fil': {'tl'}}


def normal_tag(tag):
    """A tag as lookups compare it: BCP 47 tags are the same in any case."""
    return tag.lower()


def primary(tag):
    return normal_tag(tag).split('-')[0]


def table_lines(path):
    """(number, text) of each line of the table, refusing a byte that is not UTF-8.

    A byte-order mark at the start is read as nothing: several editors
    write one to mark UTF-8, and it says nothing else."""
    with open(path, 'rb') as table:
        data = table.read()
    if data.startswith(codecs.BOM_UTF8):
        data = data[len(codecs.BOM_UTF8):]
    for number, raw in enumerate(data.splitlines(), 1):
        try:
            yield number, raw.decode('utf-8')
        except UnicodeDecodeError as error:
            column = len(raw[:error.start].decode('utf-8', 'replace')) + 1
            raise TableError(f'{path}:{number}: the byte 0x{raw[error.start]:02X} at column {column} is not UTF-8: '
                             'save the table as UTF-8') from None


def read_table(path):
    """The languages in the table's order: [{code, name, font, direction, serves, strings}]."""
    languages = []
    for number, line in table_lines(path):
        where = f'{path}:{number}'
        line = line.strip(PLAIN_SPACE)
        if not line or line.startswith('#'):
            continue
        heading = re.match(r'^\[([^\]]+)\]\s*(.*)$', line)
        if heading:
            code, name = heading.groups()
            if not TAG.match(code):
                raise TableError(f'{where}: "{code}" is no language tag')
            for other in languages:
                if normal_tag(other['code']) == normal_tag(code):
                    # Tags are the same in any case, and the pictures' names
                    # would clash on a disk that ignores case.
                    raise TableError(f'{where}: the language {code} has a block already: {other["code"]} at '
                                     f'{other["where"]}')
            languages.append({'code': code, 'name': name, 'font': None, 'direction': 'ltr', 'serves': [],
                              'strings': {}, 'sources': {}, 'where': where, 'lines': {}})
            continue
        if not languages:
            raise TableError(f'{where}: a line before the first language')
        language = languages[-1]
        setting = re.match(r'^(font|direction|serves):\s*(.*)$', line)
        if setting:
            key, value = setting.groups()
            if key == 'serves':
                language['serves'] = value.split()
                language['lines']['serves'] = where
            elif key == 'direction' and value not in ('ltr', 'rtl'):
                raise TableError(f'{where}: the direction is ltr or rtl, not "{value}"')
            else:
                language[key] = value
            continue
        columns = [column.strip(PLAIN_SPACE) for column in line.split('|')]
        key = columns[0]
        if key not in KEYS:
            raise TableError(f'{where}: "{key}" is no key of the table')
        if key in language['strings']:
            raise TableError(f'{where}: {key} is given twice for {language["code"]}')
        wanted = 2 if language['code'] == SOURCE else 3
        if len(columns) != wanted or not columns[-1]:
            raise TableError(f'{where}: {key} of {language["code"]} needs ' +
                             ('"KEY | text"' if wanted == 2 else '"KEY | English | translation"'))
        placeholder = PLACEHOLDER.search(line)
        if placeholder:
            raise TableError(f'{where}: {placeholder.group()} would be filled in by the page\'s build: '
                             'write it otherwise')
        language['strings'][key] = columns[-1]
        language['sources'][key] = columns[1]
        language['lines'][key] = where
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
                raise TableError(f'{language["lines"][key]}: {code} translates "{language["sources"][key]}" for '
                                 f'{key}, but the English is now "{english}": translate it again')
            if sorted(FIELD.findall(language['strings'][key])) != sorted(FIELD.findall(english)):
                raise TableError(f'{language["lines"][key]}: {code}\'s {key} must keep the fields of "{english}"')
        check_digits(language)
    check_served(languages)


def check_digits(language):
    """The gate asks for a number by its digits' words: each must name one digit."""
    seen = {}
    for key in DIGIT_KEYS:
        word = unicodedata.normalize('NFC', language['strings'][key]).casefold()
        if word in seen:
            raise TableError(f'{language["lines"][key]}: {language["code"]}\'s {key} is "{language["strings"][key]}",'
                             f' as its {seen[word]}: the gate\'s number could not be read')
        seen[word] = key


def check_served(languages):
    """Every tag leads to one language, and only to one that speaks it."""
    owners = {normal_tag(language['code']): language['code'] for language in languages}
    for language in languages:
        code = language['code']
        where = language['lines'].get('serves')
        for tag in language['serves']:
            if not TAG.match(tag):
                raise TableError(f'{where}: "{tag}" is no language tag')
            if primary(tag) != primary(code) and primary(tag) not in OTHER_NAMES.get(primary(code), ()):
                raise TableError(f'{where}: {code} serves {tag}, a tag of another language')
            owner = owners.setdefault(normal_tag(tag), code)
            if owner != code:
                raise TableError(f'{where}: {code} serves {tag}, as {owner} does: a tag leads to one language')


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
SPACE_WIDTH = 0.25  # of a space between the words, in ems
LINE_ROOM = 628
COMMA_TUCK = 8
SPACE_AFTER_COMMA = 12
HEADING_WIDTH = 440
HEADING_HEIGHT = 96
HEADING_SIZES = {'gate-who': 34, 'gate-what': 30}
# The least size of each line: what to do is read at 12 pt or more where the
# card is smallest, a phone 320 points wide (the card is scaled as 768
# design units to the width, bridge/gate_overlay.cpp), so a line too long
# for the heading is refused rather than set smaller than this.
HEADING_LEAST_SIZES = {'gate-who': 24, 'gate-what': 29}
HEADING_GAP = 6
INK = '#4b2a7a'
HEADING_INKS = {'gate-who': INK, 'gate-what': '#6a4f99'}
OUTLINE = 'fill="{ink}" stroke="#ffffff" stroke-width="6" stroke-linejoin="round" paint-order="stroke"'
EDGE = 2  # the least room above and below the ink


def escape(text):
    # XML's escapes for text, as xml.sax.saxutils.escape gives them; html
    # imports in a tenth of its time (it brings urllib).
    return html.escape(text, quote=False)


def text_element(language, text, x, y, size, paint):
    return (f'<text x="{x}" y="{y}" font-family="{escape(language["font"])}" font-weight="bold" '
            f'font-size="{size:g}" text-anchor="middle" direction="{language["direction"]}" '
            f'xml:lang="{language["code"]}" {paint}>{escape(text)}</text>')


class Ruler:
    """Measures where texts put ink, and gives their pixels, by drawing them as the pictures will be drawn.

    A drawing costs a start of rsvg-convert and ffmpeg, and time for each
    pixel of it: the texts to draw, of any languages, are drawn all in one
    sheet (svg_sheet.py), each in a cell a little larger than its ink is
    likely to be (a text whose ink reaches its cell's edge is drawn again in
    a larger one). What is measured is kept in the cache; what is drawn,
    for this run, to put the pictures together from."""
    # A cell's width in ems: each character (East Asian wide ones, others)
    # and room for the outline; and its room above and below the baseline.
    # Enough for every text of the table: the widest take 0.58 ems a
    # character (0.99 in CJK), the tallest (Arabic) 1.06 ems above the
    # baseline and 0.42 below.
    EM_WIDE, EM_NARROW, EM_ROOM = 1.05, 0.65, 1
    EM_ABOVE, EM_BELOW = 1.3, 0.6
    LARGER, LARGEST = 2, 8  # how much larger a cell is drawn again, and at most

    def __init__(self, rsvg_convert, ffmpeg, work, cache, font_files):
        self.rsvg_convert, self.ffmpeg, self.work = rsvg_convert, ffmpeg, work
        self.cache, self.font_files = cache, font_files
        self.cells = {}  # by key: (the pixels of the cell a text was drawn in, its anchor, its baseline)

    def key(self, text):
        language, words, size, paint = text
        return self.cache.text_key(text_element(language, words, 0, 0, size, paint), self.font_files[language['font']])

    def measure(self, texts):
        """For each (language, text, size, paint): its ink's (left, right, up, down) from its anchor and baseline."""
        keys = [self.key(text) for text in texts]
        self.draw({key: text for key, text in zip(keys, texts) if self.cache.box(key) is None})
        return [tuple(self.cache.box(key)) for key in keys]

    def drawn(self, texts):
        """For each text: (the pixels of a cell it is drawn in, its anchor and baseline there)."""
        keys = [self.key(text) for text in texts]
        self.draw({key: text for key, text in zip(keys, texts) if key not in self.cells})
        return [self.cells[key] for key in keys]

    def draw(self, texts):
        """Draws {key: text} in one sheet, and in larger cells those whose ink reached their cell's edge."""
        import numpy  # only the drawing needs it
        scale = 1
        while texts:
            if scale > self.LARGEST:
                language, words, _, _ = next(iter(texts.values()))
                raise TableError(f'"{words}" of {language["code"]} is too large to measure')
            places = [self.cell(text, scale) for text in texts.values()]
            sheet = svg_sheet.draw([(width, height, text_element(language, words, width // 2, baseline, size, paint))
                                    for (language, words, size, paint), (width, height, baseline)
                                    in zip(texts.values(), places)], self.rsvg_convert, self.ffmpeg, self.work)
            for (key, (language, words, _, _)), (width, height, baseline), pixels in zip(
                    list(texts.items()), places, sheet):
                ink = numpy.argwhere(pixels[:, :, 3] > 0)
                if not len(ink):
                    raise TableError(f'"{words}" of {language["code"]} draws nothing in {language["font"]}')
                (top, left), (bottom, right) = ink.min(axis=0), ink.max(axis=0) + 1
                if top > 0 and left > 0 and bottom < height and right < width:
                    anchor = width // 2
                    self.cache.keep_box(key, (int(left) - anchor, int(right) - anchor, baseline - int(top),
                                              int(bottom) - baseline))
                    self.cells[key] = (pixels, anchor, baseline)
                    del texts[key]
            scale *= self.LARGER

    def cell(self, text, scale):
        """(width, height, baseline) of the room a text is drawn in."""
        _, words, size, _ = text
        ems = sum(self.EM_WIDE if unicodedata.east_asian_width(character) in 'WF' else self.EM_NARROW
                  for character in words) + self.EM_ROOM
        return (math.ceil(ems * size * scale), math.ceil((self.EM_ABOVE + self.EM_BELOW) * size * scale),
                math.ceil(self.EM_ABOVE * size * scale))


def font_files(languages):
    """{family: its file} of the fonts the languages are drawn in, in bold.

    Each font must be there: fontconfig would quietly draw another."""
    families = list(dict.fromkeys(language['font'] for language in languages))
    # At once: each fc-match reads fontconfig's caches of every font.
    matches = [subprocess.Popen(['fc-match', '--format=%{family}\n%{file}', f'{family}:bold'], stdout=subprocess.PIPE,
                                text=True) for family in families]
    files = {}
    for family, match in zip(families, matches):
        found, _, file = match.communicate()[0].partition('\n')
        if family not in found.split(','):
            code = next(language['code'] for language in languages if language['font'] == family)
            raise TableError(f'the font "{family}" of {code} is not installed (fontconfig offers "{found}"): install '
                             'fonts-noto-core and fonts-noto-cjk, see assets/words/README.md')
        files[family] = file
    return files


def inked_word_keys(language):
    """The keys of the words' line that draw ink: all but a comma that is a space."""
    spaced = not language['strings']['comma'].strip()
    return DIGIT_KEYS + ([] if spaced else ['comma'])


def word_texts(language, size):
    paint = OUTLINE.format(ink=INK)
    return [(language, language['strings'][key], size, paint) for key in inked_word_keys(language)]


def comma_width(language, size, boxes):
    """The comma's picture's width, from the boxes of word_texts(); a comma that is a space is a quarter em."""
    if 'comma' not in inked_word_keys(language):
        return round(size * SPACE_WIDTH)
    return boxes[-1][1] - boxes[-1][0] + 2 * COMMA_MARGIN


def heading_texts(language, sizes):
    return [(language, language['strings'][key], sizes[key], f'fill="{HEADING_INKS[key]}"') for key in HEADING_SIZES]


def word_size(language, ruler):
    """The words' size: three of the widest with their commas fit one line of the band, and each fits the height."""
    boxes = ruler.measure(word_texts(language, WORD_SIZE))
    widths = [right - left + 2 * WORD_MARGIN for left, right, _, _ in boxes[:len(DIGIT_KEYS)]]
    line = 3 * max(widths) + 2 * (comma_width(language, WORD_SIZE, boxes) - COMMA_TUCK + SPACE_AFTER_COMMA)
    up, down = max(box[2] for box in boxes), max(box[3] for box in boxes)
    scale = min(1, LINE_ROOM / line, (WORD_HEIGHT - 2 * EDGE) / (up + down))
    return WORD_SIZE if scale == 1 else round(WORD_SIZE * scale, 1)


def heading_sizes(language, ruler):
    """{key: size} of the heading's lines, each narrowed to the picture's width when too long."""
    sizes = dict(HEADING_SIZES)
    room = HEADING_WIDTH - 2 * WORD_MARGIN
    for key, (left, right, _, _) in zip(HEADING_SIZES, ruler.measure(heading_texts(language, HEADING_SIZES))):
        if right - left > room:
            sizes[key] = round(sizes[key] * room / (right - left) - 0.05, 1)
            if sizes[key] < HEADING_LEAST_SIZES[key]:
                raise TableError(f'{key} of {language["code"]}, "{language["strings"][key]}", is too long for the '
                                 f'gate\'s heading: it would be set at {sizes[key]:g} px, less than '
                                 f'{HEADING_LEAST_SIZES[key]}; say it shorter')
    return sizes


def draw_words(language, ruler):
    """{key: picture} of the digit words and the comma, sized to fit one line of the band.

    A picture is (width, height, [(text, x, y)]): the texts drawn in it, each
    with its anchor and baseline there. A comma that is a space (Thai sets
    its words apart so) is a picture as wide as a space, with nothing on it."""
    size = word_size(language, ruler)
    texts = word_texts(language, size)
    boxes = ruler.measure(texts)
    up, down = max(box[2] for box in boxes), max(box[3] for box in boxes)
    baseline = WORD_BASELINE
    if baseline - up < EDGE or baseline + down > WORD_HEIGHT - EDGE:
        baseline = EDGE + up + (WORD_HEIGHT - 2 * EDGE - up - down) // 2
    pictures = {}
    for key, text, (left, right, _, _) in zip(inked_word_keys(language), texts, boxes):
        margin = COMMA_MARGIN if key == 'comma' else WORD_MARGIN
        pictures[key] = (right - left + 2 * margin, WORD_HEIGHT, [(text, margin - left, baseline)])
    if 'comma' not in pictures:
        pictures['comma'] = (comma_width(language, size, boxes), WORD_HEIGHT, [])
    return pictures


def draw_heading(language, ruler):
    """{'gate-who': picture}: the heading's two lines, who it is for over what to do, centred."""
    texts = heading_texts(language, heading_sizes(language, ruler))
    boxes = ruler.measure(texts)
    height = sum(box[2] + box[3] for box in boxes) + HEADING_GAP
    if height > HEADING_HEIGHT - 2 * EDGE:
        raise TableError(f'the heading of {language["code"]} is {height} px tall, more than {HEADING_HEIGHT}')
    top = (HEADING_HEIGHT - height) // 2
    lines = []
    for text, (left, right, up, down) in zip(texts, boxes):
        # Centred on its ink, which need not be centred on its anchor.
        lines.append((text, HEADING_WIDTH // 2 - (left + right) // 2, top + up))
        top += up + down + HEADING_GAP
    return {'gate-who': (HEADING_WIDTH, HEADING_HEIGHT, lines)}


def lay_out(languages, ruler):
    """[(language, picture's name, picture)] of every language's pictures."""
    # Every text of every language at its first size in one sheet, and
    # those of the languages that must be set smaller in one more.
    ruler.measure([text for language in languages
                   for text in word_texts(language, WORD_SIZE) + heading_texts(language, HEADING_SIZES)])
    ruler.measure([text for language in languages for text in word_texts(language, word_size(language, ruler)) +
                   heading_texts(language, heading_sizes(language, ruler))])
    pictures = []
    for language in languages:
        drawings = draw_words(language, ruler)
        drawings.update(draw_heading(language, ruler))
        pictures += [(language, name, drawings[key]) for key, name in picture_names(language['code']).items()]
    return pictures


def picture_svg(picture):
    """The SVG of a picture, which rsvg-convert would draw as it is put together from its texts' cells."""
    width, height, texts = picture
    return svg_sheet.svg(width, height, '\n  '.join(text_element(language, words, x, y, size, paint)
                                                    for (language, words, size, paint), x, y in texts))


def put_together(picture, ruler):
    """The pixels of a picture: each of its texts' cells put where the text is drawn."""
    width, height, texts = picture
    pixels = svg_sheet.empty(width, height)
    for (text, x, y), (cell, anchor, baseline) in zip(texts, ruler.drawn([text for text, _, _ in texts])):
        svg_sheet.put(pixels, cell, x - anchor, y - baseline)
    return pixels


def ruler_for(languages, cache_file, rsvg_convert, ffmpeg, work):
    """A Ruler that draws the languages' texts as the build does, in WORK, keeping what it measures in CACHE_FILE."""
    code = [os.path.abspath(module.__file__) for module in (sys.modules[__name__], word_cache, svg_sheet)]
    cache = word_cache.WordCache(cache_file, word_cache.tools_identity(rsvg_convert, code))
    return Ruler(rsvg_convert, ffmpeg, work, cache, font_files(languages))


def draw(table, out_dir, cache_file, rsvg_convert, ffmpeg):
    """Draws every language's pictures into OUT_DIR, those that changed."""
    languages = read_table(table)
    with tempfile.TemporaryDirectory() as work:
        ruler = ruler_for(languages, cache_file, rsvg_convert, ffmpeg, work)
        cache, fonts = ruler.cache, ruler.font_files
        changed = {}
        for language, name, picture in lay_out(languages, ruler):
            path = os.path.join(out_dir, name)
            if cache.changed(path, picture_svg(picture), fonts[language['font']]):
                changed[path] = picture
        # The texts of those not drawn in this run (measured in an earlier
        # one) in one sheet. A picture written again is quantised and
        # trimmed again by the build.
        ruler.drawn([text for _, _, texts in changed.values() for text, _, _ in texts])
        for path, picture in changed.items():
            svg_sheet.write_png(path, put_together(picture, ruler))
    cache.save()


def print_fonts(table):
    for file in font_files(read_table(table)).values():
        print(file)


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
    fonts = commands.add_parser('fonts')
    fonts.add_argument('table')
    drawing = commands.add_parser('draw')
    for argument in ('table', 'out_dir'):
        drawing.add_argument(argument)
    drawing.add_argument('--cache', required=True)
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
        elif args.command == 'fonts':
            print_fonts(args.table)
        elif args.command == 'draw':
            draw(args.table, args.out_dir, args.cache, args.rsvg_convert, args.ffmpeg)
        else:
            write_cpp(args.table, args.output)
    except (TableError, OSError) as error:
        sys.exit(f'word_table: {error}')


if __name__ == '__main__':
    main()
