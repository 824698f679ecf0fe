"""The system pictures the engine draws its own screens with: the message window, the
click-wait marker, the choice plate, the backlog's scroll bar, cursor and replay strips,
the selection tree's plates, and the plain picture of the panic screen.
"""
import math

import picture_quickbar

from picture_kit import (Canvas, clamp_byte, coverage, edge, grey_row, load_font, letter, letter_centred,
                         mix, polygon, rounded_box_distance)

# --- System pictures ---------------------------------------------------------------------

WINDOW_WIDTH, WINDOW_HEIGHT = 800, 144
CLICK_WIDTH, CLICK_HEIGHT, CLICK_FRAMES = 16, 30, 8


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
        look.append(bytearray(look_row))
        mask.append(bytearray(grey_row(mask_row)))
        tint.append(bytearray(grey_row(tint_row)))
    # The quick buttons rest at their places; the engine lights them from its sheet.
    picture_quickbar.draw_rest_buttons(look, mask, tint)
    return [bytes(row) for row in look + mask], [bytes(row) for row in tint]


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


# --- Backlog -----------------------------------------------------------------------------

BAR_COLUMN, BAR_HEIGHT = 32, 568          # four columns: normal, lit arrows, pressed arrows, mask
UP_ARROW_ROWS, DOWN_ARROW_TOP, DOWN_ARROW_ROWS = 52, 522, 46
CURSOR_WIDTH, CURSOR_HEIGHT = 24, 16
STRIP_WIDTH, STRIP_HEIGHT = 256, 19


def arrow_cell(x, y, top, rows, pointing_up, look):
    """Colour and coverage of one pixel of an arrow button `rows` high from row `top`."""
    body = {"normal": (52, 64, 96), "lit": (96, 120, 176), "pressed": (190, 150, 70)}[look]
    box = rounded_box_distance(x, y - top, 16, rows / 2, 15, rows / 2 - 1, 6)
    tip, base = (top + 14, top + rows - 14) if pointing_up else (top + rows - 14, top + 14)
    triangle = polygon([(8, base), (24, base), (16, tip)])
    colour = mix((200, 214, 240), body, edge(box + 1.5))
    colour = mix(colour, (250, 250, 255) if look != "pressed" else (60, 40, 10), coverage(triangle, x, y))
    return colour, edge(box)


def bar_column(look):
    """One 32-pixel column of the bar: colours and mask values, row by row."""
    colours, masks = [], []
    for y in range(BAR_HEIGHT):
        row_colours, row_masks = [], []
        for x in range(BAR_COLUMN):
            if y < UP_ARROW_ROWS:
                colour, cover = arrow_cell(x, y, 0, UP_ARROW_ROWS, True, look)
            elif y >= DOWN_ARROW_TOP:
                colour, cover = arrow_cell(x, y, DOWN_ARROW_TOP, DOWN_ARROW_ROWS, False, look)
            else:  # the track between the arrows: a groove with a faint centre line
                d = rounded_box_distance(x, y - UP_ARROW_ROWS, 16, 235, 12, 234, 8)
                colour = mix((24, 28, 44), (70, 80, 110), 1 - edge(d + 2))
                if 15 <= x <= 16:
                    colour = mix(colour, (90, 100, 140), 0.6)
                cover = edge(d) * 0.85
            row_colours.append(colour)
            row_masks.append(clamp_byte(round(255 * cover)))
        colours.append(row_colours)
        masks.append(row_masks)
    return colours, masks


def backlog_bar():
    columns = [bar_column(look) for look in ("normal", "lit", "pressed")]
    rows = []
    for y in range(BAR_HEIGHT):
        row = bytearray()
        for colours, _ in columns:
            row += bytes(clamp_byte(round(c)) for p in colours[y] for c in p)
        row += grey_row(columns[0][1][y])
        rows.append(bytes(row))
    return rows


def stacked(draw, width, height):
    """A stacked-mask picture: the image over its mask. draw(x, y) -> (colour, cover)."""
    image, mask = [], []
    for y in range(height):
        image_row, mask_row = bytearray(), []
        for x in range(width):
            colour, cover = draw(x, y)
            image_row += bytes(clamp_byte(round(c)) for c in colour)
            mask_row.append(clamp_byte(round(255 * cover)))
        image.append(bytes(image_row))
        mask.append(grey_row(mask_row))
    return image + mask


def backlog_cursor(x, y):
    d = rounded_box_distance(x, y, CURSOR_WIDTH / 2, CURSOR_HEIGHT / 2, 12, 8, 5)
    colour = mix((255, 236, 180), mix((230, 170, 70), (150, 96, 30), y / CURSOR_HEIGHT), edge(d + 1.5))
    return colour, edge(d)


