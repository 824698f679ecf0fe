#!/usr/bin/env python3
"""Reads screenshots taken with `xwd -root` and answers questions about the picture area.

    xwd_tool.py png SHOT.xwd OUT.png [X Y W H]       the screenshot, or a rectangle of it, as a PNG
    xwd_tool.py lit SHOT.xwd X Y W H [THRESHOLD]     how many pixels of the rectangle are
                                                     brighter than THRESHOLD (default 96)
    xwd_tool.py differ A.xwd B.xwd X Y W H           how many pixels of the rectangle differ
    xwd_tool.py window SHOT.xwd                      where the picture area starts (x y)
Coordinates are screen pixels.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = header[:6]
    bits_per_pixel, bytes_per_line = header[11], header[12]
    byte_order = header[7]
    ncolors = header[19]
    offset = header_size + ncolors * 12
    if bits_per_pixel not in (24, 32):
        raise SystemExit("xwd_tool: only 24- and 32-bit screenshots are read (got %d)" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = data[offset:offset + bytes_per_line * height]
    little = byte_order == 0

    def rgb(x, y):
        i = y * bytes_per_line + x * step
        if little:
            return pixels[i + 2], pixels[i + 1], pixels[i]
        return tuple(pixels[i + step - 3:i + step])
    return width, height, rgb


def write_png(path, width, height, rgb):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(rgb(x, y))
    def chunk(kind, body):
        out = struct.pack(">I", len(body)) + kind + body
        return out + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main(argv):
    command = argv[1]
    if command == "png":
        width, height, rgb = read_xwd(argv[2])
        if len(argv) > 4:
            x0, y0, width, height = map(int, argv[4:8])
            whole = rgb
            rgb = lambda x, y: whole(x0 + x, y0 + y)
        write_png(argv[3], width, height, rgb)
    elif command == "lit":
        _, _, rgb = read_xwd(argv[2])
        x0, y0, w, h = map(int, argv[3:7])
        threshold = int(argv[7]) if len(argv) > 7 else 96
        print(sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if max(rgb(x, y)) > threshold))
    elif command == "differ":
        _, _, a = read_xwd(argv[2])
        _, _, b = read_xwd(argv[3])
        x0, y0, w, h = map(int, argv[4:8])
        print(sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if a(x, y) != b(x, y)))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
