#!/usr/bin/env python3
"""Draws the two trial backgrounds as BMP files.

meadow.bmp: 400 x 300, 24 bits per pixel, a grassy meadow under a pale sky.
sky.bmp:    640 x 480, 8 bits per pixel with a palette of 65 colours, a blue
            sky with white clouds.

usage: make_pictures.py OUTPUT_DIR
"""
import math
import os
import random
import struct
import sys


def bmp(width, height, bits, rows, palette=None):
    """rows: bottom-up list of byte strings (already in BMP pixel order)."""
    stride = (width * bits // 8 + 3) & ~3
    pixels = b"".join(r + b"\0" * (stride - len(r)) for r in rows)
    colours = len(palette) if palette else 0
    header_size = 14 + 40 + 4 * colours
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 3780, 3780, colours, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in (palette or []))
    head = b"BM" + struct.pack("<IHHI", header_size + len(pixels), 0, 0, header_size)
    return head + info + pal + pixels


def meadow():
    w, h = 400, 300
    rnd = random.Random(3)
    horizon = 110
    blades = [(rnd.randrange(w), rnd.randrange(horizon, h), rnd.randrange(4, 14)) for _ in range(2500)]
    img = [[(0, 0, 0)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if y < horizon:
                # A deep blue sky, so that the instruction's aqua reads well.
                t = y / horizon
                img[y][x] = (int(20 + 100 * t), int(60 + 120 * t), int(150 + 85 * t))
            else:
                t = (y - horizon) / (h - horizon)
                hill = 8 * math.sin(x / 37.0) + 5 * math.sin(x / 13.0)
                g = int(150 - 60 * t + hill)
                img[y][x] = (int(60 + 30 * t), g, int(30 + 10 * t))
    for bx, by, length in blades:
        for k in range(length):
            y = by - k
            x = bx + (k * (bx % 3 - 1)) // 4
            if horizon <= y < h and 0 <= x < w:
                r, g, b = img[y][x]
                img[y][x] = (max(0, r - 25), min(255, g + 35), b)
    for cx, cy in [(60, 200), (180, 240), (320, 190), (260, 270), (110, 260)]:
        for dy in range(-3, 4):
            for dx in range(-3, 4):
                if dx * dx + dy * dy <= 9:
                    img[cy + dy][cx + dx] = (250, 240, 90) if (cx + cy) % 2 else (250, 250, 250)
    rows = [bytes(c for (r, g, b) in img[y] for c in (b, g, r)) for y in reversed(range(h))]
    return bmp(w, h, 24, rows)


def sky():
    w, h = 640, 480
    # 64 shades from deep to pale blue, and white for the clouds.
    palette = [(int(40 + 120 * i / 63), int(90 + 120 * i / 63), int(200 + 55 * i / 63)) for i in range(64)]
    palette.append((255, 255, 255))
    rnd = random.Random(5)
    clouds = [(rnd.randrange(w), rnd.randrange(h * 2 // 3), rnd.randrange(40, 90)) for _ in range(7)]
    rows = []
    for y in reversed(range(h)):
        row = bytearray()
        for x in range(w):
            shade = min(63, int(63 * y / h))
            index = shade
            for cx, cy, r in clouds:
                dx, dy = (x - cx) / 1.8, y - cy
                wobble = 8 * math.sin(x / 11.0 + cy)
                if dx * dx + dy * dy < (r + wobble) ** 2:
                    index = 64
            row.append(index)
        rows.append(bytes(row))
    return bmp(w, h, 8, rows, palette)


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "meadow.bmp"), "wb") as f:
        f.write(meadow())
    with open(os.path.join(out_dir, "sky.bmp"), "wb") as f:
        f.write(sky())


if __name__ == "__main__":
    main()
