#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the catalogue's car icons: 64x64 RGBA PNGs, a side view of a car in the car's
colour on a transparent background. Written with zlib and struct only, so it runs on a
bare python3. Run from anywhere; writes content/Icons/car_NN.png.

    python3 content/tools/make_car_icons.py
"""
import os
import struct
import zlib

SIZE = 64
# Car id -> (body colour, roof height in pixels, body length in pixels)
CARS = {
    "car_01": ((220, 60, 50), 14, 44),    # hatchback, red
    "car_02": ((240, 240, 235), 22, 52),  # van, white
    "car_03": ((40, 110, 220), 10, 50),   # coupe, blue
    "car_04": ((70, 140, 70), 12, 56),    # pickup, green
    "car_05": ((30, 30, 40), 13, 52),     # patrol sedan, black
    "car_06": ((240, 190, 40), 8, 46),    # roadster, yellow
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def draw(colour, roof, length):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    left = (SIZE - length) // 2
    right = left + length
    sill, belt = 46, 34  # rows, top of image is row 0

    def fill(x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(SIZE, y1)):
            for x in range(max(0, x0), min(SIZE, x1)):
                pixels[y][x] = rgba

    body = colour + (255,)
    fill(left, belt, right, sill, body)                                  # lower body
    cabin_left, cabin_right = left + length // 5, right - length // 4
    fill(cabin_left, belt - roof, cabin_right, belt, body)               # cabin
    glass = (150, 200, 230, 255)
    fill(cabin_left + 2, belt - roof + 2, cabin_right - 2, belt - 1, glass)
    tyre, hub = (25, 25, 25, 255), (170, 170, 170, 255)
    for cx in (left + length // 5, right - length // 5):                 # wheels
        for y in range(sill - 6, sill + 7):
            for x in range(cx - 6, cx + 7):
                d = (x - cx) ** 2 + (y - sill) ** 2
                if d <= 36 and 0 <= x < SIZE and 0 <= y < SIZE:
                    pixels[y][x] = hub if d <= 6 else tyre
    return pixels


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Icons")
    os.makedirs(out, exist_ok=True)
    for car, (colour, roof, length) in CARS.items():
        with open(os.path.join(out, car + ".png"), "wb") as f:
            f.write(png(draw(colour, roof, length)))


if __name__ == "__main__":
    main()
