# SPDX-License-Identifier: GPL-2.0-or-later
"""A small painter for the demo's pictures: polygons with antialiased edges,
shaded fills, glows and value noise on a float RGB canvas.

Standard library only. Nothing here draws from a global random state, so a
picture comes out the same, byte for byte, on every run.
"""

import math


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def hex_colour(text):
    """'#rrggbb' -> (r, g, b) floats."""
    text = text.lstrip("#")
    return (float(int(text[0:2], 16)), float(int(text[2:4], 16)), float(int(text[4:6], 16)))


def hash2(i, j, seed=0):
    h = (i * 374761393 + j * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


def noise(x, y, seed=0):
    """Smooth value noise in [0, 1)."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = hash2(ix, iy, seed)
    b = hash2(ix + 1, iy, seed)
    c = hash2(ix, iy + 1, seed)
    d = hash2(ix + 1, iy + 1, seed)
    top = a + (b - a) * fx
    return top + ((c + (d - c) * fx) - top) * fy


def fbm(x, y, octaves=3, seed=0):
    total, amplitude, norm = 0.0, 1.0, 0.0
    for octave in range(octaves):
        total += amplitude * noise(x, y, seed + octave * 17)
        norm += amplitude
        amplitude *= 0.5
        x, y = x * 2.03, y * 2.03
    return total / norm


class Random:
    """A fixed-seed generator of its own (an LCG), for stars and stones."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next()


def ellipse_points(cx, cy, rx, ry, n=None, start=0.0, end=2 * math.pi):
    if n is None:
        n = max(12, int(max(rx, ry) * 1.5))
    full = abs(end - start - 2 * math.pi) < 1e-9
    count = n if full else n + 1
    return [(cx + rx * math.cos(start + (end - start) * k / n),
             cy + ry * math.sin(start + (end - start) * k / n)) for k in range(count)]


class Canvas:
    """RGB floats 0..255 plus coverage; a sprite starts with coverage 0.

    Colours are kept premultiplied by coverage, so the edges of a sprite
    never darken towards the colour it started with.
    """

    def __init__(self, w, h, colour=(0.0, 0.0, 0.0), opaque=True):
        self.w, self.h = w, h
        a = 1.0 if opaque else 0.0
        self.r = [colour[0] * a] * (w * h)
        self.g = [colour[1] * a] * (w * h)
        self.b = [colour[2] * a] * (w * h)
        self.a = [a] * (w * h)

    # ------------------------------------------------------------ coverage

    def _coverage(self, points, ss=4):
        """Yields (y, x0, x1, cover) rows of a polygon (even-odd rule)."""
        edges = []
        n = len(points)
        for k in range(n):
            x0, y0 = points[k]
            x1, y1 = points[(k + 1) % n]
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
        if not edges:
            return
        ys = [p[1] for p in points]
        xs = [p[0] for p in points]
        top = max(0, int(math.floor(min(ys))))
        bottom = min(self.h, int(math.ceil(max(ys))))
        left = max(0, int(math.floor(min(xs))))
        right = min(self.w, int(math.ceil(max(xs))) + 1)
        if left >= right:
            return
        width = right - left
        weight = 1.0 / ss
        for y in range(top, bottom):
            diff = [0.0] * (width + 2)
            cover = [0.0] * (width + 1)
            for s in range(ss):
                sy = y + (s + 0.5) * weight
                cross = []
                for (x0, y0, x1, y1) in edges:
                    if (y0 <= sy < y1) or (y1 <= sy < y0):
                        cross.append(x0 + (sy - y0) * (x1 - x0) / (y1 - y0))
                cross.sort()
                for k in range(0, len(cross) - 1, 2):
                    a = min(max(cross[k], left), right) - left
                    b = min(max(cross[k + 1], left), right) - left
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    if ia == ib:
                        cover[ia] += (b - a) * weight
                        continue
                    cover[ia] += (ia + 1 - a) * weight
                    diff[ia + 1] += weight
                    diff[ib] -= weight
                    if ib < width:
                        cover[ib] += (b - ib) * weight
            run = 0.0
            for x in range(width):
                run += diff[x]
                cover[x] += run
            yield y, left, right, cover

    def _blend(self, i, colour, c):
        keep = 1.0 - c
        self.r[i] = self.r[i] * keep + colour[0] * c
        self.g[i] = self.g[i] * keep + colour[1] * c
        self.b[i] = self.b[i] * keep + colour[2] * c
        self.a[i] = self.a[i] * keep + c

    # ------------------------------------------------------------- shapes

    def polygon(self, points, colour, alpha=1.0, shader=None):
        """Fills a polygon; shader(x, y) -> colour replaces the flat colour."""
        w = self.w
        for y, left, right, cover in self._coverage(points):
            base = y * w + left
            for x in range(right - left):
                c = cover[x]
                if c <= 0.0005:
                    continue
                if c > 1.0:
                    c = 1.0
                col = shader(left + x + 0.5, y + 0.5) if shader else colour
                self._blend(base + x, col, c * alpha)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0, shader=None):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, alpha, shader)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0, shader=None):
        self.polygon(ellipse_points(cx, cy, rx, ry), colour, alpha, shader)

    def line(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)],
                     colour, alpha)

    def polyline(self, points, width, colour, alpha=1.0):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, width, colour, alpha)
        if width > 2:
            for (x, y) in points[1:-1]:
                self.ellipse(x, y, width / 2, width / 2, colour, alpha)

    def fill(self, shader, box=None):
        """Every pixel of the box (all by default) := shader(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                col = shader(x + 0.5, y + 0.5)
                i = y * self.w + x
                self.r[i], self.g[i], self.b[i], self.a[i] = col[0], col[1], col[2], 1.0

    def glow(self, cx, cy, radius, colour, strength=1.0, squash=1.0):
        """Adds light falling off from the centre (squash < 1 flattens it)."""
        x0, x1 = int(max(0, cx - radius)), int(min(self.w, cx + radius + 1))
        ry = radius * squash
        y0, y1 = int(max(0, cy - ry)), int(min(self.h, cy + ry + 1))
        for y in range(y0, y1):
            dy = (y + 0.5 - cy) / ry
            for x in range(x0, x1):
                dx = (x + 0.5 - cx) / radius
                d = dx * dx + dy * dy
                if d >= 1.0:
                    continue
                k = (1.0 - math.sqrt(d)) ** 2 * strength
                i = y * self.w + x
                self.r[i] = min(255.0, self.r[i] + colour[0] * k)
                self.g[i] = min(255.0, self.g[i] + colour[1] * k)
                self.b[i] = min(255.0, self.b[i] + colour[2] * k)

    def tint(self, shader, box=None):
        """Each pixel := shader(x, y, (r, g, b)); coverage stays."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                i = y * self.w + x
                a = self.a[i]
                if a <= 0.0:
                    continue
                col = shader(x + 0.5, y + 0.5, (self.r[i] / a, self.g[i] / a, self.b[i] / a))
                self.r[i], self.g[i], self.b[i] = col[0] * a, col[1] * a, col[2] * a

    # ------------------------------------------------------------- output

    def pixel(self, i):
        a = self.a[i]
        if a <= 0.0:
            return (0, 0, 0)
        return tuple(int(clamp(v / a, 0.0, 255.0) + 0.5) for v in (self.r[i], self.g[i], self.b[i]))

    def write_ppm(self, path, key=None):
        """Binary PPM. With a key colour, pixels less than half covered
        become exactly the key: the edges of a see-through bitmap stay hard,
        so no fringe of the key colour is left around a figure."""
        out = bytearray()
        for i in range(self.w * self.h):
            if key is not None and self.a[i] < 0.5:
                out += bytes(key)
            else:
                out += bytes(self.pixel(i))
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.w, self.h))
            f.write(out)

    def rgba(self):
        """Rows of (r, g, b, a) bytes, for icons."""
        return [[self.pixel(y * self.w + x) + (int(clamp(self.a[y * self.w + x]) * 255 + 0.5),)
                 for x in range(self.w)] for y in range(self.h)]
