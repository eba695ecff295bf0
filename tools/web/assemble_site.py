#!/usr/bin/env python3
"""assemble_site.py - the browser site, made from the program, the assets and the page.

  assemble_site.py --assets ASSET_DIR --packs PACKS --program PROGRAM_DIR
                   --page PAGE_DIR --icons ICON_DIR --out SITE_DIR
                   [--cwebp CWEBP --webp-cache CACHE_DIR]

Writes SITE_DIR as a static host serves it:
  index.html             PAGE_DIR/index.html, its @NAME@ placeholders made the
                         files below, with the site's table inline (SITE_TABLE)
  manifest.webmanifest   PAGE_DIR/manifest.webmanifest, likewise
  favicon.ico            the tab's icon, ICON_DIR/icon-32.png
  service-worker.js      PAGE_DIR/service-worker.js.in with the list of every
                         other file (each language's pack apart) and the
                         build's version
  pedimora.HASH.js, pedimora.HASH.wasm (from PROGRAM_DIR), page.HASH.js,
  packs.HASH.js, page.HASH.css (from PAGE_DIR), icons/icon-SIZE.HASH.png
  (from ICON_DIR)
  packs/PACK.HASH.pack   the files of each pack of PACKS (assets/packs.txt)
                         one after the other, in the pack's order, and
                         its files' lines of the asset manifest (the first
                         pack's as the manifest file itself, with the
                         comments); a pack
                         whose name holds LANG is made for each language of
                         the words table (assets/words/words.txt, beside
                         PACKS) but English, LANG its code; a picture
                         whose lossless WebP (made by CWEBP, kept in
                         CACHE_DIR) is smaller than its PNG is packed as
                         that WebP, under its own name, for the browser to
                         decode (the desktop reads the PNG)
and beside each file that compresses, NAME.br and NAME.gz for a server to
send with their Content-Encoding.

Every file but the page, its manifest, the tab's icon and the worker is
named by a hash of its content: a host may keep them for ever, and a page
of one build can never load a file of another. The table tells the page where each file of
each pack lies, how long the pack is and its SHA-256, to check it, and the
same of the program's wasm and script; the page's own two scripts carry
their SHA-256 in index.html (integrity).

The table also holds each language's page words and its pack (apart from
the packs every player fetches), for the page to choose the player's
language and fetch only its pack.

Every file of ASSET_DIR's manifest must be in exactly one pack. The same
input always gives the same bytes; a file that would not change is not
written, and files of earlier builds are removed.
"""
import argparse
import base64
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys
from urllib.parse import quote

import brotli

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import word_table  # noqa: E402  (tools/word_table.py)

MANIFEST = 'asset_manifest.tsv'
WORKER = 'service-worker.js'
# What gains from compression; PNG pictures are compressed already.
COMPRESSIBLE = ('.html', '.css', '.js', '.wasm', '.pack', '.webmanifest', '.json')


def fail(message):
    sys.exit(f'assemble_site: {message}')


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as existing:
            if existing.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + '.tmp', 'wb') as out:
        out.write(data)
    os.replace(path + '.tmp', path)


def read(path):
    with open(path, 'rb') as source:
        return source.read()


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:16]


def hashed_name(name, data):
    stem, dot, extension = name.rpartition('.')
    return f'{stem}.{short_hash(data)}.{extension}'


def read_packs(path):
    """The table of packs: [{name, screen, files}], in their order."""
    packs = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            if line.startswith('['):
                fields = line.strip('[]').split(' ')
                if not line.endswith(']') or len(fields) != 2:
                    fail(f'{path}:{number}: a pack starts "[PACK SCREEN]"')
                packs.append({'name': fields[0], 'screen': None if fields[1] == '-' else fields[1], 'files': []})
            elif not packs:
                fail(f'{path}:{number}: a file before the first pack')
            else:
                packs[-1]['files'].append(line)
    return packs


def for_each_language(packs, languages):
    """The packs with each LANG pack made for every language but English."""
    made = []
    for pack in packs:
        if 'LANG' not in pack['name']:
            made.append(pack)
            continue
        for language in languages:
            code = language['code']
            if code != word_table.SOURCE:
                made.append({'name': pack['name'].replace('LANG', code), 'screen': pack['screen'], 'language': code,
                             'files': [name.replace('LANG', code) for name in pack['files']]})
    return made


def page_languages(languages):
    """What the page needs of each language: how to find it, and its words."""
    return [{'code': language['code'], 'serves': language['serves'], 'direction': language['direction'],
             'words': {key: language['strings'][key] for key in word_table.PAGE_KEYS}} for language in languages]


def manifest_names(asset_dir):
    names = [MANIFEST]
    with open(os.path.join(asset_dir, MANIFEST), encoding='utf-8') as manifest:
        for line in manifest:
            if line.strip() and not line.startswith('#'):
                names.append(line.split('\t', 1)[0])
    return names


