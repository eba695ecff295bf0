"""svg_sheet.py - many small SVG drawings drawn at once, cut apart and put together.

A start of rsvg-convert, and of ffmpeg to read its picture back, costs
more than drawing a word does: so the words' texts are drawn as the cells
of one sheet, and the pictures put together from the cells. Each cell is an
<svg> of its own at whole pixels, which clips what it holds, and a drawing
moved by whole pixels has the same pixels: a picture put together from its
texts' cells has the pixels rsvg-convert draws from its SVG alone (every
word picture was compared so, byte for byte, and tests/assets compares a
few on every run).
"""
import os
import struct
import subprocess
import zlib

SHEET_WIDTH = 2048


def svg(width, height, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  {body}\n</svg>\n')


def draw(cells, rsvg_convert, ffmpeg, work):
    """For each (width, height, body) of cells: its RGBA pixels as rsvg-convert draws them, not premultiplied."""
    import numpy  # only the drawing needs it
    places, x, y, row_height = [], 0, 0, 0
    for width, height, _ in cells:
        if x and x + width > SHEET_WIDTH:
            x, y, row_height = 0, y + row_height, 0
        places.append((x, y))
        x, row_height = x + width, max(row_height, height)
    sheet_width = max(x + width for (x, _), (width, _, _) in zip(places, cells))
    sheet_height = y + row_height
    body = '\n  '.join(f'<svg x="{x}" y="{y}" width="{width}" height="{height}">{cell}</svg>'
                       for (x, y), (width, height, cell) in zip(places, cells))
    sheet = os.path.join(work, 'sheet.svg')
    picture = os.path.join(work, 'sheet.png')
    with open(sheet, 'w', encoding='utf-8') as out:
        out.write(svg(sheet_width, sheet_height, body))
    subprocess.run([rsvg_convert, '--format=png', f'--output={picture}', sheet], check=True)
    raw = subprocess.run([ffmpeg, '-v', 'error', '-i', picture, '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'],
                         check=True, capture_output=True).stdout
    pixels = numpy.frombuffer(raw, numpy.uint8).reshape(sheet_height, sheet_width, 4)
    return [pixels[y:y + height, x:x + width] for (x, y), (width, height, _) in zip(places, cells)]


def empty(width, height):
    import numpy
    return numpy.zeros((height, width, 4), numpy.uint8)


def put(pixels, cell, x, y):
    """Puts the inked pixels of cell into pixels with its top left corner at (x, y), as far as they reach.

    The texts of a picture lie apart, so no pixel is put over another."""
    import numpy
    height, width, _ = pixels.shape
    top, left = max(y, 0), max(x, 0)
    bottom, right = min(y + cell.shape[0], height), min(x + cell.shape[1], width)
    if top < bottom and left < right:
        part = cell[top - y:bottom - y, left - x:right - x]
        into = pixels[top:bottom, left:right]
        into[...] = numpy.where(part[:, :, 3:] > 0, part, into)


def write_png(path, pixels):
    """An RGBA picture (height x width x 4 bytes) as a PNG file, compressed fast: only the build reads it."""
    height, width, _ = pixels.shape
    rows = b''.join(b'\0' + row.tobytes() for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))