def replay_strip(lit):
    font = load_font()
    canvas = Canvas(STRIP_WIDTH, STRIP_HEIGHT)
    cover = [[0.0] * STRIP_WIDTH for _ in range(STRIP_HEIGHT)]
    body = (120, 84, 30) if lit else (36, 50, 86)
    rim = (255, 220, 140) if lit else (120, 150, 200)
    for y in range(STRIP_HEIGHT):
        for x in range(STRIP_WIDTH):
            d = rounded_box_distance(x, y, 100, 9.5, 98, 9, 8)
            canvas.pixels[y][x] = mix(rim, body, edge(d + 1.5))
            cover[y][x] = edge(d) * (0.95 if lit else 0.8)
    triangle = polygon([(10, 4), (10, 15), (19, 9.5)])
    for y in range(STRIP_HEIGHT):
        for x in range(6, 22):
            canvas.blend(x, y, (255, 250, 230), coverage(triangle, x, y))
    letter(canvas, font, "声をもう一度きく", 28, 15, 13, (255, 250, 235) if lit else (220, 230, 250))
    return stacked(lambda x, y: (canvas.pixels[y][x], cover[y][x]), STRIP_WIDTH, STRIP_HEIGHT)


# --- Selection tree ----------------------------------------------------------------------

TREE_WIDTH, TREE_HEIGHT = 136, 30


def tree_plates():
    """Four 136x30 strips stacked: normal plate, its mask, lit plate, its mask."""
    rows = []
    for lit in (False, True):
        plate_rows, mask_rows = [], []
        for y in range(TREE_HEIGHT):
            plate_row, mask_row = bytearray(), []
            for x in range(TREE_WIDTH):
                d = rounded_box_distance(x, y, TREE_WIDTH / 2, 15, 66, 13, 8)
                body = mix((200, 150, 70), (140, 90, 30), y / TREE_HEIGHT) if lit else \
                    mix((70, 90, 140), (30, 40, 76), y / TREE_HEIGHT)
                colour = mix((255, 236, 190) if lit else (170, 190, 230), body, edge(d + 1.5))
                plate_row += bytes(clamp_byte(round(c)) for c in colour)
                mask_row.append(clamp_byte(round(edge(d) * 235)))
            plate_rows.append(bytes(plate_row))
            mask_rows.append(grey_row(mask_row))
        rows += plate_rows + mask_rows
    return rows


# --- Panic screen ------------------------------------------------------------------------

def panic_picture():
    """A dull ledger that covers the game at once: a grid of figures, nothing to see."""
    font = load_font()
    canvas = Canvas(800, 600, (236, 236, 232))
    for y in range(0, 28):
        canvas.pixels[y] = [(70, 90, 130)] * 800
    letter(canvas, font, "収支表　第三四半期", 12, 20, 16, (255, 255, 255))
    for y in range(60, 600, 22):
        canvas.pixels[y] = [(190, 190, 186)] * 800
    for x in (0, 120, 260, 400, 540, 680):
        for y in range(40, 600):
            canvas.pixels[y][x] = (190, 190, 186)
    for r, y in enumerate(range(60, 578, 22)):
        letter(canvas, font, "項目%02d" % (r + 1), 8, y + 17, 13, (40, 40, 40))
        for c, x in enumerate((120, 260, 400, 540, 680)):
            value = (r * 7919 + c * 104729) % 90000 + 10000
            letter(canvas, font, "{:,}".format(value), x + 40, y + 17, 13, (40, 40, 40))
    return canvas


def window_group():
    window, tint = window_pictures()
    return {"sys_tw": (WINDOW_WIDTH, 2 * WINDOW_HEIGHT, window), "sys_tw1": (WINDOW_WIDTH, WINDOW_HEIGHT, tint),
            "sys_clickw": (CLICK_WIDTH * CLICK_FRAMES, 2 * CLICK_HEIGHT, click_marker()),
            "sys_sw": (2 * PLATE_WIDTH, PLATE_HEIGHT, option_plate())}


def backlog_group():
    return {"sys_bl_bar": (4 * BAR_COLUMN, BAR_HEIGHT, backlog_bar()),
            "sys_bl_cur": (CURSOR_WIDTH, 2 * CURSOR_HEIGHT, stacked(backlog_cursor, CURSOR_WIDTH, CURSOR_HEIGHT)),
            "sys_blVR": (STRIP_WIDTH, 2 * STRIP_HEIGHT, replay_strip(False)),
            "sys_blVR2": (STRIP_WIDTH, 2 * STRIP_HEIGHT, replay_strip(True))}


def tree_group():
    return {"sys_tree": (TREE_WIDTH, 4 * TREE_HEIGHT, tree_plates())}
