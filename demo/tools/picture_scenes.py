"""The demo's backgrounds: the cape with its lighthouse at dusk and on a stormy night.

The lower part of each background (the message window's rows, 450 and below) stays dark
so that the text drawn there reads well.
"""
import math

from picture_kit import Canvas, coverage, ellipse, mix, paint, polygon

WIDTH, HEIGHT = 800, 600
HORIZON = 330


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


DAWN = {
    "sky_top": (70, 96, 150), "sky_horizon": (250, 206, 160), "sea_horizon": (150, 150, 170),
    "sea_bottom": (20, 34, 62), "land": (40, 36, 44), "tower": (226, 214, 204), "stripe": (180, 70, 70),
    "lamp": (255, 240, 200), "beam": (255, 246, 220), "beam_alpha": 0.06, "sun": True, "storm": False,
}
