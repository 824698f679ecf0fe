"""The demo's rooms and its title: the title picture with its lit buttons, the lamp room
with the parts sheet of its hotspots, and the grandfather's room where he tells his
stories. The rows from 450 down stay dark where the message window stands.
"""
from picture_kit import (Canvas, ellipse, edge, letter, letter_centred, load_font, mix, paint, polygon,
                         rounded_box_distance, segment)
from picture_scenes import DUSK, background

WIDTH, HEIGHT = 800, 600

# The title's click map: the hotspots of "map" (:TITLE) lie exactly on these plates.
TITLE_BUTTONS = [("はじめる", (450, 372, 670, 420)), ("ロード", (450, 438, 670, 486)),
                 ("おわる", (450, 504, 670, 552)), ("おまけ", (200, 438, 420, 486)),
                 ("回想", (200, 504, 420, 552))]
# The lamp room's hotspots (:LAMP) and where each one's caption plate shows.
LAMP_SPOTS = [("レンズ", (330, 110, 470, 360)), ("油さし", (80, 300, 200, 430)),
              ("留め金", (650, 90, 770, 270)), ("日誌", (560, 330, 720, 430))]
LABEL_WIDTH, LABEL_HEIGHT, LABEL_ROW = 160, 32, 520


def fill(canvas, box, colour):
    """A plain rectangle; colour may be a function of (x, y)."""
    x0, y0, x1, y1 = box
    for y in range(max(0, y0), min(canvas.height, y1)):
        row = canvas.pixels[y]
        for x in range(max(0, x0), min(canvas.width, x1)):
            row[x] = colour(x, y) if callable(colour) else colour


def shade(canvas, box, amount, tint=(255, 220, 150)):
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        row = canvas.pixels[y]
        for x in range(x0, x1):
            row[x] = mix(row[x], tint, amount)


def plate(canvas, box, body, rim, alpha=0.92):
    x0, y0, x1, y1 = box
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    for y in range(y0, y1):
        for x in range(x0, x1):
            d = rounded_box_distance(x, y, cx, cy, hw, hh, 10)
            outer, inner = edge(d), edge(d + 2)
            if outer > 0:
                canvas.blend(x, y, mix(rim, body(y) if callable(body) else body, inner), outer * alpha)


# --- Title -------------------------------------------------------------------------------

def title_button(canvas, font, caption, box, lit):
    body = (lambda y: mix((140, 96, 40), (90, 54, 20), (y - box[1]) / 48)) if lit else \
        (lambda y: mix((36, 44, 78), (14, 18, 40), (y - box[1]) / 48))
    plate(canvas, box, body, (255, 226, 150) if lit else (150, 170, 210))
    colour = (255, 246, 214) if lit else (220, 226, 240)
    letter_centred(canvas, font, caption, (box[0] + box[2]) / 2, box[3] - 15, 26, colour, shadow=(0, 0, 0))


def title_pictures():
    """ATITLE and PTITLE, the same picture with the buttons lit."""
    font = load_font()
    canvas = background(DUSK)
    for y in range(HEIGHT):
        fade = max(0.0, (y - 300) / 300) * 0.6
        canvas.pixels[y] = [mix(p, (6, 6, 18), fade) for p in canvas.pixels[y]]
    letter_centred(canvas, font, "灯火の岬", 560, 170, 92, (255, 236, 190), shadow=(30, 14, 30))
    letter_centred(canvas, font, "― 嵐の前 ―", 560, 232, 28, (250, 214, 190), shadow=(30, 14, 30))
    lit = Canvas(WIDTH, HEIGHT)
    lit.pixels = [list(row) for row in canvas.pixels]
    for caption, box in TITLE_BUTTONS:
        title_button(canvas, font, caption, box, False)
        title_button(lit, font, caption, box, True)
    letter(canvas, font, "クリックで選んでください", 20, 584, 14, (150, 150, 170))
    return {"ATITLE": canvas, "PTITLE": lit}


# --- Lamp room ---------------------------------------------------------------------------

