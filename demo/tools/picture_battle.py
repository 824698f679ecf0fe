"""The card battle's pictures: the battle frame, the cards and their digits, the five
heroines' faces and portraits, the storm they face, the number sheets, and the effect
animations with their lightning frames and masks.

The heroines are Mina and the four daughters of the cape's other keepers. Pictures here
are many and large, so they are drawn on plain byte rasters and written as PNGs without
row filters, which keeps the build quick; the same run still writes the same bytes.
"""
import math
import random
import struct
import zlib

from picture_kit import Canvas, letter, load_font

HEROINES = [  # hair, dress
    ((44, 30, 40), (70, 96, 150)),    # Mina
    ((150, 90, 40), (150, 70, 60)),   # Haru
    ((30, 40, 70), (60, 120, 90)),    # Sora
    ((200, 190, 170), (110, 80, 140)),  # Nagi
    ((90, 50, 30), (170, 140, 60)),   # Umi
]
SKIN = (226, 190, 160)


class Raster:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.data = bytearray(bytes(colour) * (width * height))

    def put(self, x, y, colour, alpha=1.0):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 3 * (y * self.width + x)
            if alpha >= 1.0:
                self.data[i:i + 3] = bytes(colour)
            else:
                for k in range(3):
                    self.data[i + k] = int(self.data[i + k] + (colour[k] - self.data[i + k]) * alpha)

    def rect(self, x0, y0, x1, y1, colour):
        x0, x1 = max(0, x0), min(self.width, x1)
        if x1 <= x0:
            return
        run = bytes(colour) * (x1 - x0)
        for y in range(max(0, y0), min(self.height, y1)):
            i = 3 * (y * self.width + x0)
            self.data[i:i + len(run)] = run

    def frame(self, x0, y0, x1, y1, colour, width=2):
        self.rect(x0, y0, x1, y0 + width, colour)
        self.rect(x0, y1 - width, x1, y1, colour)
        self.rect(x0, y0, x0 + width, y1, colour)
        self.rect(x1 - width, y0, x1, y1, colour)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            t = (y - cy) / ry
            if abs(t) > 1:
                continue
            half = rx * math.sqrt(1 - t * t)
            if alpha >= 1.0:
                self.rect(int(cx - half), y, int(cx + half) + 1, y + 1, colour)
            else:
                for x in range(int(cx - half), int(cx + half) + 1):
                    self.put(x, y, colour, alpha)

    def line(self, x0, y0, x1, y1, half_width, colour, alpha=1.0):
        length = max(1, int(math.hypot(x1 - x0, y1 - y0)))
        for k in range(length + 1):
            t = k / length
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-half_width, half_width + 1):
                for dx in range(-half_width, half_width + 1):
                    if dx * dx + dy * dy <= half_width * half_width:
                        self.put(int(x) + dx, int(y) + dy, colour, alpha)

    def paste(self, other, x, y):
        for row in range(other.height):
            if 0 <= y + row < self.height:
                i = 3 * ((y + row) * self.width + x)
                j = 3 * row * other.width
                self.data[i:i + 3 * other.width] = other.data[j:j + 3 * other.width]

    def png(self):
        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
        stride = 3 * self.width
        raw = b"".join(b"\0" + bytes(self.data[y * stride:(y + 1) * stride]) for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                chunk(b"IEND", b""))


def stacked(picture, mask):
    """The picture over its mask, as the engine's stacked sheets are."""
    out = Raster(picture.width, picture.height * 2)
    out.paste(picture, 0, 0)
    out.paste(mask, 0, picture.height)
    return out


# --- Digits ------------------------------------------------------------------------------

SEGMENTS = {  # a, b, c, d, e, f, g: top, upper right, lower right, bottom, lower left, upper left, middle
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg",
    9: "abcdfg",
}