def check_packs(packs, names):
    packed = {}
    for pack in packs:
        for name in pack['files']:
            if name in packed:
                fail(f'{name} is in the packs {packed[name]} and {pack["name"]}')
            packed[name] = pack['name']
    missing = [name for name in names if name not in packed]
    unknown = [name for name in packed if name not in names]
    if missing:
        fail(f'in no pack of the table: {", ".join(missing)}')
    if unknown:
        fail(f'in a pack but not in the asset manifest: {", ".join(unknown)}')


class Site:
    """The files of the site being made, by their relative addresses."""

    def __init__(self):
        self.files = {}

    def add(self, name, data):
        self.files[name] = data
        return name

    def add_hashed(self, name, data):
        return self.add(hashed_name(name, data), data)

    def write(self, out_dir):
        written = set()
        for name, data in sorted(self.files.items()):
            write_if_changed(os.path.join(out_dir, name), data)
            written.add(name)
            if name.endswith(COMPRESSIBLE):
                for extension, compress in (('.br', compress_brotli), ('.gz', compress_gzip)):
                    write_if_changed(os.path.join(out_dir, name + extension), compress(data))
                    written.add(name + extension)
        remove_others(out_dir, written)


def compress_brotli(data):
    return brotli.compress(data, quality=11)


def compress_gzip(data):
    return gzip.compress(data, compresslevel=9, mtime=0)


def remove_others(out_dir, kept):
    for folder, _, names in os.walk(out_dir):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), out_dir).replace(os.sep, '/')
            if relative not in kept:
                os.remove(os.path.join(folder, name))


def lossless_webp(png, cwebp, cache_dir):
    """The picture as lossless WebP, the colour of its transparent pixels
    kept (-exact: bilinear filtering blends them in at a picture's edges),
    so that the browser decodes the very pixels of the PNG. Kept in
    cache_dir by the PNG's hash: a build makes only the new ones."""
    cached = os.path.join(cache_dir, hashlib.sha256(png).hexdigest() + '.webp')
    if not os.path.exists(cached):
        made = subprocess.run([cwebp, '-quiet', '-lossless', '-z', '9', '-exact', '-mt', '-o', '-', '--', '-'],
                              input=png, capture_output=True)
        if made.returncode != 0 or not made.stdout:
            fail(f'cwebp failed: {made.stderr.decode(errors="replace").strip()}')
        write_if_changed(cached, made.stdout)
    return read(cached)


def smaller_pictures(asset_dir, names, cwebp, cache_dir):
    """{name: WebP} of the PNG pictures among names whose lossless WebP is
    smaller; none without cwebp."""
    if not cwebp:
        return {}
    pictures = [name for name in names if name.endswith('.png')]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        pngs = {name: read(os.path.join(asset_dir, name)) for name in pictures}
        webps = dict(zip(pictures, pool.map(lambda name: lossless_webp(pngs[name], cwebp, cache_dir), pictures)))
    return {name: webp for name, webp in webps.items() if len(webp) < len(pngs[name])}


def manifest_parts(asset_dir, packs):
    """The asset manifest cut into each pack's part: the lines of the pack's
    own files, and the comments with the first pack's. The first pack's part
    is its manifest file, so that the first frame waits for no other's."""
    owner = {name: pack['name'] for pack in packs for name in pack['files']}
    parts = {pack['name']: [] for pack in packs}
    with open(os.path.join(asset_dir, MANIFEST), encoding='utf-8') as manifest:
        for line in manifest:
            entry = line.strip() and not line.startswith('#')
            parts[owner[line.split('\t', 1)[0]] if entry else packs[0]['name']].append(line)
    return {name: ''.join(lines).encode('utf-8') for name, lines in parts.items()}


def pack_files(asset_dir, pack, smaller, manifest_part):
    """The pack's bytes, where each of its files lies in them, and where its
    part of the manifest does ([from, to]; None for none) when the pack
    does not carry it as the manifest file itself."""
    data = bytearray()
    files = []
    for name in pack['files']:
        content = manifest_part if name == MANIFEST else smaller.get(name) or read(os.path.join(asset_dir, name))
        files.append([name, len(data), len(data) + len(content)])
        data += content
    if MANIFEST in pack['files'] or not manifest_part:
        return bytes(data), files, None
    return bytes(data) + manifest_part, files, [len(data), len(data) + len(manifest_part)]


def add_tab_icon(site, icon_dir):
    """The tab's icon where every browser asks for it first, /favicon.ico: a
    PNG of 32 pixels, which browsers read under that name as well as an ICO
    file's pictures. Named so, it must be asked for again like index.html."""
    site.add('favicon.ico', read(os.path.join(icon_dir, 'icon-32.png')))


