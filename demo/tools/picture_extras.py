"""The extras: the picture viewer's pages (the gallery, the endings to replay, the music
room) with their lit looks, plates, completion digits and track plates, the tall picture
of the lighthouse the gallery scrolls, and the recollection screen with its lit look and
the sub-list strip. Positions follow "view" and the recollection screen's fixed layout.
"""
from picture_kit import Canvas, letter, letter_centred, load_font, mix
from picture_rooms import fill, grandfather_room, lamp_room, plate, shade
from picture_scenes import DAWN, DUSK, NIGHT, background, draw_sky_and_sea

WIDTH, HEIGHT = 800, 600
THUMB_W, THUMB_H = 200, 150
TABS = [("絵", (440, 8, 540, 44)), ("結末", (550, 8, 650, 44)), ("音楽", (660, 8, 760, 44))]
EXIT_BOX = (620, 530, 780, 580)
GALLERY_SLOTS = [(60, 110), (300, 110), (540, 110), (60, 300), (300, 300), (540, 300)]
SCENE_SLOTS = [(60, 180), (300, 180), (540, 180)]
BACKDROP_TOP, BACKDROP_BOTTOM = (16, 22, 46), (6, 8, 20)


def copy(canvas):
    out = Canvas(canvas.width, canvas.height)
    out.pixels = [list(row) for row in canvas.pixels]
    return out


