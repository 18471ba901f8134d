#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the paint studio's brush stamps: 64x64 RGBA PNGs, a white shape on a transparent
background (the painter tints it with the brush colour). Written with zlib and struct
only, so it runs on a bare python3. Writes content/Brushes/<name>.png.

    python3 content/tools/make_brushes.py
"""
import math
import os
import struct
import zlib

SIZE = 64
C = (SIZE - 1) / 2


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(inside):
    rows = []
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            row += bytes((255, 255, 255, 255)) if inside(x - C, C - y) else bytes((0, 0, 0, 0))
        rows.append(row)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def star(x, y):
    r, a = math.hypot(x, y), math.atan2(y, x)
    edge = 14 + 14 * (0.5 + 0.5 * math.cos(5 * (a - math.pi / 2)))
    return r <= edge


SHAPES = {
    "dot": lambda x, y: x * x + y * y <= 24 * 24,
    "ring": lambda x, y: 18 * 18 <= x * x + y * y <= 28 * 28,
    "square": lambda x, y: abs(x) <= 22 and abs(y) <= 22,
    "star": star,
    "triangle": lambda x, y: y >= -22 and abs(x) <= (26 - y) * 0.6 and y <= 26,
    "diamond": lambda x, y: abs(x) + abs(y) <= 28,
    "stripe": lambda x, y: abs(y) <= 6,
    "double_stripe": lambda x, y: 4 <= abs(y) <= 12,
    "chevron": lambda x, y: abs(y - abs(x) * 0.8 + 8) <= 6,
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Brushes")
    os.makedirs(out, exist_ok=True)
    for name, inside in SHAPES.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(inside))


if __name__ == "__main__":
    main()
