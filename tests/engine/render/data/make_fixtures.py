#!/usr/bin/env python3
"""Writes the PNG fixtures of the render tests with an encoder of its own (zlib + struct),
so that decoding is checked against files libpng did not write.

For every image X.png it also writes X.rgba: the expected decoded pixels as raw 8-bit
RGBA, top row first (the file's own row order), 4 * width * height bytes.

Run from anywhere: python3 make_fixtures.py  (writes next to this script).
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, bit_depth):
    """Samples of one row (already flattened per channel) to bytes."""
    if bit_depth == 8:
        return bytes(samples)
    if bit_depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    per_byte = 8 // bit_depth
    out = bytearray()
    for i in range(0, len(samples), per_byte):
        group = samples[i:i + per_byte]
        byte = 0
        for j in range(per_byte):
            value = group[j] if j < len(group) else 0
            byte |= value << (8 - bit_depth * (j + 1))
        out.append(byte)
    return bytes(out)


def scanlines(pixels, width, height, bit_depth, interlaced):
    """pixels[y][x] is a tuple of samples; returns the unfiltered (filter 0) image data."""
    data = bytearray()
    if not interlaced:
        passes = [(0, 0, 1, 1)]
    else:
        passes = ADAM7
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, width, dx))
        ys = list(range(y0, height, dy))
        if not xs or not ys:
            continue
        for y in ys:
            samples = [s for x in xs for s in pixels[y][x]]
            data.append(0)
            data += pack_row(samples, bit_depth)
    return bytes(data)


def write_png(name, width, height, bit_depth, color_type, pixels, expected, interlaced=False, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 1 if interlaced else 0)
    idat = zlib.compress(scanlines(pixels, width, height, bit_depth, interlaced), 9)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", idat) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)
    if expected is not None:
        raw = bytes(c for y in range(height) for x in range(width) for c in expected[y][x])
        assert len(raw) == 4 * width * height
        with open(os.path.join(HERE, name + ".rgba"), "wb") as f:
            f.write(raw)


def grid(width, height, fn):
    return [[fn(x, y) for x in range(width)] for y in range(height)]


def palette_trns():
    # 4-bit palette indexes (two per byte, odd width leaves a padded nibble) with
    # transparency for the first three entries only.
    w, h = 13, 7
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (10, 20, 30), (200, 100, 50)]
    alphas = [0, 128, 255]
    index = lambda x, y: (x + 2 * y) % len(palette)
    alpha = lambda i: alphas[i] if i < len(alphas) else 255
    extra = chunk(b"PLTE", bytes(c for rgb in palette for c in rgb)) + chunk(b"tRNS", bytes(alphas))
    pixels = grid(w, h, lambda x, y: (index(x, y),))
    expected = grid(w, h, lambda x, y: palette[index(x, y)] + (alpha(index(x, y)),))
    write_png("palette_trns", w, h, 4, PALETTE, pixels, expected, extra=extra)


def grey8():
    w, h = 11, 5
    v = lambda x, y: (x * 23 + y * 41) & 255
    write_png("grey8", w, h, 8, GREY, grid(w, h, lambda x, y: (v(x, y),)),
              grid(w, h, lambda x, y: (v(x, y),) * 3 + (255,)))


def grey_alpha8():
    w, h = 5, 4
    v = lambda x, y: (x * 50 + y * 7) & 255
    a = lambda x, y: (255 - x * 40 - y * 9) & 255
    write_png("grey_alpha8", w, h, 8, GREY_ALPHA, grid(w, h, lambda x, y: (v(x, y), a(x, y))),
              grid(w, h, lambda x, y: (v(x, y),) * 3 + (a(x, y),)))


def rgba16():
    # Every 16-bit sample is b * 257 (high byte == low byte), so its 8-bit value is b
    # whether a decoder scales or drops the low byte.
    w, h = 9, 6
    c = lambda x, y: ((x * 29) & 255, (y * 43) & 255, (x * y * 7) & 255, (255 - x * 13 - y) & 255)
    write_png("rgba16", w, h, 16, RGBA, grid(w, h, lambda x, y: tuple(b * 257 for b in c(x, y))),
              grid(w, h, c))


def interlaced():
    # Adam7 with a size that leaves partial blocks in every pass.
    w, h = 13, 11
    c = lambda x, y: ((x * 19) & 255, (y * 23) & 255, (x * 5 + y * 11) & 255)
    write_png("interlaced", w, h, 8, RGB, grid(w, h, c), grid(w, h, lambda x, y: c(x, y) + (255,)),
              interlaced=True)


def oversize():
    # A valid header claiming 100000 x 100000 RGBA (40 GB of pixels) over a tiny stream:
    # a decoder must refuse it from the header, before allocating.
    ihdr = struct.pack(">IIBBBBB", 100000, 100000, 8, RGBA, 0, 0, 0)
    idat = zlib.compress(b"\x00" * 64)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, "oversize.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    palette_trns()
    grey8()
    grey_alpha8()
    rgba16()
    interlaced()
    oversize()
