"""The demo's moving pictures.

    animations/BEAM/          the lamp's beam turning: key frames of the beam, partial
                              frames of the flame flickering, a hold, and frames.txt
    pictures/OLANTERN.png     the lantern hung in the grandfather's room: picture over mask
    pictures/LIGHTNING_00n.png and LIGHTNING_00n_m.png   three lightning frames and masks
    pictures/ACAPE_TALL.png   the cape from the lamp down to the rocks, 800x1200, for the pan

Large pictures whose rows mostly repeat are encoded here with the "up" filter only,
which keeps the build quick; the small frames go through the shared writer.
"""
import math
import struct
import zlib

from picture_kit import Canvas, ellipse, mix, paint, polygon

# The beam is seen far off through the lamp room's second window pane: its frames stand
# at (170, 120) of the room and carry the pane's night sky behind them.
BEAM_SIZE = (140, 120)
BEAM_CENTRE = (70, 60)
BEAM_TOP = 120  # the room's row the frames start on
FLAME_BOX = (54, 44, 32, 32)  # x, y, width, height of the flickering flame's patch
BEAM_ANGLES = 8


def pane_sky(room_y):
    """The colour of the lamp room's window sky on its row room_y."""
    return mix((11, 17, 37), (22, 31, 57), (room_y - 70) / 110.0)


def sky_canvas(width, height, top):
    canvas = Canvas(width, height)
    for y in range(height):
        canvas.pixels[y] = [pane_sky(BEAM_TOP + top + y)] * width
    return canvas


def quick_png(width, rows):
    """PNG bytes of RGB rows, each filtered against the row above ("up")."""
    out = bytearray()
    previous = bytes(width * 3)
    for row in rows:
        out.append(2)
        out += bytes(len(row)) if row == previous else bytes((a - b) & 0xFF for a, b in zip(row, previous))
        previous = row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out), 9)) + \
        chunk(b"IEND", b"")


# --- The beam ------------------------------------------------------------------------------

def beam_key_frame(angle, flame=0.3):
    width, height = BEAM_SIZE
    cx, cy = BEAM_CENTRE
    canvas = sky_canvas(width, height, 0)
    for spread, alpha in ((0.34, 0.25), (0.2, 0.45)):
        reach = 200
        points = [(cx, cy), (cx + reach * math.cos(angle - spread), cy + reach * math.sin(angle - spread)),
                  (cx + reach * math.cos(angle + spread), cy + reach * math.sin(angle + spread))]
        paint(canvas, polygon(points), (255, 236, 180), (0, 0, width, height), alpha)
    glow = mix((255, 200, 110), (255, 250, 220), flame)
    size = 8 + 3 * flame
    paint(canvas, ellipse(cx, cy, size, size + 2), glow, (cx - 12, cy - 14, cx + 13, cy + 15))
    return canvas


def flame_patch(angle, flame):
    """The flame's box of the key frame at `angle`, the flame burning at `flame`."""
    x0, y0, w, h = FLAME_BOX
    whole = beam_key_frame(angle, flame)
    patch = Canvas(w, h)
    patch.pixels = [row[x0:x0 + w] for row in whole.pixels[y0:y0 + h]]
    return patch


def beam_animation():
    """Key frames of the beam at eight angles, each followed by a flicker of the flame
    (a partial frame); the last key frame holds for a frame before the turn ends."""
    outputs, lines = {}, ["# the lamp's beam: 80 ms a frame", "period 80"]
    number = 0
    x0, y0 = FLAME_BOX[0], FLAME_BOX[1]
    for step in range(BEAM_ANGLES):
        angle = step * 2 * math.pi / BEAM_ANGLES
        outputs["animations/BEAM/%03d.png" % number] = beam_key_frame(angle)
        number += 1
        outputs["animations/BEAM/%03d.png" % number] = flame_patch(angle, 1.0)
        lines.append("%d partial %d %d" % (number, x0, y0))
        number += 1
    lines.append("%d hold" % number)
    outputs["animations/BEAM/frames.txt"] = "\n".join(lines) + "\n"
    return outputs


