"""A small anti-aliased rasteriser and PNG writer (standard library only).

Shapes are sampled on a finer grid (ss x ss samples per pixel) and averaged on output, which
gives clean edges at icon sizes."""

import math
import struct
import zlib

# 5 x 7 capitals, digits and a few signs; each glyph is seven rows of five bits.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11100 10010 10001 10001 10001 10010 11100",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "-": "00000 00000 00000 11111 00000 00000 00000", ".": "00000 00000 00000 00000 00000 01100 01100",
    "/": "00001 00001 00010 00100 01000 10000 10000", "+": "00000 00100 00100 11111 00100 00100 00000",
    ":": "00000 01100 01100 00000 01100 01100 00000", "?": "01110 10001 00001 00010 00100 00000 00100",
    "!": "00100 00100 00100 00100 00100 00000 00100", " ": "00000 00000 00000 00000 00000 00000 00000",
    "i": "00100 00000 01100 00100 00100 00100 01110",
}


def colour(value):
    """0xAARRGGBB or (r, g, b[, a]) -> (r, g, b, a) floats 0..1."""
    if isinstance(value, int):
        return ((value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0,
                (value >> 24 & 255) / 255.0)
    r, g, b = value[:3]
    a = value[3] if len(value) > 3 else 255
    return r / 255.0, g / 255.0, b / 255.0, a / 255.0


class Canvas:
    def __init__(self, width, height, ss=4):
        self.w, self.h, self.ss = width, height, ss
        self.sw, self.sh = width * ss, height * ss
        n = self.sw * self.sh
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    # -- painting on the fine grid; coordinates are in pixels of the final image --
    def _fill(self, x0, y0, x1, y1, inside, col):
        cr, cg, cb, ca = colour(col)
        ss = self.ss
        ix0 = max(0, int(math.floor(x0 * ss)))
        iy0 = max(0, int(math.floor(y0 * ss)))
        ix1 = min(self.sw, int(math.ceil(x1 * ss)))
        iy1 = min(self.sh, int(math.ceil(y1 * ss)))
        inv = 1.0 / ss
        r, g, b, a = self.r, self.g, self.b, self.a
        for sy in range(iy0, iy1):
            py = (sy + 0.5) * inv
            row = sy * self.sw
            for sx in range(ix0, ix1):
                px = (sx + 0.5) * inv
                if inside(px, py):
                    i = row + sx
                    k = 1.0 - ca
                    r[i] = cr * ca + r[i] * k
                    g[i] = cg * ca + g[i] * k
                    b[i] = cb * ca + b[i] * k
                    a[i] = ca + a[i] * k

    def rect(self, x, y, w, h, col):
        self._fill(x, y, x + w, y + h, lambda px, py: x <= px < x + w and y <= py < y + h, col)

    def round_rect(self, x, y, w, h, radius, col):
        def inside(px, py):
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and x <= px <= x + w and y <= py <= y + h
        self._fill(x, y, x + w, y + h, inside, col)

    def frame(self, x, y, w, h, t, col, radius=0):
        def inside(px, py):
            def within(xx, yy, ww, hh, rr):
                if not (xx <= px <= xx + ww and yy <= py <= yy + hh):
                    return False
                if rr <= 0:
                    return True
                cx = min(max(px, xx + rr), xx + ww - rr)
                cy = min(max(py, yy + rr), yy + hh - rr)
                return (px - cx) ** 2 + (py - cy) ** 2 <= rr * rr
            return within(x, y, w, h, radius) and not within(x + t, y + t, w - 2 * t, h - 2 * t, max(0, radius - t))
        self._fill(x, y, x + w, y + h, inside, col)

    def ellipse(self, cx, cy, rx, ry, col):
        self._fill(cx - rx, cy - ry, cx + rx, cy + ry,
                   lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0, col)

    def circle(self, cx, cy, radius, col):
        self.ellipse(cx, cy, radius, radius, col)

    def ring(self, cx, cy, radius, t, col, start=None, end=None):
        """A circle outline; start and end (degrees, clockwise from 3 o'clock) make it an arc."""
        def inside(px, py):
            d = math.hypot(px - cx, py - cy)
            if not (radius - t / 2.0 <= d <= radius + t / 2.0):
                return False
            if start is None:
                return True
            ang = math.degrees(math.atan2(py - cy, px - cx)) % 360
            s, e = start % 360, end % 360
            return s <= ang <= e if s <= e else ang >= s or ang <= e
        self._fill(cx - radius - t, cy - radius - t, cx + radius + t, cy + radius + t, inside, col)

    def line(self, x0, y0, x1, y1, t, col):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        half = t / 2.0

        def inside(px, py):
            u = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            qx, qy = x0 + u * dx - px, y0 + u * dy - py
            return qx * qx + qy * qy <= half * half
        self._fill(min(x0, x1) - t, min(y0, y1) - t, max(x0, x1) + t, max(y0, y1) + t, inside, col)

    def polyline(self, points, t, col):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, t, col)

    def polygon(self, points, col):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        n = len(points)

        def inside(px, py):
            hit = False
            j = n - 1
            for i in range(n):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._fill(min(xs), min(ys), max(xs), max(ys), inside, col)

    def text(self, x, y, message, col, scale=1.0, spacing=1.0):
        cursor = x
        for ch in message:
            glyph = FONT.get(ch, FONT.get(ch.upper(), FONT[" "]))
            for row, bits in enumerate(glyph.split()):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(cursor + column * scale, y + row * scale, scale, scale, col)
            cursor += (5 + spacing) * scale

    @staticmethod
    def text_width(message, scale=1.0, spacing=1.0):
        return len(message) * (5 + spacing) * scale - spacing * scale

    def centred_text(self, cx, cy, message, col, scale=1.0):
        self.text(cx - self.text_width(message, scale) / 2.0, cy - 3.5 * scale, message, col, scale)

    def vertical_gradient(self, top, bottom):
        """Fills the whole canvas from one colour at the top to another at the bottom."""
        t0, t1 = colour(top), colour(bottom)
        for sy in range(self.sh):
            f = sy / max(1, self.sh - 1)
            c = [t0[i] + (t1[i] - t0[i]) * f for i in range(4)]
            row = sy * self.sw
            for sx in range(self.sw):
                i = row + sx
                self.r[i], self.g[i], self.b[i], self.a[i] = c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]

    # -- output --
    def pixels(self):
        ss, sw = self.ss, self.sw
        n = float(ss * ss)
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                r = g = b = a = 0.0
                for sy in range(y * ss, y * ss + ss):
                    base = sy * sw + x * ss
                    for i in range(base, base + ss):
                        r += self.r[i]
                        g += self.g[i]
                        b += self.b[i]
                        a += self.a[i]
                a /= n
                if a > 0:
                    r, g, b = r / n / a, g / n / a, b / n / a
                row += bytes((int(round(min(1.0, r) * 255)), int(round(min(1.0, g) * 255)),
                              int(round(min(1.0, b) * 255)), int(round(a * 255))))
            rows.append(bytes(row))
        return rows


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG; each row takes the filter that leaves the smallest sum of bytes."""
    raw = bytearray()
    previous = bytes(width * 4)
    for row in rows:
        candidates = []
        for kind in range(5):
            out = bytearray(len(row))
            for i, value in enumerate(row):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                upleft = previous[i - 4] if i >= 4 else 0
                if kind == 0:
                    pred = 0
                elif kind == 1:
                    pred = left
                elif kind == 2:
                    pred = up
                elif kind == 3:
                    pred = (left + up) // 2
                else:
                    p = left + up - upleft
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                    pred = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                out[i] = (value - pred) & 255
            candidates.append((sum(min(v, 256 - v) for v in out), kind, out))
        _, kind, out = min(candidates, key=lambda c: c[0])
        raw.append(kind)
        raw += out
        previous = row

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