def digit_sheet(width, height, colour, edge):
    """Digits 0..9 side by side over their masks, as seven thick segments."""
    picture, mask = Raster(10 * width, height), Raster(10 * width, height)
    t = max(1, width // 7)
    for d in range(10):
        x0, m = d * width + t, t
        x1, y1, ym = (d + 1) * width - t, height - m, height // 2
        boxes = {"a": (x0, m, x1, m + t), "d": (x0, y1 - t, x1, y1), "g": (x0, ym - t // 2, x1, ym + t - t // 2),
                 "f": (x0, m, x0 + t, ym), "b": (x1 - t, m, x1, ym), "e": (x0, ym, x0 + t, y1),
                 "c": (x1 - t, ym, x1, y1)}
        for s in SEGMENTS[d]:
            bx0, by0, bx1, by1 = boxes[s]
            mask.rect(bx0 - 1, by0 - 1, bx1 + 1, by1 + 1, (150, 150, 150))
            mask.rect(bx0, by0, bx1, by1, (255, 255, 255))
            picture.rect(bx0 - 1, by0 - 1, bx1 + 1, by1 + 1, edge)
            picture.rect(bx0, by0, bx1, by1, colour)
    return stacked(picture, mask)


# --- Cards -------------------------------------------------------------------------------

SUITS = [(60, 120, 200), (200, 70, 60), (70, 160, 90), (210, 170, 50)]  # wave, flame, wind, star


def cards():
    sheet = Raster(4 * 76, 96)
    for suit, colour in enumerate(SUITS):
        x = 76 * suit
        sheet.rect(x, 0, x + 76, 96, (30, 30, 40))
        sheet.rect(x + 3, 3, x + 73, 93, (236, 232, 220))
        sheet.frame(x + 5, 5, x + 71, 91, colour, 3)
        for cx, cy in ((x + 14, 15), (x + 62, 81)):
            if suit == 0:
                sheet.ellipse(cx, cy, 6, 6, colour)
            elif suit == 1:
                for k in range(8):
                    sheet.rect(cx - k // 2, cy - 4 + k, cx + k // 2 + 1, cy - 3 + k, colour)
            elif suit == 2:
                sheet.rect(cx - 6, cy - 2, cx + 6, cy + 2, colour)
                sheet.rect(cx - 2, cy - 6, cx + 2, cy + 6, colour)
            else:
                for k in range(6):
                    sheet.rect(cx - k, cy - 5 + k, cx + k + 1, cy - 4 + k, colour)
                    sheet.rect(cx - k, cy + 5 - k, cx + k + 1, cy + 6 - k, colour)
    return sheet


# --- The heroines ------------------------------------------------------------------------

def face(raster, cx, cy, scale, hair, grey=False):
    def tone(c):
        if not grey:
            return c
        g = sum(c) // 3
        return (g // 2, g // 2, g // 2 + 10)
    raster.ellipse(cx, cy - 4 * scale, 30 * scale, 32 * scale, tone(hair))
    raster.ellipse(cx, cy + 2 * scale, 22 * scale, 26 * scale, tone(SKIN))
    raster.rect(int(cx - 24 * scale), int(cy - 26 * scale), int(cx + 24 * scale), int(cy - 12 * scale), tone(hair))
    eye = (40, 40, 60) if not grey else (20, 20, 20)
    for side in (-1, 1):
        if grey:
            raster.rect(int(cx + side * 9 * scale - 4 * scale), int(cy), int(cx + side * 9 * scale + 4 * scale),
                        int(cy + 2 * scale), eye)
        else:
            raster.ellipse(cx + side * 9 * scale, cy + 2 * scale, 3 * scale, 4 * scale, eye)
    raster.rect(int(cx - 5 * scale), int(cy + 14 * scale), int(cx + 5 * scale), int(cy + 16 * scale), tone((170, 80, 80)))


def faces():
    sheet = Raster(5 * 96, 3 * 96)
    for i, (hair, dress) in enumerate(HEROINES):
        x = 96 * i
        for row, grey in ((0, False), (96, True)):
            sheet.rect(x, row, x + 96, row + 96, (40, 50, 80) if not grey else (30, 30, 30))
            sheet.rect(x, row + 80, x + 96, row + 96, dress if not grey else (50, 50, 50))
            face(sheet, x + 48, row + 46, 1.15, hair, grey)
        sheet.rect(x + 2, 192 + 2, x + 94, 192 + 94, (255, 255, 255))
    return sheet


def face_frame():
    picture, mask = Raster(96, 96), Raster(96, 96)
    picture.frame(0, 0, 96, 96, (255, 220, 90), 5)
    picture.frame(5, 5, 91, 91, (180, 120, 40), 2)
    mask.frame(0, 0, 96, 96, (255, 255, 255), 7)
    return stacked(picture, mask)


def portraits():
    sheet = Raster(5 * 240, 351)
    for i, (hair, dress) in enumerate(HEROINES):
        x = 240 * i
        sheet.rect(x, 0, x + 232, 351, (24, 30, 52))
        for y in range(351):
            sheet.rect(x, y, x + 232, y + 1, (24 + y // 12, 30 + y // 14, 52 + y // 9))
        sheet.ellipse(x + 116, 330, 100, 110, dress)
        sheet.rect(x + 100, 190, x + 132, 230, SKIN)
        face(sheet, x + 116, 140, 2.6, hair)
        sheet.frame(x, 0, x + 232, 351, (150, 130, 90), 3)
    return sheet


def standing(hair, dress, width=200):
    picture, mask = Raster(width, 600), Raster(width, 600)
    cx = width // 2
    for raster, white in ((picture, False), (mask, True)):
        def c(colour):
            return (255, 255, 255) if white else colour
        raster.ellipse(cx, 470, 70, 200, c(dress))
        raster.rect(cx - 16, 230, cx + 16, 280, c(SKIN))
        if white:
            raster.ellipse(cx, 180, 64, 74, c(hair))
        else:
            raster.ellipse(cx, 180, 64, 74, hair)
            face(raster, cx, 196, 2.2, hair)
    return picture, mask


def all_heroines():
    picture, mask = Raster(800, 600), Raster(800, 600)
    for i, (hair, dress) in enumerate(HEROINES):
        p, m = standing(hair, dress, 160)
        for row in range(600):
            for col in range(160):
                k = 3 * (row * 160 + col)
                if m.data[k] > 0:
                    x = 10 + 158 * i + col
                    j = 3 * (row * 800 + x)
                    picture.data[j:j + 3] = p.data[k:k + 3]
                    mask.data[j:j + 3] = m.data[k:k + 3]
    return picture, mask


def storm():
    """The storm itself: a towering cloud with two pale eyes and lightning in its arms."""
    width = 600
    picture, mask = Raster(width, 600), Raster(width, 600)
    rng = random.Random(17)
    for _ in range(70):
        cx, cy = rng.randint(60, width - 60), rng.randint(60, 300)
        rx, ry = rng.randint(40, 110), rng.randint(30, 70)
        shade = rng.randint(40, 80)
        picture.ellipse(cx, cy, rx, ry, (shade, shade, shade + 25))
        mask.ellipse(cx, cy, rx, ry, (255, 255, 255))
    for side in (-1, 1):
        picture.ellipse(width // 2 + side * 70, 170, 26, 14, (200, 230, 255))
        picture.ellipse(width // 2 + side * 70, 172, 9, 9, (255, 255, 255))
    for start in (120, width - 120):
        x, y = start, 260
        for _ in range(6):
            nx, ny = x + rng.randint(-30, 30), y + rng.randint(20, 40)
            picture.line(x, y, nx, ny, 2, (220, 230, 255))
            mask.line(x, y, nx, ny, 3, (255, 255, 255))
            x, y = nx, ny
    return picture, mask


# --- The frame ---------------------------------------------------------------------------

def labels(font):
    canvas = Canvas(120, 80, (18, 24, 44))
    for text, y in (("攻撃回数", 22), ("防御", 47), ("回避", 72)):
        letter(canvas, font, text, 4, y, 16, (230, 220, 180))
    out = Raster(120, 80)
    out.data = bytearray(b"".join(canvas.rows()))
    return out


def base_frame():
    picture, mask = Raster(800, 600), Raster(800, 600)
    picture.rect(0, 0, 800, 30, (14, 16, 30))
    mask.rect(0, 0, 800, 30, (240, 240, 240))
    picture.frame(1, 1, 799, 29, (150, 130, 90), 1)
    for y in range(236, 600):
        picture.rect(0, y, 800, y + 1, (18, 24, 44 + (y - 236) // 16))
    mask.rect(0, 236, 800, 600, (230, 230, 230))
    picture.frame(0, 236, 800, 600, (150, 130, 90), 3)
    picture.frame(2, 243, 238, 598, (90, 80, 60), 2)
    for s in range(7):
        picture.frame(242 + 80 * s - 2, 500, 242 + 80 * s + 78, 598, (70, 80, 110), 2)
    for s in range(5):
        picture.frame(242 + 80 * s - 2, 400, 242 + 80 * s + 78, 499, (120, 100, 70), 2)
    picture.paste(labels(load_font()), 640, 405)
    return stacked(picture, mask)


def hit_point_bar():
    bar = Raster(796, 26)
    for x in range(796):
        t = x / 795
        bar.rect(x, 0, x + 1, 26, (int(150 + 100 * t), int(40 + 120 * t), 50))
    bar.rect(0, 0, 796, 3, (255, 230, 180))
    return bar


# --- Effects -----------------------------------------------------------------------------

# number: (colour, from, to) in picture coordinates. Only what the stormy night can show:
# 7 (the strike of Mina's other skill sets) and 14 (the strike of the third and fourth
# opponents) are left out.
EFFECT_LOOKS = {
    1: ((255, 240, 180), (400, 330), (400, 150)), 2: ((255, 200, 120), (300, 360), (420, 120)),
    3: ((200, 255, 200), (500, 360), (380, 140)), 4: ((255, 160, 160), (250, 380), (420, 160)),
    5: ((255, 255, 160), (560, 380), (400, 160)), 6: ((255, 220, 90), (400, 420), (400, 120)),
    8: ((120, 180, 255), (400, 300), (400, 300)),
    9: ((140, 255, 160), (400, 300), (400, 300)), 10: ((255, 120, 90), (400, 300), (400, 300)),
    11: ((255, 240, 100), (400, 300), (400, 300)), 12: ((140, 240, 255), (400, 300), (400, 300)),
    13: ((210, 170, 255), (400, 0), (400, 420)),
    15: ((190, 200, 255), (400, 0), (400, 560)),
}
EFFECT_FRAMES = 4


def bolt(rng, start, end, steps=9):
    (x0, y0), (x1, y1) = start, end
    points = [(x0, y0)]
    for k in range(1, steps):
        t = k / steps
        points.append((x0 + (x1 - x0) * t + rng.randint(-40, 40), y0 + (y1 - y0) * t + rng.randint(-12, 12)))
    return points + [(x1, y1)]


def effect_frame(number, frame):
    colour, start, end = EFFECT_LOOKS[number]
    rng = random.Random(number * 100 + frame)
    picture, mask = Raster(800, 600, colour if frame == 0 else (0, 0, 0)), Raster(800, 600)
    strength = (1.0, 0.85, 0.6, 0.3)[frame]
    grey = int(255 * strength)
    if start == end:  # a ring of light round the heroines
        radius = 120 + 60 * frame
        for k in range(48):
            a = 2 * math.pi * k / 48
            x, y = start[0] + radius * math.cos(a) * 1.6, start[1] + radius * math.sin(a)
            picture.ellipse(x, y, 10, 10, colour)
            mask.ellipse(x, y, 12, 12, (grey, grey, grey))
    else:
        bolts = [bolt(rng, start, end)] + ([bolt(rng, start, (end[0] + 160, end[1]))] if number >= 13 else [])
        if number == 15:
            bolts += [bolt(rng, (120, 0), (120, 560)), bolt(rng, (680, 0), (680, 560))]
        for points in bolts:
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                mask.line(ax, ay, bx, by, 7, (grey // 3, grey // 3, grey // 3))
                picture.line(ax, ay, bx, by, 7, colour)
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                mask.line(ax, ay, bx, by, 2, (grey, grey, grey))
                picture.line(ax, ay, bx, by, 2, (255, 255, 255))
    if frame == 0:  # the first frame flashes the whole picture faintly
        mask.data = mask.data.translate(bytes(max(b, 40) for b in range(256)))
    return picture, mask


def effects():
    out = {}
    for number in EFFECT_LOOKS:
        for frame in range(EFFECT_FRAMES):
            picture, mask = effect_frame(number, frame)
            name = "effects_%02d_%03d" % (number, frame)
            out[name] = picture.png()
            out[name + "_m"] = mask.png()
    return out


def battle_group():
    out = {
        "btl_base_frame": base_frame(), "btl_card": cards(),
        "btl_cnum": digit_sheet(27, 41, (30, 30, 40), (120, 120, 120)), "btl_faces": faces(),
        "btl_face_sel": face_frame(), "btl_char": portraits(), "sys_bt_hpbar2": hit_point_bar(),
        "num_atk": digit_sheet(64, 96, (255, 210, 80), (120, 60, 0)),
        "num_dmg": digit_sheet(64, 96, (255, 90, 80), (90, 0, 0)),
        "num_rcv": digit_sheet(64, 96, (120, 255, 140), (0, 80, 20)),
        "btl_num": digit_sheet(16, 24, (240, 230, 190), (60, 50, 30)),
        # The small digits "sys_stanam" are the training panels' own, drawn there.
    }
    for i, (hair, dress) in enumerate(HEROINES):
        out["b_chara_%02d" % i], out["m_chara_%02d" % i] = standing(hair, dress)
    out["b_all_z"], out["m_all_z"] = all_heroines()
    out["b_monster_00"], out["m_monster_00"] = storm()
    return {name: item.png() if isinstance(item, Raster) else item for name, item in out.items()}


def effect_group():
    return effects()
