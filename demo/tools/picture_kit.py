"""Drawing tools shared by the demo's picture makers: PNG and BMP output, colours, a
canvas with soft-edged shapes, and lettering from an installed TrueType font.

Everything here uses the standard library alone and is deterministic: the same inputs
always give the same bytes.
"""
import math
import os
import struct
import zlib

# --- PNG output --------------------------------------------------------------------------

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp=3):
    """Each row with the filter that leaves the smallest sum of bytes (the usual rule)."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = [
            (0, row),
            (1, bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(row)))),
            (2, bytes((row[i] - previous[i]) & 0xFF for i in range(len(row)))),
            (4, bytes((row[i] - paeth(row[i - bpp] if i >= bpp else 0, previous[i],
                                      previous[i - bpp] if i >= bpp else 0)) & 0xFF
                      for i in range(len(row)))),
        ]
        kind, data = min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a bytes object of width * 3 RGB bytes."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = zlib.compress(filter_rows(pixels), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))


# --- Colour helpers ----------------------------------------------------------------------

def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp_byte(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            self.pixels[y][x] = mix(self.pixels[y][x], colour, alpha)

    def rows(self):
        return [bytes(clamp_byte(c) for p in row for c in p) for row in self.pixels]


# --- Shapes ------------------------------------------------------------------------------

def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def polygon(points):
    return lambda x, y: inside_polygon(points, x, y)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def test(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= half_width * half_width
    return test


def coverage(shape, x, y):
    """How much of pixel (x, y) the shape covers, 0..1: 16 samples where the corners and
    the centre disagree, else all or nothing."""
    probes = [shape(x + 0.5, y + 0.5), shape(x + 0.05, y + 0.05), shape(x + 0.95, y + 0.05),
              shape(x + 0.05, y + 0.95), shape(x + 0.95, y + 0.95)]
    if all(probes):
        return 1.0
    if not any(probes):
        return 0.0
    hits = sum(shape(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
    return hits / 16.0


def paint(canvas, shape, colour, box, alpha=1.0):
    """Paints the shape within box (x0, y0, x1, y1); colour may be a function of (x, y)."""
    x0, y0, x1, y1 = box
    for y in range(max(0, y0), min(canvas.height, y1)):
        for x in range(max(0, x0), min(canvas.width, x1)):
            c = coverage(shape, x, y)
            if c > 0:
                canvas.blend(x, y, colour(x, y) if callable(colour) else colour, c * alpha)




def rounded_box_distance(x, y, cx, cy, half_width, half_height, radius):
    """Signed distance from the pixel centre to a rounded rectangle: negative inside."""
    dx = abs(x + 0.5 - cx) - (half_width - radius)
    dy = abs(y + 0.5 - cy) - (half_height - radius)
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - radius


def edge(distance):
    """Coverage of a pixel whose centre lies `distance` outside an edge."""
    return min(max(0.5 - distance, 0.0), 1.0)


def grey_row(values):
    return bytes(v for value in values for v in (value, value, value))


def write_bmp(path, canvas):
    """A plain 24-bit BMP, rows bottom-up in blue, green, red order."""
    stride = (canvas.width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(canvas.rows()):
        for x in range(canvas.width):
            r, g, b = row[3 * x:3 * x + 3]
            pixels += bytes((b, g, r))
        pixels += bytes(stride - canvas.width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


# --- Lettering ---------------------------------------------------------------------------

FONT_PATHS = [
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
]


class Font:
    """Glyph outlines read straight from a TrueType file (cmap format 4, glyf)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        count = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag] = offset
        head, maxp, loca = tables[b"head"], tables[b"maxp"], tables[b"loca"]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        long_offsets = struct.unpack(">h", data[head + 50:head + 52])[0] == 1
        glyphs = struct.unpack(">H", data[maxp + 4:maxp + 6])[0]
        if long_offsets:
            self.loca = struct.unpack(">%dI" % (glyphs + 1), data[loca:loca + 4 * (glyphs + 1)])
        else:
            self.loca = [2 * v for v in struct.unpack(">%dH" % (glyphs + 1), data[loca:loca + 2 * (glyphs + 1)])]
        self.glyf = tables[b"glyf"]
        hhea, self.hmtx = tables[b"hhea"], tables[b"hmtx"]
        self.metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        self.cmap = self._unicode_subtable(tables[b"cmap"])

    def _unicode_subtable(self, cmap):
        data = self.data
        for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[cmap + offset:cmap + offset + 2])[0] == 4:
                return cmap + offset
        raise ValueError("no Unicode character map")

    def glyph_index(self, char):
        data, base, code = self.data, self.cmap, ord(char)
        segments = struct.unpack(">H", data[base + 6:base + 8])[0] // 2
        ends = base + 14
        starts = ends + 2 * segments + 2
        deltas, ranges = starts + 2 * segments, starts + 4 * segments
        for s in range(segments):
            end = struct.unpack(">H", data[ends + 2 * s:ends + 2 * s + 2])[0]
            if code > end:
                continue
            start = struct.unpack(">H", data[starts + 2 * s:starts + 2 * s + 2])[0]
            if code < start:
                return 0
            delta = struct.unpack(">h", data[deltas + 2 * s:deltas + 2 * s + 2])[0]
            range_offset = struct.unpack(">H", data[ranges + 2 * s:ranges + 2 * s + 2])[0]
            if range_offset == 0:
                return (code + delta) & 0xFFFF
            at = ranges + 2 * s + range_offset + 2 * (code - start)
            index = struct.unpack(">H", data[at:at + 2])[0]
            return (index + delta) & 0xFFFF if index else 0
        return 0

    def advance(self, index):
        at = self.hmtx + 4 * min(index, self.metrics - 1)
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def contours(self, index, dx=0, dy=0):
        """The glyph's closed outlines in font units, each a list of (x, y, on_curve)."""
        data, at = self.data, self.glyf + self.loca[index]
        if self.loca[index] == self.loca[index + 1]:
            return []
        count = struct.unpack(">h", data[at:at + 2])[0]
        if count < 0:
            return self._composite(at + 10, dx, dy)
        ends = struct.unpack(">%dH" % count, data[at + 10:at + 10 + 2 * count])
        p = at + 10 + 2 * count
        p += 2 + struct.unpack(">H", data[p:p + 2])[0]
        total = ends[-1] + 1 if count else 0
        flags = []
        while len(flags) < total:
            flag = data[p]
            p += 1
            repeat = 1
            if flag & 8:
                repeat += data[p]
                p += 1
            flags += [flag] * repeat
        coordinates = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags[:total]:
                if flag & short_bit:
                    value += data[p] if flag & same_bit else -data[p]
                    p += 1
                elif not flag & same_bit:
                    value += struct.unpack(">h", data[p:p + 2])[0]
                    p += 2
                values.append(value)
            coordinates.append(values)
        points = [(x + dx, y + dy, bool(f & 1)) for x, y, f in zip(coordinates[0], coordinates[1], flags)]
        outlines, first = [], 0
        for end in ends:
            outlines.append(points[first:end + 1])
            first = end + 1
        return outlines

    def _composite(self, p, dx, dy):
        data, outlines = self.data, []
        while True:
            flags, index = struct.unpack(">HH", data[p:p + 4])
            p += 4
            if flags & 1:
                a, b = struct.unpack(">hh", data[p:p + 4])
                p += 4
            else:
                a, b = struct.unpack(">bb", data[p:p + 2])
                p += 2
            p += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
            outlines += self.contours(index, dx + (a if flags & 2 else 0), dy + (b if flags & 2 else 0))
            if not flags & 0x20:
                return outlines


