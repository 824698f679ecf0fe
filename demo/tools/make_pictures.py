#!/usr/bin/env python3
"""Draws the demo's pictures into demo/pictures/ as PNG files.

    make_pictures.py [OUT_DIR]

Everything is drawn by this file with the standard library alone, and the same run
always writes the same bytes:

    ACAPE_DUSK.png   the cape with its lighthouse at sunset
    ACAPE_NIGHT.png  the same cape on a stormy night, rain and the lamp's beam
    BMINA.png        Mina, the lighthouse keeper's granddaughter (200x600)
    MMINA.png        her mask: 255 where she covers the scene, soft at the edges
    BGRAMPS.png      her grandfather, with cap, beard and walking stick (200x600)
    MGRAMPS.png      his mask
    sys_tw.png       the message window (800x288): a translucent rounded panel with a thin
                     border and a name tab, its mask in the lower half
    sys_tw1.png      the tint mask (800x144): white over the panel's body
    sys_clickw.png   the click-wait marker (128x60): eight 16x30 frames of a bobbing
                     arrow, each frame's mask 30 rows below it

A character picture and its mask share the name after the first letter, which the engine
replaces by 'M' to find the mask. The lower part of each background (the message window's
rows, 450 and below) stays dark so that the text drawn there reads well.
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 800, 600
CHARACTER_WIDTH = 200
HORIZON = 330


# --- PNG output --------------------------------------------------------------------------

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp=3):
    """Each row with the filter that leaves the smallest sum of bytes (the usual rule)."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = [
            (0, row),
            (1, bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(row)))),
            (2, bytes((row[i] - previous[i]) & 0xFF for i in range(len(row)))),
            (4, bytes((row[i] - paeth(row[i - bpp] if i >= bpp else 0, previous[i],
                                      previous[i - bpp] if i >= bpp else 0)) & 0xFF
                      for i in range(len(row)))),
        ]
        kind, data = min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a bytes object of width * 3 RGB bytes."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = zlib.compress(filter_rows(pixels), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))


# --- Colour helpers ----------------------------------------------------------------------

