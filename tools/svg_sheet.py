"""svg_sheet.py - many small SVG drawings drawn at once, then cut apart.

A start of rsvg-convert, and of ffmpeg to read its picture back, costs
more than drawing a word does: so the words' texts, and then their
pictures, are drawn as the cells of one sheet. Each cell is an <svg> of its
own at whole pixels, which clips what it holds: a drawing comes out of its
cell with the same pixels as rsvg-convert draws from it alone (every word
picture was compared so, byte for byte).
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


def write_png(path, pixels):
    """An RGBA picture (height x width x 4 bytes) as a PNG file."""
    height, width, _ = pixels.shape
    rows = b''.join(b'\0' + row.tobytes() for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
