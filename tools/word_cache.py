"""word_cache.py - what drawing the words keeps between builds, by the hash of what made it.

Measuring a text's ink takes a drawing, and a word picture written again is
drawn, quantised and trimmed again. So the measured boxes, and a hash of
what each written picture was made from, are kept in one file in the build
folder: a build that changes no word measures nothing and rewrites no
picture (the build's steps after it see the picture unchanged), and a font
or tool that changed, though no word did, measures and draws again.

What decides a text's ink: the text as drawn (its words, font family, size,
paint, direction and language, as its SVG element says them), the file of
its font, and the tools: rsvg-convert with every library it loads (Pango,
HarfBuzz, cairo, FreeType shape and draw the text) and the drawing code
itself. A file's identity is its path, size and time of change, which a
package's upgrade changes; reading whole fonts (up to 20 MB for CJK) on
every build would cost more than the drawing it saves.
"""
import hashlib
import json
import os
import re
import subprocess


def file_identity(path):
    status = os.stat(path)
    return f'{os.path.realpath(path)} {status.st_size} {status.st_mtime_ns}'


def tools_identity(rsvg_convert, drawing_code):
    """The identity of rsvg-convert, each library it loads and the drawing code."""
    # ldd says nothing of a program that is not linked dynamically (a
    # wrapper script, say): then the program's own file is all there is.
    libraries = subprocess.run(['ldd', rsvg_convert], capture_output=True, text=True).stdout
    files = [rsvg_convert] + sorted(re.findall(r'=> (/\S+)', libraries)) + drawing_code
    return [file_identity(path) for path in files]


def digest(*parts):
    return hashlib.sha256(json.dumps(parts, ensure_ascii=False).encode('utf-8')).hexdigest()


class WordCache:
    """The measured boxes by their hash, and the hash of each written picture by its path.

    Only what this build used is saved again, so the file holds no more than
    the table's texts."""

    def __init__(self, path, tools):
        self.path, self.tools = path, digest(tools)
        try:
            with open(path, encoding='utf-8') as kept:
                stored = json.load(kept)
            self.boxes, self.pictures = dict(stored['boxes']), dict(stored['pictures'])
        except (OSError, ValueError, KeyError, TypeError):
            # None yet (a new build folder) or unreadable: everything is made again.
            self.boxes, self.pictures = {}, {}
        self.used_boxes, self.used_pictures = {}, {}

    def text_key(self, element, font_file):
        return digest(self.tools, font_file, element)

    def box(self, key):
        box = self.boxes.get(key)
        if box is not None:
            self.used_boxes[key] = box
        return box

    def keep_box(self, key, box):
        self.boxes[key] = self.used_boxes[key] = list(box)

    def changed(self, path, recipe, font_file):
        """Whether the picture at path must be drawn: it is not there, or was drawn from another recipe
        (its SVG), font or tools."""
        made_from = digest(self.tools, font_file, recipe)
        self.used_pictures[path] = made_from
        return self.pictures.get(path) != made_from or not os.path.exists(path)

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        written = self.path + '.new'
        with open(written, 'w', encoding='utf-8') as out:
            json.dump({'boxes': self.used_boxes, 'pictures': self.used_pictures}, out, ensure_ascii=False, indent=0)
        os.replace(written, self.path)