def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp_byte(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            self.pixels[y][x] = mix(self.pixels[y][x], colour, alpha)

    def rows(self):
        return [bytes(clamp_byte(c) for p in row for c in p) for row in self.pixels]


# --- Shapes ------------------------------------------------------------------------------

def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def polygon(points):
    return lambda x, y: inside_polygon(points, x, y)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def test(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= half_width * half_width
    return test


def coverage(shape, x, y):
    """How much of pixel (x, y) the shape covers, 0..1: 16 samples where the corners and
    the centre disagree, else all or nothing."""
    probes = [shape(x + 0.5, y + 0.5), shape(x + 0.05, y + 0.05), shape(x + 0.95, y + 0.05),
              shape(x + 0.05, y + 0.95), shape(x + 0.95, y + 0.95)]
    if all(probes):
        return 1.0
    if not any(probes):
        return 0.0
    hits = sum(shape(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
    return hits / 16.0


def paint(canvas, shape, colour, box, alpha=1.0):
    """Paints the shape within box (x0, y0, x1, y1); colour may be a function of (x, y)."""
    x0, y0, x1, y1 = box
    for y in range(max(0, y0), min(canvas.height, y1)):
        for x in range(max(0, x0), min(canvas.width, x1)):
            c = coverage(shape, x, y)
            if c > 0:
                canvas.blend(x, y, colour(x, y) if callable(colour) else colour, c * alpha)


# --- Backgrounds -------------------------------------------------------------------------

DUSK = {
    "sky_top": (38, 36, 92), "sky_horizon": (244, 150, 108), "sea_horizon": (92, 74, 112),
    "sea_bottom": (12, 18, 44), "land": (28, 24, 36), "tower": (214, 196, 188), "stripe": (170, 60, 62),
    "lamp": (255, 226, 150), "beam": (255, 230, 170), "beam_alpha": 0.18, "sun": True, "storm": False,
}
NIGHT = {
    "sky_top": (8, 10, 26), "sky_horizon": (30, 40, 70), "sea_horizon": (26, 34, 58),
    "sea_bottom": (4, 8, 20), "land": (10, 10, 16), "tower": (120, 124, 138), "stripe": (92, 40, 46),
    "lamp": (255, 236, 160), "beam": (255, 240, 190), "beam_alpha": 0.30, "sun": False, "storm": True,
}

CAPE = [(0, 262), (60, 250), (150, 246), (210, 262), (260, 300), (330, HORIZON + 12), (0, HORIZON + 12)]
TOWER = [(103, 250), (137, 250), (132, 118), (108, 118)]


def draw_sky_and_sea(canvas, look):
    for y in range(HEIGHT):
        if y < HORIZON:
            t = (y / HORIZON) ** 1.6
            row_colour = mix(look["sky_top"], look["sky_horizon"], t)
        else:
            row_colour = mix(look["sea_horizon"], look["sea_bottom"], ((y - HORIZON) / (HEIGHT - HORIZON)) ** 0.7)
        canvas.pixels[y] = [row_colour] * WIDTH


def draw_sun(canvas):
    paint(canvas, ellipse(560, HORIZON, 120, 60), (255, 190, 130), (430, 260, 690, HORIZON), 0.25)
    paint(canvas, ellipse(560, HORIZON, 38, 38), (255, 214, 140), (520, 290, 600, HORIZON))
    # The sun's path on the water: short bright dashes that thin out towards the shore.
    for y in range(HORIZON + 4, 440, 6):
        spread = 10 + (y - HORIZON) * 0.5
        wobble = int(8 * math.sin(y * 0.7))
        x0 = int(560 - spread + wobble)
        paint(canvas, polygon([(x0, y), (x0 + 2 * spread, y), (x0 + 2 * spread - 6, y + 2), (x0 + 6, y + 2)]),
              (255, 200, 140), (x0, y, int(x0 + 2 * spread) + 1, y + 3), 0.55 * (1 - (y - HORIZON) / 120))


def draw_clouds(canvas):
    for cx, cy, rx, ry in [(420, 70, 170, 34), (650, 120, 150, 28), (260, 150, 120, 22), (720, 40, 110, 20)]:
        paint(canvas, ellipse(cx, cy, rx, ry), (44, 48, 66), (cx - rx, cy - ry, cx + rx + 1, cy + ry + 1), 0.85)


def draw_stars(canvas):
    seed = 7
    for _ in range(60):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % WIDTH, (seed // WIDTH) % 150
        canvas.blend(x, y, (255, 250, 230), 0.35 + (seed % 5) / 10)


def draw_waves(canvas, colour, alpha):
    for y in range(HORIZON + 10, HEIGHT, 9):
        for x in range(WIDTH):
            if math.sin(x * 0.045 + y * 1.3) > 0.93:
                canvas.blend(x, y, colour, alpha)


def draw_rain(canvas):
    seed = 11
    for _ in range(260):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % (WIDTH + 100) - 50, (seed // 977) % HEIGHT
        length = 18 + seed % 14
        for i in range(length):
            canvas.blend(x + i // 3, y + i, (150, 160, 190), 0.22)


def draw_cape_and_lighthouse(canvas, look):
    paint(canvas, polygon(CAPE), look["land"], (0, 240, 340, HORIZON + 13))
    tower = look["tower"]
    stripe = look["stripe"]
    paint(canvas, polygon(TOWER), lambda x, y: stripe if (y - 118) // 22 % 2 else tower, (100, 116, 140, 252))
    paint(canvas, polygon([(104, 118), (136, 118), (136, 112), (104, 112)]), (40, 36, 44), (100, 110, 140, 120))
    paint(canvas, polygon([(109, 112), (131, 112), (131, 96), (109, 96)]), look["lamp"], (105, 94, 135, 114))
    paint(canvas, polygon([(104, 96), (136, 96), (120, 80)]), (40, 36, 44), (100, 78, 140, 98))
    # The beam: a wedge from the lamp towards the sea, brighter near its source.
    beam = polygon([(131, 101), (800, 40), (800, 190), (131, 107)])
    for y in range(36, 196):
        for x in range(131, WIDTH):
            c = coverage(beam, x, y)
            if c > 0:
                canvas.blend(x, y, look["beam"], c * look["beam_alpha"] * (1.2 - x / WIDTH))
    paint(canvas, ellipse(120, 104, 26, 20), look["lamp"], (94, 84, 147, 125), 0.25)


def background(look):
    canvas = Canvas(WIDTH, HEIGHT)
    draw_sky_and_sea(canvas, look)
    if look["sun"]:
        draw_stars(canvas)
        draw_sun(canvas)
        draw_waves(canvas, (150, 110, 130), 0.25)
    if look["storm"]:
        draw_clouds(canvas)
        draw_waves(canvas, (90, 100, 130), 0.35)
    draw_cape_and_lighthouse(canvas, look)
    if look["storm"]:
        draw_rain(canvas)
    return canvas


# --- Characters --------------------------------------------------------------------------

def character(parts):
    """parts: (shape, colour, box) in drawing order. Returns the picture and its mask;
    the picture is black wherever the mask is 0."""
    picture = Canvas(CHARACTER_WIDTH, HEIGHT)
    mask = Canvas(CHARACTER_WIDTH, HEIGHT)
    for shape, colour, box in parts:
        paint(picture, shape, colour, box)
        paint(mask, shape, (255, 255, 255), box)
    # A rim of warm light down the figure's right side, as from the lamp or the sunset.
    for y in range(HEIGHT):
        row, mask_row = picture.pixels[y], mask.pixels[y]
        for x in range(CHARACTER_WIDTH - 4):
            if mask_row[x][0] > 128 and mask_row[x + 4][0] < 64:
                row[x] = mix(row[x], (196, 130, 96), 0.45)
    # Bright pixels below the window line would sit behind the text: they are darkened
    # to at most 90 in every channel, keeping their hue.
    for y in range(450, HEIGHT):
        picture.pixels[y] = [tuple(c * 90 / max(p) for c in p) if max(p) > 90 else p for p in picture.pixels[y]]
    return picture, mask


SKIN = (150, 112, 100)


def mina():
    hair = (44, 30, 40)
    dress = (70, 52, 96)
    return character([
        (ellipse(100, 292, 34, 38), hair, (60, 250, 140, 335)),                    # hair
        (polygon([(128, 280), (150, 300), (146, 352), (130, 340)]), hair, (120, 276, 152, 356)),  # ponytail
        (ellipse(100, 304, 24, 28), SKIN, (70, 272, 130, 336)),                    # face
        (polygon([(68, 282), (132, 282), (128, 268), (72, 268)]), hair, (66, 266, 134, 286)),     # fringe
        (polygon([(92, 330), (108, 330), (110, 350), (90, 350)]), SKIN, (88, 328, 112, 352)),     # neck
        (polygon([(70, 350), (130, 350), (154, 530), (46, 530)]), dress, (44, 348, 156, 532)),    # dress
        (segment(72, 358, 54, 470, 9), dress, (38, 348, 86, 482)),                 # left arm
        (segment(128, 358, 146, 470, 9), dress, (114, 348, 160, 482)),             # right arm
        (ellipse(53, 476, 8, 9), SKIN, (44, 466, 62, 486)),
        (ellipse(147, 476, 8, 9), SKIN, (138, 466, 156, 486)),
        (polygon([(78, 530), (94, 530), (92, 600), (80, 600)]), (40, 34, 44), (76, 528, 96, 600)),
        (polygon([(106, 530), (122, 530), (120, 600), (108, 600)]), (40, 34, 44), (104, 528, 124, 600)),
    ])


def gramps():
    coat = (46, 52, 64)
    beard = (196, 192, 186)
    return character([
        (ellipse(96, 262, 28, 32), SKIN, (66, 228, 126, 296)),                     # head
        (polygon([(62, 246), (134, 246), (128, 228), (70, 222)]), (54, 48, 44), (60, 220, 136, 248)),  # cap
        (polygon([(74, 270), (118, 270), (112, 312), (96, 322), (80, 312)]), beard, (72, 268, 120, 324)),
        (polygon([(58, 300), (136, 300), (154, 570), (40, 570)]), coat, (38, 298, 156, 572)),  # coat
        (segment(62, 310, 40, 440, 11), coat, (26, 298, 76, 454)),
        (segment(132, 310, 158, 430, 11), coat, (120, 298, 172, 444)),
        (ellipse(160, 436, 9, 10), SKIN, (150, 425, 171, 447)),
        (segment(162, 430, 170, 600, 3), (92, 70, 50), (158, 426, 176, 600)),       # stick
        (polygon([(66, 570), (90, 570), (90, 600), (64, 600)]), (30, 28, 30), (62, 568, 92, 600)),
        (polygon([(104, 570), (128, 570), (130, 600), (104, 600)]), (30, 28, 30), (102, 568, 132, 600)),
    ])



# --- System pictures ---------------------------------------------------------------------

WINDOW_WIDTH, WINDOW_HEIGHT = 800, 144
CLICK_WIDTH, CLICK_HEIGHT, CLICK_FRAMES = 16, 30, 8


def rounded_box_distance(x, y, cx, cy, half_width, half_height, radius):
    """Signed distance from the pixel centre to a rounded rectangle: negative inside."""
    dx = abs(x + 0.5 - cx) - (half_width - radius)
    dy = abs(y + 0.5 - cy) - (half_height - radius)
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - radius


def edge(distance):
    """Coverage of a pixel whose centre lies `distance` outside an edge."""
    return min(max(0.5 - distance, 0.0), 1.0)


def grey_row(values):
    return bytes(v for value in values for v in (value, value, value))


def window_pictures():
    """The window's look over its mask, and the tint mask of its body."""
    border, tab_colour, tab_border = (150, 170, 200), (44, 56, 86), (170, 188, 220)
    look, mask, tint = [], [], []
    for y in range(WINDOW_HEIGHT):
        look_row, mask_row, tint_row = bytearray(), [], []
        for x in range(WINDOW_WIDTH):
            panel = rounded_box_distance(x, y, 400, 74, 394, 68, 16)
            outer, body = edge(panel), edge(panel + 2)
            tab = rounded_box_distance(x, y, 140, 22, 80, 15, 8)
            tab_outer, tab_body = edge(tab), edge(tab + 1)
            body_colour = mix((30, 36, 58), (12, 14, 26), y / WINDOW_HEIGHT)
            colour = mix(border, body_colour, body)
            colour = mix(colour, mix(tab_border, tab_colour, tab_body), tab_outer)
            opacity = outer * (230 + (190 - 230) * body)
            opacity += (215 - opacity) * tab_outer
            look_row += bytes(clamp_byte(round(c)) for c in colour)
            mask_row.append(clamp_byte(round(opacity)))
            tint_row.append(clamp_byte(round(255 * body * (1 - tab_outer))))
        look.append(bytes(look_row))
        mask.append(grey_row(mask_row))
        tint.append(grey_row(tint_row))
    return look + mask, tint


def click_marker():
    """Eight frames of a small arrow bobbing down and up, brightest at the bottom."""
    width = CLICK_WIDTH * CLICK_FRAMES
    picture = [bytearray(width * 3) for _ in range(CLICK_HEIGHT)]
    mask = [bytearray(width * 3) for _ in range(CLICK_HEIGHT)]
    for frame in range(CLICK_FRAMES):
        phase = math.sin(2 * math.pi * frame / CLICK_FRAMES)
        left, top = frame * CLICK_WIDTH, 12 + round(3 * phase)
        arrow = polygon([(left + 2, top), (left + 14, top), (left + 8, top + 8)])
        bar = polygon([(left + 3, top + 10), (left + 13, top + 10), (left + 13, top + 12), (left + 3, top + 12)])
        colour = mix((200, 170, 90), (255, 240, 180), (phase + 1) / 2)
        for y in range(CLICK_HEIGHT):
            for x in range(left, left + CLICK_WIDTH):
                cover = max(coverage(arrow, x, y), coverage(bar, x, y))
                if cover > 0:
                    picture[y][x * 3:x * 3 + 3] = bytes(clamp_byte(round(c)) for c in colour)
                    mask[y][x * 3:x * 3 + 3] = bytes([clamp_byte(round(255 * cover))] * 3)
    return [bytes(row) for row in picture + mask]


PLATE_WIDTH, PLATE_HEIGHT = 410, 40


def option_plate():
    """One choice plate beside its mask: a rounded bar with a light rim. The bar sits in
    the upper part of its 40-pixel row, where the caption's glyphs stand, and leaves air
    below so stacked plates stay apart."""
    look, mask = [], []
    for y in range(PLATE_HEIGHT):
        look_row, mask_row = bytearray(), []
        for x in range(PLATE_WIDTH):
            plate = rounded_box_distance(x, y, PLATE_WIDTH / 2, 17, PLATE_WIDTH / 2 - 3, 16, 10)
            outer, body = edge(plate), edge(plate + 2)
            colour = mix((190, 200, 225), mix((40, 52, 88), (18, 22, 44), y / PLATE_HEIGHT), body)
            look_row += bytes(clamp_byte(round(c)) for c in colour)
            mask_row.append(clamp_byte(round(outer * 220)))
        look.append(bytes(look_row) + grey_row(mask_row))
    return look


def write_system_pictures(out):
    window, tint = window_pictures()
    write_png(os.path.join(out, "sys_tw.png"), WINDOW_WIDTH, 2 * WINDOW_HEIGHT, window)
    write_png(os.path.join(out, "sys_tw1.png"), WINDOW_WIDTH, WINDOW_HEIGHT, tint)
    write_png(os.path.join(out, "sys_clickw.png"), CLICK_WIDTH * CLICK_FRAMES, 2 * CLICK_HEIGHT, click_marker())
    write_png(os.path.join(out, "sys_sw.png"), 2 * PLATE_WIDTH, PLATE_HEIGHT, option_plate())


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "pictures")
    os.makedirs(out, exist_ok=True)
    pictures = {"ACAPE_DUSK": background(DUSK), "ACAPE_NIGHT": background(NIGHT)}
    for name, build in (("MINA", mina), ("GRAMPS", gramps)):
        picture, mask = build()
        pictures["B" + name] = picture
        pictures["M" + name] = mask
    for name, canvas in pictures.items():
        write_png(os.path.join(out, name + ".png"), canvas.width, canvas.height, canvas.rows())
    write_system_pictures(out)


if __name__ == "__main__":
    main(sys.argv)
