#!/usr/bin/env python3
"""desktop_metadata.py - the installed game's menu entry, metadata and icon.

  desktop_metadata.py entry TABLE TEMPLATE OUTPUT
      the .desktop file: TEMPLATE with its %COMMENTS% line replaced by the
      table's summary as Comment= and a Comment[LOCALE]= per translation
  desktop_metadata.py metainfo TABLE TEMPLATE OUTPUT
      the AppStream metadata: TEMPLATE with its %SUMMARIES% line replaced by
      a <summary> per language of the table
  desktop_metadata.py icon ICON PICTURE OUTPUT
      the site's ICON with the PICTURE it links to drawn in it, so that the
      icon is one SVG that scales like the drawings it is made of

The summary is the table's "summary" key (assets/words/words.txt).
"""
import argparse
import os
import re
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import word_table  # noqa: E402

# Language tags whose locale (the desktop's and AppStream's names, after
# POSIX) is not the tag with '_' for '-': a script is named by the region
# that writes it.
LOCALES = {'zh-Hans': 'zh_CN', 'zh-Hant': 'zh_TW'}


def locale(code):
    return LOCALES.get(code, code.replace('-', '_'))


def summaries(table):
    """(locale or None for the source, summary) for each language, the source first."""
    languages = word_table.read_table(table)
    return [(None if language['code'] == word_table.SOURCE else locale(language['code']),
             language['strings']['summary']) for language in languages]


def fill(template, output, marker, lines):
    with open(template, encoding='utf-8') as source:
        text = source.read()
    pattern = re.compile(r'^([ \t]*)' + re.escape(marker) + r'\n', re.MULTILINE)
    match = pattern.search(text)
    if not match:
        raise SystemExit(f'{template}: no {marker} line')
    indent = match.group(1)
    text = text[:match.start()] + ''.join(indent + line + '\n' for line in lines) + text[match.end():]
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text)


def entry_lines(table):
    return [('Comment=' if where is None else f'Comment[{where}]=') + text.replace('\\', '\\\\')
            for where, text in summaries(table)]


def metainfo_lines(table):
    return [('<summary>' if where is None else f'<summary xml:lang="{where}">') + escape(text) + '</summary>'
            for where, text in summaries(table)]


def icon(icon_path, picture_path, output):
    with open(icon_path, encoding='utf-8') as source:
        text = source.read()
    with open(picture_path, encoding='utf-8') as source:
        picture = source.read()
    root = re.search(r'<svg\b[^>]*\bviewBox="([^"]+)"[^>]*>', picture)
    if not root:
        raise SystemExit(f'{picture_path}: no <svg> with a viewBox')
    body = picture[root.end():picture.rindex('</svg>')]
    image = re.search(r'<image\b([^>]*)/>', text)
    if not image:
        raise SystemExit(f'{icon_path}: no <image> to draw the picture in')
    place = dict(re.findall(r'\b(x|y|width|height)="([^"]+)"', image.group(1)))
    nested = (f'<svg x="{place["x"]}" y="{place["y"]}" width="{place["width"]}" height="{place["height"]}" '
              f'viewBox="{root.group(1)}">{body}</svg>')
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text[:image.start()] + nested + text[image.end():])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest='command', required=True)
    for name in ('entry', 'metainfo'):
        command = commands.add_parser(name)
        command.add_argument('table')
        command.add_argument('template')
        command.add_argument('output')
    command = commands.add_parser('icon')
    command.add_argument('icon')
    command.add_argument('picture')
    command.add_argument('output')
    args = parser.parse_args()
    try:
        if args.command == 'entry':
            fill(args.template, args.output, '%COMMENTS%', entry_lines(args.table))
        elif args.command == 'metainfo':
            fill(args.template, args.output, '%SUMMARIES%', metainfo_lines(args.table))
        else:
            icon(args.icon, args.picture, args.output)
    except word_table.TableError as error:
        raise SystemExit(str(error))


if __name__ == '__main__':
    main()