# --- The lantern ------------------------------------------------------------------------

def lantern():
    """48x64 lantern over its mask, 48x128 in all."""
    w, h = 48, 64
    picture = Canvas(w, 2 * h, (0, 0, 0))
    shapes = [
        (polygon([(18, 2), (30, 2), (30, 8), (18, 8)]), (60, 50, 40)),
        (polygon([(10, 8), (38, 8), (34, 14), (14, 14)]), (90, 70, 50)),
        (polygon([(12, 14), (36, 14), (36, 54), (12, 54)]), (70, 56, 40)),
        (ellipse(24, 34, 9, 14), (255, 214, 120)),
        (polygon([(8, 54), (40, 54), (36, 62), (12, 62)]), (90, 70, 50)),
    ]
    for shape, colour in shapes:
        paint(picture, shape, colour, (0, 0, w, h))
        paint(picture, lambda x, y, s=shape: s(x, y - h), (255, 255, 255), (0, h, w, 2 * h))
    return {"OLANTERN": picture}


# --- Lightning ---------------------------------------------------------------------------

BOLT = [(520, 0), (500, 70), (536, 120), (488, 210), (520, 260), (470, 340), (500, 380), (452, 440)]


def bolt_mask(width, height, radius, level):
    rows = [bytearray(width * 3) for _ in range(height)]
    for (xa, ya), (xb, yb) in zip(BOLT, BOLT[1:]):
        steps = int(max(abs(xb - xa), abs(yb - ya)))
        for i in range(steps + 1):
            x, y = xa + (xb - xa) * i / steps, ya + (yb - ya) * i / steps
            for dy in range(-radius, radius + 1):
                yy = int(y) + dy
                if not 0 <= yy < height:
                    continue
                span = int(math.sqrt(max(0, radius * radius - dy * dy)))
                for xx in range(max(0, int(x) - span), min(width, int(x) + span + 1)):
                    fade = 1.0 - (abs(xx - x) + abs(dy)) / (2.0 * radius + 1)
                    value = int(level * max(0.0, min(1.0, fade * 1.6)))
                    if value > rows[yy][3 * xx]:
                        rows[yy][3 * xx:3 * xx + 3] = bytes((value, value, value))
    return [bytes(row) for row in rows]


def lightning():
    width, height = 800, 600
    frame = [bytes((236, 240, 255)) * width] * height
    outputs = {}
    for number, (radius, level) in enumerate(((3, 255), (7, 255), (5, 140))):
        name = "LIGHTNING_%03d" % number
        outputs["pictures/%s.png" % name] = quick_png(width, frame)
        outputs["pictures/%s_m.png" % name] = quick_png(width, bolt_mask(width, height, radius, level))
    return outputs


# --- The tall cape -------------------------------------------------------------------------

def tall_cape():
    """The lighthouse from its lamp down to the rocks at night, for a pan upwards."""
    width, height = 800, 1200
    rows = []
    for y in range(height):
        if y < 760:
            base = mix((8, 10, 26), (36, 46, 78), y / 760)
        else:
            base = mix((26, 34, 58), (4, 8, 20), (y - 760) / 440)
        row = bytearray(bytes(int(c) for c in base) * width)
        tower_half = 40 + y * 50 // height
        stripe = (y // 120) % 2 == 1
        colour = (92, 40, 46) if stripe else (120, 124, 138)
        if 140 <= y < 1000:
            row[3 * (400 - tower_half):3 * (400 + tower_half)] = bytes(colour) * (2 * tower_half)
        if 60 <= y < 140:
            glow = (255, 236, 160) if abs(y - 100) < 26 else (60, 60, 74)
            row[3 * 350:3 * 450] = bytes(glow) * 100
        if y >= 960:
            rock = 60 + int(40 * math.sin(y / 9.0))
            row[:3 * rock] = bytes((14, 14, 20)) * rock
            row[3 * (width - rock):] = bytes((14, 14, 20)) * rock
        rows.append(bytes(row))
    return {"pictures/ACAPE_TALL.png": quick_png(width, rows)}