def shrink(picture, factor, height=None):
    """Every factor-th pixel, as a thumbnail; `height` rows of it at most."""
    rows = picture.height // factor if height is None else height
    out = Canvas(picture.width // factor, rows)
    for y in range(rows):
        source = picture.pixels[y * factor]
        out.pixels[y] = [source[x * factor] for x in range(out.width)]
    return out


def paste(canvas, picture, x0, y0):
    for y in range(picture.height):
        canvas.pixels[y0 + y][x0:x0 + picture.width] = list(picture.pixels[y])


def backdrop():
    canvas = Canvas(WIDTH, HEIGHT)
    fill(canvas, (0, 0, WIDTH, HEIGHT), lambda x, y: mix(BACKDROP_TOP, BACKDROP_BOTTOM, y / HEIGHT))
    return canvas


def button(canvas, font, caption, box, lit, size=22):
    body = (lambda y: mix((150, 104, 44), (96, 58, 22), (y - box[1]) / 40)) if lit else \
        (lambda y: mix((40, 50, 86), (16, 20, 44), (y - box[1]) / 40))
    plate(canvas, box, body, (255, 226, 150) if lit else (150, 170, 210))
    colour = (255, 246, 214) if lit else (220, 226, 240)
    letter_centred(canvas, font, caption, (box[0] + box[2]) / 2, box[3] - (box[3] - box[1] - size) // 2 - 4, size,
                   colour, shadow=(0, 0, 0))


def frame(canvas, x, y, colour):
    fill(canvas, (x - 3, y - 3, x + THUMB_W + 3, y), colour)
    fill(canvas, (x - 3, y + THUMB_H, x + THUMB_W + 3, y + THUMB_H + 3), colour)
    fill(canvas, (x - 3, y, x, y + THUMB_H), colour)
    fill(canvas, (x + THUMB_W, y, x + THUMB_W + 3, y + THUMB_H), colour)


def page_pair(font, title, own_tab, thumbs, slots, extra=None):
    """A viewer page and its lit look: the thumbnails at their corners, the view tabs and
    EXIT; in the lit look every thumbnail is brighter and every button lit."""
    page = backdrop()
    letter(page, font, title, 40, 38, 24, (230, 220, 200))
    for picture, (x, y) in zip(thumbs, slots):
        paste(page, picture, x, y)
        frame(page, x, y, (120, 130, 160))
    if extra:
        extra(page)
    lit = copy(page)
    for (x, y) in slots[:len(thumbs)]:
        shade(lit, (x, y, x + THUMB_W, y + THUMB_H), 0.25)
        frame(lit, x, y, (255, 226, 150))
    for index, (caption, box) in enumerate(TABS):
        button(page, font, caption, box, index == own_tab)
        button(lit, font, caption, box, True)
    button(page, font, "もどる", EXIT_BOX, False)
    button(lit, font, "もどる", EXIT_BOX, True)
    return page, lit


def tower():
    """The lighthouse seen from its foot, 800x1200: the gallery scrolls it."""
    canvas = Canvas(WIDTH, 1200)
    sky = Canvas(WIDTH, HEIGHT)
    draw_sky_and_sea(sky, DAWN)
    for y in range(1200):
        canvas.pixels[y] = list(sky.pixels[min(y // 2, HEIGHT - 1)])
    fill(canvas, (330, 160, 470, 1200), lambda x, y: DAWN["stripe"] if (y // 160) % 2 else DAWN["tower"])
    fill(canvas, (310, 90, 490, 160), (60, 56, 64))
    fill(canvas, (340, 30, 460, 90), lambda x, y: mix(DAWN["lamp"], (255, 200, 120), (y - 30) / 60))
    fill(canvas, (0, 1080, WIDTH, 1200), DAWN["land"])
    return canvas


def plates():
    """The cover over a locked entry and the lighter one over a partly seen entry, each
    the picture beside its mask."""
    font = load_font()
    pictures = {}
    for name, strength in (("VW_PLATE", 255), ("VW_PLATE2", 150)):
        sheet = Canvas(2 * THUMB_W, THUMB_H)
        fill(sheet, (0, 0, THUMB_W, THUMB_H), lambda x, y: mix((48, 52, 70), (28, 30, 44), y / THUMB_H))
        letter_centred(sheet, font, "？", THUMB_W / 2, 100, 60, (150, 156, 190))
        fill(sheet, (THUMB_W, 0, 2 * THUMB_W, THUMB_H), (strength, strength, strength))
        pictures[name] = sheet
    return pictures


def digits():
    font = load_font()
    sheet = Canvas(240, 36, BACKDROP_TOP)
    for d in range(10):
        letter_centred(sheet, font, str(d), 24 * d + 12, 31, 32, (255, 226, 150), shadow=(0, 0, 0))
    return sheet


def track_plate(font, caption):
    sheet = Canvas(320, 60)
    fill(sheet, (0, 0, 320, 60), lambda x, y: mix((40, 50, 86), (16, 20, 44), y / 60))
    letter(sheet, font, caption, 16, 40, 24, (255, 240, 210))
    return sheet


def viewer_group():
    font = load_font()
    scenes = [background(DUSK), background(NIGHT), background(DAWN), lamp_room(), grandfather_room()]
    tall = tower()
    thumbs = [shrink(p, 4) for p in scenes] + [shrink(tall, 4, THUMB_H)]

    def completion(page):
        letter(page, font, "見た絵", 160, 34, 20, (200, 200, 220))
        letter(page, font, "％", 344, 34, 24, (255, 226, 150))
    gallery, gallery_lit = page_pair(font, "おまけ", 0, thumbs, GALLERY_SLOTS, completion)
    endings = [shrink(background(NIGHT), 4), shrink(background(DAWN), 4), shrink(lamp_room(), 4)]

    def caption_band(page):
        # The viewer writes the hovered ending's caption here in black.
        plate(page, (200, 415, 620, 453), lambda y: mix((236, 226, 204), (206, 194, 170), (y - 415) / 38), (150, 130, 100))
    scene, scene_lit = page_pair(font, "結末", 1, endings, SCENE_SLOTS, caption_band)
    record = Canvas(THUMB_W, THUMB_H)
    fill(record, (0, 0, THUMB_W, THUMB_H), lambda x, y: mix((60, 40, 30), (20, 14, 10), y / THUMB_H))
    letter_centred(record, font, "灯台のテーマ", THUMB_W / 2, 86, 22, (255, 236, 200))

    def music_buttons(page):
        button(page, font, "再生", (60, 480, 180, 520), False)
        button(page, font, "停止", (200, 480, 320, 520), False)
    music, music_lit = page_pair(font, "音楽", 2, [record], SCENE_SLOTS, music_buttons)
    button(music_lit, font, "再生", (60, 480, 180, 520), True)
    button(music_lit, font, "停止", (200, 480, 320, 520), True)
    pictures = {"VW_CG": gallery, "VW_CG_L": gallery_lit, "VW_SC": scene, "VW_SC_L": scene_lit,
                "VW_MU": music, "VW_MU_L": music_lit, "ATOWER": tall, "sys_vwnum": digits(),
                "ssd01": track_plate(font, "♪ 灯台のテーマ"), "ssd81": track_plate(font, "♪ もう一度")}
    pictures.update(plates())
    return pictures


# --- Recollection ---------------------------------------------------------------------------

CHAPTER_TABS = [(56, 26, 234, 48), (246, 26, 424, 48)]
CHAPTER_NAMES = ["岬", "夜"]
RECOLLECTION_BUTTONS = [("とじる", (626, 0, 798, 34)), ("再生", (707, 531, 787, 600)),
                        ("消す", (550, 531, 630, 600)), ("名前", (473, 531, 553, 600))]


def recollection_group():
    font = load_font()
    screen = backdrop()
    fill(screen, (20, 134, 510, 480), (10, 12, 30))
    fill(screen, (476, 41, 789, 455), lambda x, y: mix((30, 34, 60), (14, 16, 34), (y - 41) / 414))
    letter(screen, font, "回想", 20, 22, 20, (230, 220, 200))
    lit = copy(screen)
    for name, box in zip(CHAPTER_NAMES, CHAPTER_TABS):
        button(screen, font, name, box, False, 16)
        button(lit, font, name, box, True, 16)
    for k in range(10):
        x, y = 470 + 66 * (k % 5), 467 + 32 * (k // 5)
        button(screen, font, str(k + 1), (x + 2, y + 2, x + 64, y + 30), False, 16)
        button(lit, font, str(k + 1), (x + 2, y + 2, x + 64, y + 30), True, 16)
    for caption, box in RECOLLECTION_BUTTONS:
        button(screen, font, caption, box, False, 18)
        button(lit, font, caption, box, True, 18)
    strip = Canvas(40, 92)
    for column, look in ((0, False), (20, True)):
        for row, name in enumerate(("夜", "昔")):
            box = (column, 46 * row, column + 20, 46 * row + 46)
            fill(strip, box, (150, 104, 44) if look else (40, 50, 86))
            letter_centred(strip, font, name, column + 10, 46 * row + 30, 16, (255, 246, 214))
    return {"ss_kaiso": screen, "ss_kaiso2": lit, "ss_kaiso_p": strip}
