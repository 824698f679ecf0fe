"""The quick-button bar's pictures: the eight buttons drawn into the message window at
their places, the button sheet the engine lights them from, and the auto gauge.

Each button is a small rounded key with an icon. The window shows it at rest; the sheet
holds, per button column, the lit key, its mask, the key switched on and its mask.
"""
from picture_kit import Canvas, clamp_byte, coverage, edge, grey_row, mix, polygon, rounded_box_distance, segment

# kind: (x, y, width, height, sheet column, icon) in the 800x144 bar
BUTTONS = {
    1: (18, 4, 36, 30, 0, "skip"),
    2: (3, 36, 36, 30, 36, "auto"),
    3: (742, 32, 12, 12, 252, "hide"),
    4: (762, 81, 36, 30, 180, "save"),
    5: (746, 113, 36, 30, 216, "load"),
    6: (3, 81, 36, 30, 72, "log"),
    7: (762, 33, 36, 30, 144, "voice"),
    8: (18, 113, 36, 30, 108, "rewind"),
}
SHEET_WIDTH, SHEET_HEIGHT = 264, 120
GAUGE_X, GAUGE_TOP, GAUGE_WIDTH, GAUGE_HEIGHT = 41, 40, 6, 70

LOOKS = {  # body top, body bottom, rim, icon
    "rest": ((58, 70, 104), (28, 34, 58), (140, 156, 196), (196, 206, 230)),
    "lit": ((96, 128, 196), (48, 70, 128), (210, 226, 255), (255, 255, 255)),
    "on": ((236, 190, 96), (176, 120, 40), (255, 236, 180), (60, 36, 8)),
}


def triangles(w, h, pointing, count):
    """`count` triangles side by side in the middle of a w x h key."""
    shapes, size = [], h * 0.36
    total = size * count
    left = (w - total) / 2
    for i in range(count):
        x0, x1 = left + i * size, left + (i + 1) * size
        top, bottom, mid = h / 2 - size * 0.7, h / 2 + size * 0.7, h / 2
        shapes.append(polygon([(x0, top), (x1, mid), (x0, bottom)] if pointing > 0 else
                              [(x1, top), (x0, mid), (x1, bottom)]))
    return shapes


def icon_shapes(icon, w, h):
    cx, cy = w / 2, h / 2
    if icon == "skip":
        return triangles(w, h, 1, 2)
    if icon == "rewind":
        return triangles(w, h, -1, 2)
    if icon == "auto":
        return triangles(w, h, 1, 1) + [segment(cx + 7, cy - 7, cx + 7, cy + 7, 1.3)]
    if icon == "hide":
        return [segment(3, 3, w - 3, h - 3, 1.0), segment(w - 3, 3, 3, h - 3, 1.0)]
    if icon == "log":
        return [segment(cx - 9, cy + d, cx + 9, cy + d, 1.2) for d in (-6, 0, 6)]
    if icon == "voice":
        return [polygon([(cx - 9, cy - 3), (cx - 5, cy - 3), (cx, cy - 8), (cx, cy + 8), (cx - 5, cy + 3),
                         (cx - 9, cy + 3)]),
                segment(cx + 4, cy - 4, cx + 6, cy, 1.0), segment(cx + 6, cy, cx + 4, cy + 4, 1.0),
                segment(cx + 8, cy - 8, cx + 11, cy, 1.0), segment(cx + 11, cy, cx + 8, cy + 8, 1.0)]
    # save: an arrow down onto a tray; load: an arrow up out of it
    down = icon == "save"
    tip, tail = (cy + 3, cy - 9) if down else (cy - 9, cy + 3)
    return [segment(cx, tail, cx, tip, 1.4),
            polygon([(cx - 5, tip - 4 if down else tip + 4), (cx + 5, tip - 4 if down else tip + 4), (cx, tip)]),
            segment(cx - 9, cy + 8, cx + 9, cy + 8, 1.2), segment(cx - 9, cy + 5, cx - 9, cy + 8, 1.2),
            segment(cx + 9, cy + 5, cx + 9, cy + 8, 1.2)]


