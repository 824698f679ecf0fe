#!/usr/bin/env python3
"""Draws the program's icon, a lighthouse on a cape at night sending its beam over the
sea, as PNG files OUT/SIZE/orvante.png for each size given. Standard library only; the
same run writes the same bytes."""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per pixel and axis, for smooth edges


def inside_rounded_square(x, y, radius):
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_polygon(x, y, points):
    hit = False
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# The scene in unit coordinates, y downwards.
TOWER = [(0.30, 0.78), (0.34, 0.40), (0.44, 0.40), (0.48, 0.78)]
CAPE = [(0.06, 1.0), (0.06, 0.80), (0.22, 0.74), (0.56, 0.76), (0.74, 0.86), (0.94, 1.0)]
BEAM = [(0.39, 0.33), (0.96, 0.14), (0.96, 0.44)]
LAMP_CENTRE, LAMP_RADIUS = (0.39, 0.33), 0.06


def colour_at(x, y):
    """The colour and coverage (0 or 1) of one sample."""
    if not inside_rounded_square(x, y, 0.18):
        return (0, 0, 0), 0
    colour = mix((18, 24, 64), (40, 58, 120), y)  # the night sky
    if y > 0.72:
        wave = 0.5 + 0.5 * math.sin(x * 40 + y * 90)
        colour = mix((20, 40, 86), (34, 64, 118), wave * 0.6)  # the sea
    if inside_polygon(x, y, BEAM):
        colour = mix(colour, (255, 226, 140), 0.55 * (1 - (x - 0.39) / 0.7))
    if inside_polygon(x, y, CAPE):
        colour = (26, 30, 36)
    if inside_polygon(x, y, TOWER):
        band = int((y - 0.40) / 0.095) % 2
        colour = (236, 236, 228) if band == 0 else (196, 52, 48)
    if 0.32 <= x <= 0.46 and 0.375 <= y <= 0.40:
        colour = (60, 60, 70)  # the gallery
    if (x - LAMP_CENTRE[0]) ** 2 + (y - LAMP_CENTRE[1]) ** 2 <= LAMP_RADIUS ** 2:
        colour = (255, 240, 170)
    if 0.34 <= x <= 0.44 and 0.255 <= y <= 0.285:
        colour = (60, 60, 70)  # the roof
    for sx, sy in ((0.16, 0.16), (0.26, 0.10), (0.12, 0.34), (0.60, 0.62), (0.22, 0.52)):
        if (x - sx) ** 2 + (y - sy) ** 2 <= 0.012 ** 2:
            colour = (240, 240, 255)  # stars
    return colour, 1


def draw(size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            total, cover = [0.0, 0.0, 0.0], 0
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    colour, hit = colour_at((px + (i + 0.5) / SAMPLES) / size, (py + (j + 0.5) / SAMPLES) / size)
                    if hit:
                        cover += 1
                        for k in range(3):
                            total[k] += colour[k]
            alpha = cover / SAMPLES ** 2
            rgb = [round(t / cover) if cover else 0 for t in total]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: make_icon.py OUT SIZE...")
    for size in map(int, argv[2:]):
        write_png(os.path.join(argv[1], str(size), "orvante.png"), size, draw(size))


if __name__ == "__main__":
    main(sys.argv)
