"""The demo's standing characters, each a picture and its mask (200x600): Mina, the
lighthouse keeper's granddaughter, and her grandfather with cap, beard and stick.

A character picture and its mask share the name after the first letter, which the engine
replaces by 'M' to find the mask; the picture is black wherever the mask is 0.
"""
from picture_kit import Canvas, ellipse, mix, paint, polygon, segment

HEIGHT = 600
CHARACTER_WIDTH = 200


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