def load_font():
    for path in FONT_PATHS:
        if os.path.isfile(path):
            return Font(path)
    raise SystemExit("make_pictures: no Japanese TrueType font (install fonts-ipafont-gothic)")


def flatten(outline, scale, x0, y0):
    """Straight edges in pixel coordinates; quadratic curves become short segments."""
    points = [(x0 + x * scale, y0 - y * scale, on) for x, y, on in outline]
    if not points:
        return []
    # Start on an on-curve point; between two off-curve points lies an implied one.
    expanded = []
    for i, (x, y, on) in enumerate(points):
        nx, ny, non = points[(i + 1) % len(points)]
        expanded.append((x, y, on))
        if not on and not non:
            expanded.append(((x + nx) / 2, (y + ny) / 2, True))
    start = next((i for i, p in enumerate(expanded) if p[2]), 0)
    expanded = expanded[start:] + expanded[:start]
    path, i = [expanded[0][:2]], 1
    while i <= len(expanded):
        x, y, on = expanded[i % len(expanded)]
        if on:
            path.append((x, y))
            i += 1
            continue
        ex, ey, _ = expanded[(i + 1) % len(expanded)]
        sx, sy = path[-1]
        for k in range(1, 7):
            t = k / 6
            path.append(((1 - t) ** 2 * sx + 2 * t * (1 - t) * x + t * t * ex,
                         (1 - t) ** 2 * sy + 2 * t * (1 - t) * y + t * t * ey))
        i += 2
    return [(path[k], path[k + 1]) for k in range(len(path) - 1)]


def text_width(font, text, size):
    return sum(font.advance(font.glyph_index(c)) for c in text) * size / font.units


def letter(canvas, font, text, x, baseline, size, colour, alpha=1.0):
    """Draws `text` with its left edge at x on the baseline, `size` pixels to the em;
    coverage comes from 4 sub-rows per pixel with exact span ends (non-zero winding)."""
    scale, edges, pen = size / font.units, [], x
    for char in text:
        index = font.glyph_index(char)
        for outline in font.contours(index):
            edges += flatten(outline, scale, pen, baseline)
        pen += font.advance(index) * scale
    if not edges:
        return
    top = max(0, int(min(min(a[1], b[1]) for a, b in edges)))
    bottom = min(canvas.height, int(max(max(a[1], b[1]) for a, b in edges)) + 1)
    for row in range(top, bottom):
        cover = {}
        for sub in range(4):
            sy = row + (sub + 0.5) / 4
            crossings = []
            for (ax, ay), (bx, by) in edges:
                if (ay <= sy < by) or (by <= sy < ay):
                    crossings.append((ax + (sy - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
            crossings.sort()
            winding = 0
            for k, (cx, direction) in enumerate(crossings[:-1]):
                winding += direction
                if winding != 0:
                    add_span(cover, cx, crossings[k + 1][0])
        for px, amount in cover.items():
            canvas.blend(px, row, colour, min(1.0, amount / 4) * alpha)


def add_span(cover, left, right):
    first, last = int(math.floor(left)), int(math.floor(right))
    if first == last:
        cover[first] = cover.get(first, 0.0) + right - left
        return
    cover[first] = cover.get(first, 0.0) + first + 1 - left
    for px in range(first + 1, last):
        cover[px] = cover.get(px, 0.0) + 1.0
    cover[last] = cover.get(last, 0.0) + right - last


def letter_centred(canvas, font, text, centre_x, baseline, size, colour, shadow=None):
    x = centre_x - text_width(font, text, size) / 2
    if shadow:
        letter(canvas, font, text, x + 2, baseline + 2, size, shadow, 0.8)
    letter(canvas, font, text, x, baseline, size, colour)