def fill(template, values):
    for key, value in values.items():
        template = template.replace(f'@{key}@', value)
    unfilled = re.search(r'@[A-Z0-9_]+@', template)
    if unfilled:
        fail(f'the placeholder {unfilled.group()} has no value')
    return template


def sha256_base64(data):
    return base64.b64encode(hashlib.sha256(data).digest()).decode()


def program_entry(site, program_dir):
    """The program's files, checked by the page as it checks the packs."""
    script = read(os.path.join(program_dir, 'pedimora.js'))
    wasm = read(os.path.join(program_dir, 'pedimora.wasm'))
    return {
        'script': site.add_hashed('pedimora.js', script), 'scriptBytes': len(script),
        'scriptSha256': sha256_base64(script),
        'wasm': site.add_hashed('pedimora.wasm', wasm), 'wasmBytes': len(wasm), 'wasmSha256': sha256_base64(wasm),
    }


def inline_table(table):
    """The table as the page holds it inline, so that the first pack's fetch
    need not wait for another file. A script of type application/json is
    data, never run, but the page's parser still reads "<!--", "<script" and
    "</script" inside it: a "<" written as its JSON escape leaves none."""
    return json.dumps(table, separators=(',', ':')).replace('<', '\\u003c')


def assemble(args):
    try:
        languages = word_table.read_table(os.path.join(os.path.dirname(args.packs), 'words', 'words.txt'))
    except word_table.TableError as error:
        fail(str(error))
    packs = for_each_language(read_packs(args.packs), languages)
    names_built = manifest_names(args.assets)
    check_packs(packs, names_built)
    smaller = smaller_pictures(args.assets, names_built, args.cwebp, args.webp_cache)
    parts = manifest_parts(args.assets, packs)
    site = Site()

    # The packs every player fetches, and each language's own beside it.
    table = {'packs': [], 'languages': page_languages(languages)}
    for pack in packs:
        data, files, manifest_part = pack_files(args.assets, pack, smaller, parts[pack['name']])
        url = site.add_hashed(f'packs/{pack["name"]}.pack', data)
        entry = {
            'name': pack['name'], 'screen': pack['screen'], 'url': url, 'bytes': len(data),
            'sha256': sha256_base64(data), 'files': files,
        }
        if manifest_part:
            entry['manifest'] = manifest_part
        if 'language' in pack:
            next(language for language in table['languages'] if language['code'] == pack['language'])['pack'] = entry
        else:
            table['packs'].append(entry)
    table['program'] = program_entry(site, args.program)

    names = {
        'PAGE_STYLE': site.add_hashed('page.css', read(os.path.join(args.page, 'page.css'))),
        'PROGRAM_SCRIPT': table['program']['script'],
        'PROGRAM_WASM': table['program']['wasm'],
        'FIRST_PACK': table['packs'][0]['url'],
    }
    for placeholder, script in (('PAGE', 'page.js'), ('PACKS', 'packs.js')):
        data = read(os.path.join(args.page, script))
        names[f'{placeholder}_SCRIPT'] = site.add_hashed(script, data)
        names[f'{placeholder}_INTEGRITY'] = f'sha256-{sha256_base64(data)}'
    add_tab_icon(site, args.icons)
    for size in (180, 192, 512):
        names[f'ICON_{size}'] = site.add_hashed(f'icons/icon-{size}.png',
                                                read(os.path.join(args.icons, f'icon-{size}.png')))
    names['SITE_TABLE'] = inline_table(table)
    for page_file in ('index.html', 'manifest.webmanifest'):
        text = read(os.path.join(args.page, page_file)).decode('utf-8')
        site.add(page_file, fill(text, names).encode('utf-8'))

    listing = sorted(site.files)
    digest = hashlib.sha256()
    for name in listing:
        digest.update(name.encode() + b'\0' + hashlib.sha256(site.files[name]).digest())
    # The worker keeps the player's language's pack only, as the page fetches.
    own_packs = {language['code']: language['pack']['url'] for language in table['languages'] if 'pack' in language}
    worker = read(os.path.join(args.page, 'service-worker.js.in')).decode('utf-8')
    site.add(WORKER, fill(worker, {
        'SITE_FILES': ',\n'.join(f"  '{quote(name)}'" for name in listing if name not in own_packs.values()),
        'LANGUAGE_PACKS': json.dumps({code: quote(url) for code, url in own_packs.items()}),
        'SITE_VERSION': digest.hexdigest()[:16],
    }).encode('utf-8'))
    site.write(args.out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    for option in ('assets', 'packs', 'program', 'page', 'icons', 'out'):
        parser.add_argument(f'--{option}', required=True)
    parser.add_argument('--cwebp')
    parser.add_argument('--webp-cache')
    assemble(parser.parse_args())


if __name__ == '__main__':
    main()
