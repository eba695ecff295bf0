#!/usr/bin/env python3
"""assemble_site.py - the parts of the browser site that are made from the rest.

  assemble_site.py assets ASSET_DIR OUT_DIR
      The game's assets as one download: OUT_DIR/assets.data holds every
      file of ASSET_DIR one after the other in name order, and
      OUT_DIR/assets.json says where each lies in it,
      {"files": [{"name": "click.mp3", "start": 0, "end": 1234}, ...]}.
      The page (page.js) fetches both and puts the files in the program's
      file system before the game starts.
  assemble_site.py worker SITE_DIR TEMPLATE
      SITE_DIR/service-worker.js from TEMPLATE, @PEDIMORA_SITE_FILES@ made
      the list of every other file of the site (relative addresses, in name
      order) and @PEDIMORA_SITE_VERSION@ a hash of their names and contents,
      so that any change to the site is a new version.

The same input always gives the same bytes, and a file that would not
change is not written, so a build that changed nothing leaves the site (and
the players' caches) as they were.
"""
import hashlib
import json
import os
import sys
from urllib.parse import quote

WORKER = 'service-worker.js'


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as existing:
            if existing.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + '.tmp', 'wb') as out:
        out.write(data)
    os.replace(path + '.tmp', path)


def pack_assets(asset_dir, out_dir):
    names = sorted(name for name in os.listdir(asset_dir) if os.path.isfile(os.path.join(asset_dir, name)))
    if not names:
        sys.exit(f'assemble_site: no assets in {asset_dir} (build the assets target first)')
    data = bytearray()
    files = []
    for name in names:
        with open(os.path.join(asset_dir, name), 'rb') as asset:
            content = asset.read()
        files.append({'name': name, 'start': len(data), 'end': len(data) + len(content)})
        data += content
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, 'assets.data'), bytes(data))
    write_if_changed(os.path.join(out_dir, 'assets.json'), (json.dumps({'files': files}, indent=0) + '\n').encode())


def make_worker(site, template):
    files = []
    for folder, _, names in os.walk(site):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, '/')
            if relative != WORKER and not relative.endswith('.tmp'):
                files.append(relative)
    files.sort()
    digest = hashlib.sha256()
    for relative in files:
        digest.update(relative.encode() + b'\0')
        with open(os.path.join(site, relative), 'rb') as content:
            digest.update(hashlib.sha256(content.read()).digest())
    with open(template, encoding='utf-8') as source:
        text = source.read()
    listing = ',\n'.join(f"  '{quote(relative)}'" for relative in files)
    text = text.replace('@PEDIMORA_SITE_FILES@', listing)
    text = text.replace('@PEDIMORA_SITE_VERSION@', digest.hexdigest()[:16])
    write_if_changed(os.path.join(site, WORKER), text.encode())


def main():
    commands = {'assets': pack_assets, 'worker': make_worker}
    if len(sys.argv) != 4 or sys.argv[1] not in commands:
        sys.exit(__doc__.strip())
    commands[sys.argv[1]](*sys.argv[2:])


if __name__ == '__main__':
    main()
