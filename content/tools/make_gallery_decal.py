#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Paints the decals of the gallery's car and writes them into docs/gallery.json as the car's
stored tuning state (body colour, plate, wheel colour, glass tone, decals). The decal
texture follows the body mesh's atlas: 3 x 2 cells, bottom row first, of the back (-z),
front (+z), right (+x), left (-x), top (+y) and bottom (-y) sides. It draws a racing stripe
along both flanks and over the top, and a white disc with a star on the doors and the boot.
Written with zlib and struct only, so it runs on a bare python3.

    python3 content/tools/make_gallery_decal.py
"""
import base64
import json
import math
import os
import struct
import zlib

SIZE = 256
TUNING_KEY = "-1246706675"          # the first car's stored tuning state
STATE = "3|GALLERY|0|0.3|[True-{}]"  # colour 3, plate, wheel colour 0, glass tone, decals
STRIPE = (250, 200, 30, 255)
DISC = (245, 245, 240, 255)
STAR = (200, 30, 40, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    # PNG rows run top first; the engine's textures bottom first.
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in reversed(rows))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def in_star(x, y, r):
    angle = math.atan2(y, x) - math.pi / 2
    d = math.hypot(x, y)
    k = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = r * (0.45 + 0.55 * abs(2 * k - 1))
    return d <= edge


def paint():
    rows = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    cw, ch = SIZE / 3, SIZE / 2

    def cell(index):
        return (index % 3) * cw, (index // 3) * ch

    for y in range(SIZE):
        for x in range(SIZE):
            col, row = int(x // cw), int(y // ch)
            index = row * 3 + col
            s, t = (x - col * cw) / cw, (y - row * ch) / ch  # 0..1 across the side
            px = None
            if index in (2, 3) and 0.3 < t < 0.42:
                px = STRIPE
            if index == 4 and (0.38 < s < 0.46 or 0.54 < s < 0.62):
                px = STRIPE
            if index in (0, 2, 3):
                cx, cy = (0.5, 0.62) if index == 0 else (0.5, 0.36)
                dx, dy = (s - cx) * 1.0, (t - cy) * (ch / cw)
                if math.hypot(dx, dy) < 0.16:
                    px = STAR if in_star(dx, dy, 0.13) else DISC
            if px:
                rows[y][x] = px
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    gallery = os.path.join(here, "..", "..", "docs", "gallery.json")
    text = base64.b64encode(png(paint())).decode("ascii")
    with open(gallery) as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if '"set_pref"' in line and TUNING_KEY in line:
            step = json.loads(line.strip().rstrip(","))
            step["set_pref"]["string"] = STATE.format(text)
            lines[i] = line[: len(line) - len(line.lstrip())] + json.dumps(step) + ("," if line.rstrip().endswith(",") else "")
    with open(gallery, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