def draw_glazing(canvas):
    fill(canvas, (0, 60, WIDTH, 300), lambda x, y: mix((10, 16, 36), (34, 46, 78), (y - 60) / 240))
    seed = 5
    for _ in range(180):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % WIDTH, 60 + (seed // 811) % 220
        for i in range(14):
            canvas.blend(x + i // 3, y + i, (140, 150, 180), 0.25)
    for x in range(0, WIDTH + 1, 160):
        fill(canvas, (x - 5, 56, x + 5, 304), (30, 26, 30))
    fill(canvas, (0, 52, WIDTH, 62), (40, 34, 36))
    fill(canvas, (0, 298, WIDTH, 310), (40, 34, 36))


def draw_lens(canvas):
    cx = 400
    paint(canvas, ellipse(cx, 235, 150, 150), (255, 220, 140), (250, 85, 551, 386), 0.12)
    for band in range(12):
        y0 = 118 + band * 20
        colour = mix((150, 120, 60), (250, 230, 170), 0.5 + 0.5 * ((band % 3) - 1))
        paint(canvas, polygon([(cx - 62 + abs(band - 6) * 2, y0), (cx + 62 - abs(band - 6) * 2, y0),
                               (cx + 60 - abs(band - 6) * 2, y0 + 17), (cx - 60 + abs(band - 6) * 2, y0 + 17)]),
              colour, (cx - 66, y0, cx + 67, y0 + 18), 0.85)
    paint(canvas, ellipse(cx, 235, 26, 34), (255, 248, 214), (cx - 28, 199, cx + 29, 271))
    fill(canvas, (cx - 70, 356, cx + 70, 372), (70, 56, 40))
    fill(canvas, (cx - 16, 372, cx + 16, 440), (54, 44, 34))


def draw_oil_can(canvas):
    body = lambda x, y: mix((120, 96, 60), (60, 44, 30), (x - 100) / 80)
    paint(canvas, polygon([(100, 340), (180, 340), (186, 420), (94, 420)]), body, (92, 338, 188, 422))
    paint(canvas, ellipse(140, 340, 40, 10), (150, 124, 80), (98, 329, 182, 351))
    paint(canvas, segment(176, 352, 198, 312, 4), (120, 96, 60), (170, 306, 204, 358))
    paint(canvas, segment(106, 350, 96, 310, 3), (80, 64, 44), (88, 306, 112, 354))


def draw_latch(canvas):
    fill(canvas, (700, 160, 716, 200), (150, 140, 120))
    paint(canvas, segment(708, 170, 742, 150, 4), (190, 180, 150), (700, 142, 750, 178))
    paint(canvas, ellipse(708, 180, 6, 6), (90, 84, 70), (700, 172, 716, 188))


def draw_desk_and_log(canvas):
    fill(canvas, (560, 400, 740, 416), (84, 60, 40))
    fill(canvas, (572, 416, 584, 450), (64, 46, 32))
    fill(canvas, (716, 416, 728, 450), (64, 46, 32))
    paint(canvas, polygon([(590, 398), (700, 398), (690, 370), (600, 370)]), (120, 40, 40), (588, 368, 702, 400))
    paint(canvas, polygon([(600, 372), (690, 372), (694, 384), (596, 384)]), (230, 222, 200), (594, 370, 696, 386))


def lamp_room():
    canvas = Canvas(WIDTH, HEIGHT)
    fill(canvas, (0, 0, WIDTH, HEIGHT), lambda x, y: mix((46, 40, 44), (16, 14, 20), y / HEIGHT))
    draw_glazing(canvas)
    fill(canvas, (0, 440, WIDTH, HEIGHT), lambda x, y: mix((36, 28, 26), (10, 8, 12), (y - 440) / 160))
    for x in range(0, WIDTH, 90):
        fill(canvas, (x, 440, x + 2, HEIGHT), (20, 16, 16))
    draw_lens(canvas)
    draw_oil_can(canvas)
    draw_latch(canvas)
    draw_desk_and_log(canvas)
    return canvas


def lamp_room_pictures():
    """ALAMP and its parts sheet PLAMP: each hotspot lit in place, and the caption plates
    in a row below the picture's own content."""
    font = load_font()
    canvas = lamp_room()
    sheet = Canvas(WIDTH, HEIGHT)
    sheet.pixels = [list(row) for row in canvas.pixels]
    for k, (caption, (x0, y0, x1, y1)) in enumerate(LAMP_SPOTS):
        shade(sheet, (x0, y0, x1, y1), 0.22)
        for x, y in [(x, y) for x in range(x0, x1) for y in (y0, y0 + 1, y1 - 2, y1 - 1)] + \
                [(x, y) for y in range(y0, y1) for x in (x0, x0 + 1, x1 - 2, x1 - 1)]:
            sheet.blend(x, y, (255, 220, 120), 0.9)
        box = (LABEL_WIDTH * k, LABEL_ROW, LABEL_WIDTH * (k + 1), LABEL_ROW + LABEL_HEIGHT)
        fill(sheet, box, (12, 10, 16))
        plate(sheet, box, (60, 44, 24), (255, 220, 140), 1.0)
        letter_centred(sheet, font, caption, box[0] + LABEL_WIDTH / 2, box[3] - 9, 18, (255, 244, 214))
    return {"ALAMP": canvas, "PLAMP": sheet}


# --- The grandfather's room --------------------------------------------------------------

def grandfather_room():
    canvas = Canvas(WIDTH, HEIGHT)
    fill(canvas, (0, 0, WIDTH, HEIGHT), lambda x, y: mix((70, 50, 38), (22, 16, 14), y / HEIGHT))
    for x in range(0, WIDTH, 48):
        fill(canvas, (x, 0, x + 2, 430), (40, 28, 22))
    fill(canvas, (0, 430, WIDTH, HEIGHT), lambda x, y: mix((48, 34, 26), (12, 10, 10), (y - 430) / 170))
    fill(canvas, (600, 60, 760, 200), lambda x, y: mix((14, 20, 44), (30, 40, 70), (y - 60) / 140))
    fill(canvas, (676, 60, 684, 200), (50, 36, 28))
    fill(canvas, (600, 126, 760, 134), (50, 36, 28))
    fill(canvas, (592, 200, 768, 212), (80, 58, 40))
    # The stove and its glow, the room's only light.
    for y in range(200, 530):
        for x in range(480, WIDTH):
            reach = 1 - ((x - 690) / 220) ** 2 - ((y - 370) / 170) ** 2
            if reach > 0:
                canvas.blend(x, y, (255, 150, 70), 0.22 * reach * reach)
    fill(canvas, (640, 300, 740, 430), (34, 30, 30))
    fill(canvas, (660, 340, 720, 400), lambda x, y: mix((255, 170, 80), (200, 70, 30), (y - 340) / 60))
    fill(canvas, (676, 160, 700, 300), (28, 24, 24))
    return canvas
