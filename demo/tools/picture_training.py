"""The pictures of the lighthouse week: the training screen with the five people of the
story, its option plates and confirm button, the day panel with its status button, the
two parameter panels with their bars and name marks, the status overlay and the small
digits every number is drawn with.

Each stacked picture is its image over its mask, the mask grey (255 shows the image).
"""
from picture_kit import Canvas, ellipse, letter, letter_centred, load_font, mix, paint, rounded_box_distance, edge

PEOPLE = (  # name, coat colour, hair colour
    ("ミナ", (170, 70, 60), (44, 30, 40)),
    ("祖父", (60, 70, 110), (200, 200, 196)),
    ("ハル", (60, 120, 90), (70, 50, 30)),
    ("リセ", (190, 150, 70), (120, 60, 30)),
    ("オト", (90, 90, 100), (30, 30, 34)),
)
OPTIONS = ("灯の番", "浜しごと", "休む")
WEEKDAYS = "月火水木金土日"
MARKS = "ミ祖ハリオ灯岬海風星"


class Stacked:
    """A picture and its mask of the same size, painted together."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.image = Canvas(width, height, colour)
        self.mask = Canvas(width, height)

    def box(self, x0, y0, x1, y1, colour, cover=1.0, radius=6, rim=None):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
        for y in range(max(0, y0 - 1), min(self.image.height, y1 + 1)):
            for x in range(max(0, x0 - 1), min(self.image.width, x1 + 1)):
                d = rounded_box_distance(x, y, cx, cy, hw, hh, radius)
                c = edge(d)
                if c <= 0:
                    continue
                fill = colour(x, y) if callable(colour) else colour
                if rim:
                    fill = mix(rim, fill, edge(d + 2.0))
                self.image.blend(x, y, fill, c)
                self.mask.blend(x, y, (255 * cover,) * 3, c)

    def text(self, font, text, x, baseline, size, colour, centred=False):
        for canvas, ink in ((self.image, colour), (self.mask, (255, 255, 255))):
            if centred:
                letter_centred(canvas, font, text, x, baseline, size, ink)
            else:
                letter(canvas, font, text, x, baseline, size, ink)

    def rows(self):
        return self.image.rows() + self.mask.rows()


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1, y1 - y0))


# --- The training screen -----------------------------------------------------------------

def portrait(sheet, left, top, coat, hair):
    """A head-and-shoulders figure in a 140x150 frame."""
    cx = left + 70
    paint(sheet.image, ellipse(cx, top + 150, 56, 50), coat, (left, top + 96, left + 140, top + 150))
    paint(sheet.image, ellipse(cx, top + 66, 30, 36), (214, 176, 150), (cx - 32, top + 28, cx + 32, top + 104))
    paint(sheet.image, ellipse(cx, top + 50, 33, 24), hair, (cx - 35, top + 24, cx + 35, top + 76))
    for ex in (cx - 11, cx + 11):
        paint(sheet.image, ellipse(ex, top + 70, 3, 4), (40, 30, 30), (ex - 4, top + 65, ex + 4, top + 75))


def training_screen():
    font = load_font()
    sheet = Stacked(800, 600)
    # The scene shows dimly around the cards.
    for y in range(600):
        sheet.image.pixels[y] = [(16, 24, 44)] * 800
        sheet.mask.pixels[y] = [(150, 150, 150)] * 800
    sheet.text(font, "灯台の一日　―　だれに何を頼もう", 400, 56, 24, (250, 236, 200), centred=True)
    for i, (name, coat, hair) in enumerate(PEOPLE):
        left = 160 * i + 10
        sheet.box(left, 80, left + 140, 425, vertical((48, 60, 96), (24, 30, 56), 80, 425), 1.0, 10, (150, 170, 220))
        portrait(sheet, left, 110, coat, hair)
        sheet.text(font, name, left + 70, 290, 20, (255, 240, 210), centred=True)
        for row, label in enumerate(("体力", "技", "気分")):
            sheet.text(font, label, left + 14, 377 + 18 * row, 13, (190, 206, 240))
    return sheet.rows()


def option_plates():
    """Three looks of the three options, each 32 picture rows over 32 mask rows."""
    font = load_font()
    looks = ((56, 70, 110), (200, 140, 60), (250, 214, 120))
    inks = ((220, 226, 246), (40, 24, 10), (40, 24, 10))
    rows = []
    for look in range(3):
        sheet = Stacked(384, 32)
        for r, label in enumerate(OPTIONS):
            left = 128 * r
            sheet.box(left + 2, 2, left + 126, 30, vertical(mix(looks[look], (255, 255, 255), 0.25), looks[look], 2, 30),
                      0.92, 8, (255, 240, 200) if look else (140, 160, 210))
            for canvas, ink in ((sheet.image, inks[look]), (sheet.mask, (255, 255, 255))):
                letter_centred(canvas, font, label, left + 64, 22, 16, ink)
            if look == 1:
                paint(sheet.image, ellipse(left + 14, 16, 5, 5), (120, 40, 20), (left + 8, 10, left + 20, 22))
        rows += sheet.rows()
    return rows


def confirm_button():
    font = load_font()
    rows = []
    for look in range(3):
        sheet = Stacked(80, 32)
        colour = ((70, 120, 80), (70, 120, 80), (120, 200, 120))[look]
        sheet.box(2, 2, 78, 30, vertical(mix(colour, (255, 255, 255), 0.3), colour, 2, 30), 0.95, 8, (220, 250, 220))
        for canvas, ink in ((sheet.image, (255, 255, 255)), (sheet.mask, (255, 255, 255))):
            letter_centred(canvas, font, "決定", 40, 23, 17, ink)
        rows += sheet.rows()
    return rows


# --- Panels ------------------------------------------------------------------------------

def day_panel():
    font = load_font()
    sheet = Stacked(160, 70)
    sheet.box(1, 1, 159, 69, vertical((236, 226, 200), (196, 180, 150), 1, 69), 0.9, 10, (120, 90, 60))
    sheet.text(font, "曜日", 54, 30, 15, (90, 60, 40))
    sheet.text(font, "灯台の週", 100, 28, 12, (90, 60, 40))
    # The status button in its normal look, where the quick-button bar lights it.
    button = status_button()
    for y in range(22):
        sheet.image.pixels[44 + y][63:151] = button.pixels[y]
        sheet.mask.pixels[44 + y][63:151] = [(255, 255, 255)] * 88
    return sheet.rows()


def day_names():
    font = load_font()
    sheet = Stacked(40 * len(WEEKDAYS), 48)
    for d, name in enumerate(WEEKDAYS):
        colour = (200, 40, 40) if name == "日" else (40, 50, 90)
        sheet.text(font, name, 40 * d + 20, 40, 34, colour, centred=True)
    return sheet.rows()


def status_button():
    font = load_font()
    canvas = Canvas(88, 66)
    for look, (top, bottom, ink) in enumerate((((90, 110, 160), (50, 64, 110), (255, 255, 255)),
                                               ((40, 50, 90), (70, 86, 140), (200, 210, 240)),
                                               ((160, 190, 250), (90, 120, 200), (255, 255, 255)))):
        y0 = 22 * look
        for y in range(22):
            canvas.pixels[y0 + y] = [mix(top, bottom, y / 21)] * 88
        letter_centred(canvas, font, "ステータス", 44, y0 + 16, 12, ink)
    return canvas


def parameter_panel_a():
    font = load_font()
    sheet = Stacked(320, 100)
    sheet.box(1, 1, 319, 99, (24, 30, 52), 0.8, 8, (140, 160, 210))
    for row, label in enumerate(("灯の強さ", "一週間", "ミナ", "手入れ")):
        y = 12 + 26 * row
        sheet.text(font, label, 10, y + 9, 12, (230, 230, 240))
        sheet.box(84, y - 1, 306, y + 9, (8, 10, 20), 0.9, 2)
    return sheet.rows()


def parameter_panel_b():
    font = load_font()
    sheet = Stacked(160, 150)
    sheet.box(1, 1, 159, 149, (24, 30, 52), 0.8, 8, (140, 160, 210))
    sheet.text(font, "備え", 8, 16, 11, (230, 230, 240))
    for m in range(6):
        y = 14 + 22 * m if m < 5 else 124
        sheet.box(74, y - 1, 156, y + (3 if m < 5 else 13), (8, 10, 20), 0.9, 1)
    return sheet.rows()


def bar_sheet(width, rows_per_look, colours):
    canvas = Canvas(width, rows_per_look * len(colours))
    for look, colour in enumerate(colours):
        for y in range(rows_per_look):
            shade = 1.0 - 0.35 * abs(y - rows_per_look / 2) / rows_per_look
            canvas.pixels[look * rows_per_look + y] = [
                mix(tuple(c * shade for c in colour), (255, 255, 255), 0.25 * x / width) for x in range(width)]
    return canvas


def name_marks():
    font = load_font()
    canvas = Canvas(21 * len(MARKS), 13, (40, 50, 80))
    for n, mark in enumerate(MARKS):
        letter_centred(canvas, font, mark, 21 * n + 10.5, 11, 11, (255, 236, 190))
    return canvas


def status_overlay():
    font = load_font()
    sheet = Stacked(560, 160)
    sheet.box(1, 1, 559, 159, vertical((34, 40, 70), (16, 20, 40), 1, 159), 0.93, 12, (200, 210, 250))
    sheet.text(font, "みんなのようす", 280, 30, 18, (255, 240, 200), centred=True)
    for row, label in enumerate(("体力", "技", "気分")):
        sheet.text(font, label, 12, 116 + 18 * row, 12, (190, 206, 240))
    for i, (name, _, _) in enumerate(PEOPLE):
        sheet.text(font, name, 100 * i + 90, 90, 14, (255, 240, 210), centred=True)
    return sheet.rows()


def digits():
    font = load_font()
    sheet = Stacked(80, 16)
    for d in range(10):
        sheet.text(font, str(d), 8 * d + 4, 14, 14, (255, 250, 230), centred=True)
    return sheet.rows()


def training_group():
    return {
        "sys_t_chara": (800, 1200, training_screen()),
        "sys_t_menu": (384, 192, option_plates()),
        "sys_t_ok0": (80, 192, confirm_button()),
        "sys_day": (160, 140, day_panel()),
        "sys_daynam": (40 * len(WEEKDAYS), 96, day_names()),
        "sys_daybot": status_button(),
        "sys_para0": (320, 200, parameter_panel_a()),
        "sys_para1": (160, 300, parameter_panel_b()),
        "sys_pbar": bar_sheet(220, 8, ((230, 170, 60), (90, 200, 120), (90, 150, 240))),
        "sys_pbar2": bar_sheet(80, 12, ((240, 200, 90),)),
        "sys_pnam": name_marks(),
        "sys_status": (560, 320, status_overlay()),
        "sys_stanam": (80, 32, digits()),
    }
