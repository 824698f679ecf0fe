"""The end roll's own picture: the sea under a clear starry sky, the lighthouse far off
on its cape sweeping one beam across the water. Dark all over, so that the credits'
white lettering reads anywhere on it.
"""
import math

from picture_kit import Canvas, ellipse, mix, paint, polygon

WIDTH, HEIGHT = 800, 600
HORIZON = 400
SKY_TOP, SKY_LOW = (4, 6, 22), (26, 34, 70)
SEA_TOP, SEA_LOW = (14, 22, 48), (2, 4, 12)


def credits_sea():
    canvas = Canvas(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        if y < HORIZON:
            colour = mix(SKY_TOP, SKY_LOW, (y / HORIZON) ** 1.8)
        else:
            colour = mix(SEA_TOP, SEA_LOW, ((y - HORIZON) / (HEIGHT - HORIZON)) ** 0.6)
        canvas.pixels[y] = [colour] * WIDTH
    seed = 23
    for _ in range(220):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % WIDTH, (seed // WIDTH) % (HORIZON - 30)
        canvas.blend(x, y, (255, 250, 235), 0.3 + (seed % 7) / 10)
    # The far cape and its tower at the right, small against the horizon.
    paint(canvas, polygon([(560, HORIZON + 2), (640, 382), (720, 376), (800, 380), (800, HORIZON + 2)]),
          (6, 6, 12), (560, 370, 800, HORIZON + 3))
    paint(canvas, polygon([(676, 378), (686, 378), (684, 344), (678, 344)]), (90, 92, 104), (670, 340, 690, 380))
    paint(canvas, ellipse(681, 342, 5, 4), (255, 236, 170), (674, 336, 689, 348))
    # The beam: a long faint wedge towards the left, brighter near the lamp.
    beam = polygon([(681, 342), (0, 250), (0, 330)])
    paint(canvas, beam, lambda x, y: (255, 240, 190), (0, 245, 682, 345), 0.12)
    # Its glitter on the sea below the beam.
    for y in range(HORIZON + 6, HEIGHT, 7):
        for x in range(0, WIDTH, 3):
            if math.sin(x * 0.05 + y * 1.7) > 0.96:
                canvas.blend(x, y, (150, 160, 200), 0.35 * (1 - (y - HORIZON) / (HEIGHT - HORIZON)))
    return {"ACREDITS_SEA": canvas}
