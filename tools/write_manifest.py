#!/usr/bin/python3
"""Writes the asset manifest: every file the asset build made, to check.

Usage: write_manifest.py --output FILE --records DIR ASSET_DIR NAME...
  One line per NAME, a file in ASSET_DIR: its name, its length in bytes and
  its CRC-32 (zlib's, eight hex digits), tab-separated; a picture that
  tools/trim_picture.cpp trimmed (it left DIR/NAME.trim) adds the whole
  picture's width and height, the trimmed rectangle's x, y, width and
  height, and its visible and its opaque parts. The game reads it with engine/asset_manifest.h, whose header
  describes the format. Lines come in the order of the names, so the same
  files always give the same manifest.

Dependencies: Python 3 standard library.
"""

import argparse
import pathlib
import sys
import zlib

HEADER = (
    "# Every file the asset build made, checked by the game when it loads them.\n"
    "# name\tbytes\tcrc32\t[width\theight\ttrim-x\ttrim-y\ttrim-width\ttrim-height\tvisible\topaque]\n"
)


def crc32_of(path):
    crc = 0
    with open(path, "rb") as data:
        while chunk := data.read(1 << 16):
            crc = zlib.crc32(chunk, crc)
    return crc


def manifest_line(asset_dir, records, name):
    if any(c in name for c in "\t\n\r") or name.startswith("#"):
        sys.exit(f"write_manifest.py: {name!r} cannot be a name in the manifest")
    path = asset_dir / name
    fields = [name, str(path.stat().st_size), f"{crc32_of(path):08x}"]
    record = records / (name + ".trim")
    if record.exists():
        lines = record.read_text().splitlines()
        numbers = lines[0].split() if lines else []
        if len(lines) != 3 or len(numbers) != 6 or not all(n.isdigit() for n in numbers):
            sys.exit(f"write_manifest.py: {record} is not six numbers and two lines of parts")
        fields += numbers + lines[1:]
    return "\t".join(fields) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--records", type=pathlib.Path, required=True)
    parser.add_argument("asset_dir", type=pathlib.Path)
    parser.add_argument("names", nargs="+")
    args = parser.parse_args()

    text = HEADER + "".join(manifest_line(args.asset_dir, args.records, name) for name in args.names)
    # Written whole and then renamed, so the game never sees half of one.
    partial = args.output.with_name(args.output.name + ".partial")
    partial.write_text(text)
    partial.replace(args.output)


if __name__ == "__main__":
    main()