def key(w, h, icon, look):
    """One key: (colours, covers), each h rows of w values."""
    top, bottom, rim, ink = LOOKS[look]
    radius = 3 if h < 20 else 7
    shapes = icon_shapes(icon, w, h)
    colours, covers = [], []
    for y in range(h):
        colour_row, cover_row = [], []
        for x in range(w):
            d = rounded_box_distance(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, radius)
            colour = mix(rim, mix(top, bottom, y / h), edge(d + 1.5))
            colour = mix(colour, ink, max(coverage(s, x, y) for s in shapes))
            colour_row.append(colour)
            cover_row.append(edge(d) * (0.92 if look == "rest" else 1.0))
        colours.append(colour_row)
        covers.append(cover_row)
    return colours, covers


def draw_rest_buttons(look_rows, mask_rows, tint_rows):
    """Puts every button at rest, and the gauge's empty groove, into the window's look
    and mask (lists of bytearrays, 800 pixels each). The player's tint stays off them,
    or a dark tint would hide them."""
    for x0, y0, w, h, _, icon in BUTTONS.values():
        colours, covers = key(w, h, icon, "rest")
        for y in range(h):
            for x in range(w):
                c = covers[y][x]
                if c <= 0:
                    continue
                i = 3 * (x0 + x)
                old = tuple(look_rows[y0 + y][i:i + 3])
                look_rows[y0 + y][i:i + 3] = bytes(clamp_byte(round(v)) for v in mix(old, colours[y][x], c))
                m = max(mask_rows[y0 + y][i], clamp_byte(round(255 * c)))
                mask_rows[y0 + y][i:i + 3] = bytes([m] * 3)
                t = clamp_byte(round(tint_rows[y0 + y][i] * (1 - c)))
                tint_rows[y0 + y][i:i + 3] = bytes([t] * 3)
    for y in range(GAUGE_TOP - 1, GAUGE_TOP + GAUGE_HEIGHT + 1):
        for x in range(GAUGE_X - 1, GAUGE_X + GAUGE_WIDTH + 1):
            groove = (10, 12, 22) if GAUGE_X <= x < GAUGE_X + GAUGE_WIDTH and GAUGE_TOP <= y < GAUGE_TOP + GAUGE_HEIGHT \
                else (110, 122, 160)
            look_rows[y][3 * x:3 * x + 3] = bytes(groove)
            mask_rows[y][3 * x:3 * x + 3] = bytes([235] * 3)
            tint_rows[y][3 * x:3 * x + 3] = bytes(3)


def button_sheet():
    """"sys_qbtn": per button column, the lit key over its mask, then the key switched on
    over its mask."""
    rows = [bytearray(SHEET_WIDTH * 3) for _ in range(SHEET_HEIGHT)]
    for x0, y0, w, h, column, icon in BUTTONS.values():
        for part, look in ((0, "lit"), (2, "on")):
            colours, covers = key(w, h, icon, look)
            for y in range(h):
                for x in range(w):
                    i = 3 * (column + x)
                    rows[part * h + y][i:i + 3] = bytes(clamp_byte(round(v)) for v in colours[y][x])
                    rows[(part + 1) * h + y][i:i + 3] = bytes([clamp_byte(round(255 * covers[y][x]))] * 3)
    return [bytes(row) for row in rows]


def auto_gauge():
    """"SYS_AUTO_BAR": the filled gauge, amber at the top to green at the bottom, with a
    dark line between its ten steps of 7 rows."""
    rows = []
    for y in range(GAUGE_HEIGHT):
        colour = mix((250, 200, 80), (90, 220, 120), y / (GAUGE_HEIGHT - 1))
        if y % 7 == 0:
            colour = mix(colour, (20, 24, 40), 0.7)
        row = bytearray()
        for x in range(GAUGE_WIDTH):
            shade = 1.0 - 0.25 * abs(x - 2.5) / 2.5
            row += bytes(clamp_byte(round(c * shade)) for c in colour)
        rows.append(bytes(row))
    return rows


def quickbar_group():
    return {"sys_qbtn": (SHEET_WIDTH, SHEET_HEIGHT, button_sheet()),
            "SYS_AUTO_BAR": (GAUGE_WIDTH, GAUGE_HEIGHT, auto_gauge())}
