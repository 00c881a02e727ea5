#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the program's built-in pictures as plain PPM/PAM/BMP files.

Standard library only, so the pictures can be rebuilt on any machine with
python3; make-pictures.sh turns the PPM/PAM output into JPEG, BMP and PNG.
Everything is computed from fixed formulas and a fixed-seed generator, so
every run gives the same bytes.

Usage: draw.py NAME OUTPUT   (NAME: title, placeholder, reel-running,
reel-paused, icon, icon-48, blank)
"""

import math
import struct
import sys


# ---------------------------------------------------------------- helpers

def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t,
            a[1] + (b[1] - a[1]) * t,
            a[2] + (b[2] - a[2]) * t)


def hash2(i, j, seed=0):
    """Integer hash of a lattice point to [0, 1); no global random state."""
    h = (i * 374761393 + j * 668265263 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


def vnoise(x, y, seed=0):
    """Smooth value noise in [0, 1)."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = hash2(ix, iy, seed)
    b = hash2(ix + 1, iy, seed)
    c = hash2(ix, iy + 1, seed)
    d = hash2(ix + 1, iy + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(x, y, octaves=3, seed=0):
    s, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        s += amp * vnoise(x, y, seed + o * 31)
        norm += amp
        amp *= 0.5
        x *= 2.03
        y *= 2.03
    return s / norm


class Lcg:
    """Tiny fixed-seed generator, so star fields never change between runs."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0


class Canvas:
    """Float RGB(A) picture; colours are 0..255 floats until written."""

    def __init__(self, w, h, bg=(0.0, 0.0, 0.0), alpha=False):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]
        self.alpha = [0.0] * (w * h) if alpha else None

    def fill(self, fn):
        """fn(u, v) -> colour at the pixel centre (u, v)."""
        w = self.w
        for y in range(self.h):
            v = y + 0.5
            for x in range(w):
                self.px[y * w + x] = list(fn(x + 0.5, v))

    def shape(self, box, fn, n=4, hard=False):
        """Composite a hard-edged shape with n x n supersampling.

        fn(u, v) -> colour or None (outside). With hard=True a pixel is
        either wholly shape or wholly background (for pictures whose
        background colour is keyed out and must not bleed into edges).
        """
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        inv = 1.0 / n
        for y in range(y0, y1):
            for x in range(x0, x1):
                r = g = b = 0.0
                hit = 0
                for sy in range(n):
                    v = y + (sy + 0.5) * inv
                    for sx in range(n):
                        c = fn(x + (sx + 0.5) * inv, v)
                        if c is not None:
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            hit += 1
                if not hit:
                    continue
                i = y * self.w + x
                if hard:
                    if hit * 2 >= n * n:
                        self.px[i] = [r / hit, g / hit, b / hit]
                        if self.alpha is not None:
                            self.alpha[i] = 1.0
                    continue
                cov = hit / float(n * n)
                p = self.px[i]
                if self.alpha is None:
                    k = 1.0 - cov
                    self.px[i] = [r / (n * n) + p[0] * k,
                                  g / (n * n) + p[1] * k,
                                  b / (n * n) + p[2] * k]
                else:
                    a0 = self.alpha[i]
                    a = cov + a0 * (1.0 - cov)
                    if a > 0:
                        t = a0 * (1.0 - cov)
                        self.px[i] = [(r / hit * cov + p[0] * t) / a,
                                      (g / hit * cov + p[1] * t) / a,
                                      (b / hit * cov + p[2] * t) / a]
                    self.alpha[i] = a

    def add(self, box, fn):
        """Additive light: fn(u, v) -> (r, g, b) added to the pixel."""
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                c = fn(x + 0.5, y + 0.5)
                if c is None:
                    continue
                p = self.px[y * self.w + x]
                p[0] += c[0]
                p[1] += c[1]
                p[2] += c[2]

    def bytes_rgb(self, dither=0.0):
        # a fixed per-pixel dither hides banding in the dark gradients
        out = bytearray()
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[y * self.w + x]
                d = (hash2(x, y, 999) - 0.5) * dither
                for c in p:
                    out.append(int(clamp(c + d, 0, 255) + 0.5))
        return out

    def write_ppm(self, path, dither=0.0):
        with open(path, 'wb') as f:
            f.write(b'P6\n%d %d\n255\n' % (self.w, self.h))
            f.write(self.bytes_rgb(dither))

    def write_pam(self, path):
        out = bytearray()
        for i, p in enumerate(self.px):
            a = self.alpha[i]
            for c in p:
                out.append(int(clamp(c, 0, 255) + 0.5) if a > 0 else 0)
            out.append(int(clamp(a * 255.0, 0, 255) + 0.5))
        with open(path, 'wb') as f:
            f.write(b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\n'
                    b'TUPLTYPE RGB_ALPHA\nENDHDR\n' % (self.w, self.h))
            f.write(out)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


# ------------------------------------------------------ night sea scene

# Shared by the title picture and the icon: a lighthouse on a headland
# over a night sea, its beam sweeping left across a starry sky. The scene
# is described in title-picture pixels and scaled for the icon.

HORIZON = 163.0
LAMP = (266.0, 94.0)
BEAM_UP = math.radians(9.0)      # beam climbs slightly to the left
BEAM_HALF = math.radians(5.5)


def beam_light(u, v, lamp=LAMP, scale=1.0, strength=1.0):
    """Brightness of the two lighthouse beams at (u, v)."""
    dx, dy = u - lamp[0], v - lamp[1]
    r = math.hypot(dx, dy) / scale
    if r < 1e-6:
        return 1.0
    total = 0.0
    # long beam to the left, short dim one to the right (the far side)
    for dirx, diry, gain, reach in (
            (-math.cos(BEAM_UP), -math.sin(BEAM_UP), 1.0, 150.0),
            (math.cos(BEAM_UP), math.sin(BEAM_UP), 0.55, 60.0)):
        along = (dx * dirx + dy * diry) / scale
        if along <= 0:
            continue
        perp = abs(dx * diry - dy * dirx) / scale
        ang = math.atan2(perp, along)
        edge = 1.0 - smoothstep(BEAM_HALF * 0.25, BEAM_HALF, ang)
        core = 1.0 - smoothstep(0.0, BEAM_HALF * 0.35, ang)
        fall = math.exp(-along / reach) * smoothstep(0.0, 6.0, along)
        total += gain * fall * (0.75 * edge + 0.5 * core)
    return total * strength


def sky_colour(u, v, top=0.0, horizon=HORIZON):
    t = clamp((v - top) / (horizon - top))
    c = mix((4.0, 7.0, 22.0), (11.0, 20.0, 50.0), smoothstep(0.0, 0.7, t))
    c = mix(c, (30.0, 46.0, 86.0), smoothstep(0.55, 1.0, t) ** 1.6)
    return c


def title_background(u, v):
    if v < HORIZON:
        c = sky_colour(u, v)
        # thin streaks of cloud low in the sky, caught by the beam
        if v > 95:
            band = smoothstep(95, 130, v) * (1 - smoothstep(150, HORIZON, v))
            n = fbm(u / 38.0, v / 4.0, 3, seed=7)
            cl = smoothstep(0.52, 0.78, n) * band
            b = beam_light(u, v)
            c = mix(c, (24.0 + 60 * b, 32.0 + 64 * b, 58.0 + 70 * b), cl * 0.7)
        b = beam_light(u, v)
        c = (c[0] + 120 * b, c[1] + 140 * b, c[2] + 175 * b)
        # distant low coast on the left
        taper = 1.0 - smoothstep(60.0, 165.0, u)
        land = HORIZON - (0.8 + 5.5 * fbm(u / 26.0, 3.0, 3, seed=3)) * taper
        if taper > 0.02 and v > land:
            c = mix(c, (9.0, 15.0, 32.0), 0.92)
        return c
    # sea: darkens towards the viewer, ripples stretched by perspective
    d = (v - HORIZON) / (305.0 - HORIZON)
    c = mix((20.0, 33.0, 66.0), (3.0, 7.0, 19.0), smoothstep(0.0, 0.55, d) ** 0.8)
    p = 0.25 + d * 1.6
    n = fbm(u / (14.0 * p), v / (1.3 * p), 3, seed=11)
    ripple = smoothstep(0.55, 0.8, n)
    c = mix(c, (40.0, 58.0, 98.0), ripple * (0.55 - 0.4 * d))
    # the lamp's broken reflection under the lighthouse
    w = 3.0 + d * 26.0
    col = math.exp(-((u - LAMP[0]) / w) ** 2) * math.exp(-d * 2.6)
    glint = smoothstep(0.5, 0.85, fbm(u / (5.0 * p), v / (0.9 * p), 2, seed=23))
    k = col * glint
    c = (c[0] + 200 * k, c[1] + 165 * k, c[2] + 95 * k)
    return c


def headland_top(u):
    rise = smoothstep(196.0, 250.0, u) * 26.0
    # a few broad boulders rather than grass-like spikes
    rough = 2.4 * math.sin(u * 0.17 + 0.6) + 1.2 * math.sin(u * 0.41 + 2.0) \
        + 3.0 * (fbm(u / 13.0, 1.5, 2, seed=5) - 0.5)
    return 178.0 - rise + rough * smoothstep(196.0, 215.0, u)


def waterline(u):
    return 181.0 + 2.0 * math.sin(u * 0.21) + 1.5 * (vnoise(u / 5.0, 9.0, 17) - 0.5)


def headland(u, v):
    top = headland_top(u)
    if v < top or v > waterline(u) or u < 190:
        return None
    n = fbm(u / 6.0, v / 4.0, 2, seed=29)
    base = mix((5.0, 7.0, 15.0), (13.0, 17.0, 31.0), n)
    rim = 1.0 - smoothstep(0.0, 2.5, v - top)
    base = mix(base, (36.0, 46.0, 74.0), rim * 0.8)
    foam = smoothstep(waterline(u) - 1.4, waterline(u), v) * \
        smoothstep(0.4, 0.7, vnoise(u / 3.0, 4.0, 41))
    return mix(base, (70.0, 85.0, 115.0), foam * 0.6)


def islets(u, v):
    """Two small rocks off the foot of the headland."""
    for rx, ry, rw, rh in ((203.0, 184.5, 6.5, 4.0), (215.5, 188.0, 3.5, 2.4)):
        if v < ry + 0.2 * rh and ((u - rx) / rw) ** 2 + ((v - ry) / rh) ** 2 < 1.0:
            rim = 1.0 - smoothstep(0.0, 1.6, v - (ry - rh * math.sqrt(
                max(0.0, 1.0 - ((u - rx) / rw) ** 2))))
            return mix((6.0, 8.0, 17.0), (34.0, 44.0, 72.0), rim * 0.8)
    return None


TOWER_BASE, TOWER_TOP = 153.0, 104.0


def tower_half(v):
    t = (v - TOWER_TOP) / (TOWER_BASE - TOWER_TOP)
    return 5.6 + 3.6 * t


def lighthouse(u, v):
    cx = LAMP[0]
    x = u - cx
    # tower: white with two red bands, lit from the lamp above and the sky
    if TOWER_TOP <= v <= TOWER_BASE + 4:
        hw = tower_half(min(v, TOWER_BASE))
        if abs(x) <= hw:
            t = x / hw
            shade = 0.42 + 0.36 * (1 - (t + 0.35) ** 2 / 1.8)
            shade *= 1.0 - 0.35 * smoothstep(TOWER_TOP, TOWER_BASE, v)
            shade = clamp(shade, 0.12, 1.0)
            band = (116 <= v < 124) or (134 <= v < 142)
            base = (150.0, 48.0, 54.0) if band else (170.0, 182.0, 208.0)
            c = (base[0] * shade, base[1] * shade, base[2] * shade)
            # door and a single lit window
            if abs(x) < 2.0 and v > TOWER_BASE - 6 and \
                    (v > TOWER_BASE - 4 or abs(x) < 2.0 - (TOWER_BASE - 4 - v)):
                return (8.0, 9.0, 16.0)
            if abs(x + 0.4) < 1.0 and 126.0 <= v < 130.0:
                return (235.0, 190.0, 110.0)
            return c
    # gallery platform
    if 100.0 <= v < 104.0 and abs(x) <= 9.0:
        return (26.0, 28.0, 40.0) if v >= 102 else (48.0, 50.0, 64.0)
    # railing
    if 96.5 <= v < 100.0 and abs(x) <= 8.5:
        if v < 97.3 or (abs(x) % 2.8) < 0.55:
            return (38.0, 40.0, 54.0)
    # lantern room: glass with dark mullions
    if 88.0 <= v < 100.0 and abs(x) <= 4.6:
        if abs(abs(x) - 2.3) < 0.45:
            return (70.0, 55.0, 40.0)
        return (255.0, 236.0, 178.0)
    # dome and finial
    if 82.0 <= v < 88.0:
        ry = (88.0 - v) / 6.0
        if abs(x) <= 5.8 * math.sqrt(max(0.0, 1 - ry * ry)):
            return (58.0 - 14 * x / 6, 26.0, 30.0)
    if 78.0 <= v < 82.0 and abs(x) <= 0.6:
        return (50.0, 30.0, 34.0)
    return None


def lamp_glow(u, v, lamp=LAMP, scale=1.0):
    r = math.hypot(u - lamp[0], (v - lamp[1]) * 1.15) / scale
    k = 0.8 * math.exp(-r / 3.5) + 0.32 * math.exp(-r / 11.0) + 0.07 * math.exp(-r / 40.0)
    return (255 * k, 222 * k, 150 * k)


def stars(c, count, seed, box, horizon, scale=1.0, avoid=None):
    rng = Lcg(seed)
    x0, y0, x1, y1 = box
    for _ in range(count):
        sx = x0 + rng.next() * (x1 - x0)
        sy = y0 + (rng.next() ** 1.5) * (horizon - 18 * scale - y0)
        big = rng.next()
        bright = 0.35 + 0.65 * rng.next() ** 2
        sig = (0.42 + 0.5 * big ** 6) * scale
        tint = rng.next()
        col = (200.0 + 40 * tint, 212.0 + 20 * tint, 255.0 - 25 * tint)
        amp = 255.0 * bright * (0.55 if sig < 0.6 * scale else 1.0)
        if avoid is not None:
            amp *= max(0.15, 1.0 - 1.6 * avoid(sx, sy))

        def light(u, v, sx=sx, sy=sy, sig=sig, col=col, amp=amp):
            g = math.exp(-((u - sx) ** 2 + (v - sy) ** 2) / (2 * sig * sig))
            if g < 0.004:
                return None
            k = g * amp / 255.0
            return (col[0] * k, col[1] * k, col[2] * k)

        r = 3.5 * sig + 1
        c.add((sx - r, sy - r, sx + r + 1, sy + r + 1), light)


def draw_title(path):
    c = Canvas(299, 305)
    c.fill(title_background)
    stars(c, 95, 20240611, (0, 0, 299, 0), HORIZON,
          avoid=lambda u, v: beam_light(u, v))
    c.shape((188, 140, 299, 190), headland, n=3)
    c.shape((188, 170, 240, 192), islets, n=3)
    c.shape((250, 76, 283, 160), lighthouse, n=4)
    c.add((150, 20, 299, 170), lamp_glow)
    c.write_ppm(path, dither=1.5)


# ------------------------------------------------------------ placeholder

def draw_placeholder(path):
    n = 81
    c = Canvas(n, n)

    def bg(u, v):
        # dark slate picture: soft vignette and a faint diagonal texture
        r = math.hypot(u - 40.5, v - 34.0) / 57.0
        col = mix((38.0, 44.0, 62.0), (9.0, 11.0, 20.0), smoothstep(0.0, 1.0, r))
        s = 0.5 + 0.5 * math.sin((u + v) * 0.55)
        return (col[0] + 3 * s, col[1] + 3 * s, col[2] + 5 * s)

    c.fill(bg)

    # question mark: an open hook, a stem and a dot
    cx, cy, R, th = 40.5, 28.0, 14.0, 5.2

    def qdist(u, v):
        dx, dy = u - cx, v - cy
        # screen angles (0 = right, 90 = down); the hook runs from the
        # lower left (148) over the top round to the lower right (78)
        a = math.atan2(dy, dx)
        if a > math.radians(150):
            a -= 2 * math.pi
        lo, hi = math.radians(-212), math.radians(78)
        if lo <= a <= hi:
            d = abs(math.hypot(dx, dy) - R)
        else:
            d = 1e9
            for e in (lo, hi):
                ex, ey = cx + R * math.cos(e), cy + R * math.sin(e)
                d = min(d, math.hypot(u - ex, v - ey))
        ex, ey = cx + R * math.cos(hi), cy + R * math.sin(hi)
        d = min(d, seg_dist(u, v, ex, ey, cx, cy + R + 6.0))
        d = min(d, seg_dist(u, v, cx, cy + R + 6.0, cx, 52.0))
        return d

    def qmark(u, v, grow=0.0):
        return qdist(u, v) <= th + grow or \
            math.hypot(u - cx, v - 63.0) <= th + 0.8 + grow

    def shadow(u, v):
        if qmark(u - 2.0, v - 2.5, 0.6):
            return (4.0, 5.0, 10.0)
        return None

    def mark(u, v):
        if not qmark(u, v):
            return None
        # blue with a light from the upper left
        dd = min(qdist(u, v), math.hypot(u - cx, v - 63.0))
        t = clamp(0.5 + (-(u - 30) - (v - 20)) / 90.0)
        col = mix((18.0, 60.0, 170.0), (70.0, 150.0, 255.0), t)
        edge = smoothstep(th - 1.4, th, dd)
        return mix(col, (10.0, 34.0, 110.0), edge * 0.7)

    c.shape((0, 0, n, n), shadow, n=3)
    c.shape((0, 0, n, n), mark, n=4)
    c.write_ppm(path)


# ---------------------------------------------------- slide-show marks

KEY = (252.0, 2.0, 252.0)


def draw_reel(path, paused):
    c = Canvas(32, 32, bg=KEY)
    # centred on a pixel corner so the hard-edged circle has no lone bumps
    cx, cy, R = 15.0, 15.0, 13.7
    if paused:
        face, dark, light = (150.0, 152.0, 158.0), (60.0, 62.0, 68.0), (210.0, 212.0, 216.0)
    else:
        face, dark, light = (40.0, 105.0, 215.0), (10.0, 30.0, 95.0), (125.0, 185.0, 255.0)
    holes = [(cx + 7.3 * math.cos(math.radians(a)), cy + 7.3 * math.sin(math.radians(a)))
             for a in (-90, -18, 54, 126, 198)]

    def reel(u, v):
        r = math.hypot(u - cx, v - cy)
        if r > R:
            return None
        for hx, hy in holes:
            if math.hypot(u - hx, v - hy) < 3.3:
                return None          # see-through: the holes show the picture
        if r > R - 1.3:
            return dark              # outline, so the mark reads on light pictures
        if r < 1.1:
            return light             # spindle
        if r < 2.9:
            return dark              # hub
        t = clamp(0.5 + ((cx - u) + (cy - v)) / 26.0)
        col = mix(face, light, t * 0.8)
        for hx, hy in holes:
            if math.hypot(u - hx, v - hy) < 4.3:
                return mix(col, dark, 0.7)   # rim around each hole
        return col

    c.shape((0, 0, 32, 32), reel, n=4, hard=True)

    if paused:
        def bars(u, v):
            for bx in (20.0, 26.0):
                if bx <= u < bx + 5.0 and 17.0 <= v < 31.0:
                    if u < bx + 1 or u >= bx + 4 or v < 18 or v >= 30:
                        return (20.0, 20.0, 24.0)
                    return (245.0, 245.0, 245.0)
            return None
        c.shape((0, 0, 32, 32), bars, n=1, hard=True)
    c.write_ppm(path)


# ------------------------------------------------------------------ icon

def draw_icon(path, size):
    """The title scene in a rounded square, with an alpha channel."""
    S = size / 256.0
    c = Canvas(size, size, alpha=True)
    m, rad = 8.0 * S, 46.0 * S
    hor = 188.0 * S
    lamp = (168.0 * S, 92.0 * S)
    k = 2.1 * S          # title-picture pixels to icon pixels for the tower

    def inside(u, v):
        qx = max(abs(u - size / 2.0) - (size / 2.0 - m - rad), 0.0)
        qy = max(abs(v - size / 2.0) - (size / 2.0 - m - rad), 0.0)
        return math.hypot(qx, qy) <= rad

    def scene(u, v):
        if v < hor:
            col = sky_colour(u, v, top=m, horizon=hor)
            b = beam_light(u, v, lamp=lamp, scale=S * 1.15, strength=1.15)
            col = (col[0] + 120 * b, col[1] + 140 * b, col[2] + 175 * b)
            taper = 1.0 - smoothstep(40 * S, 120 * S, u)
            if taper > 0.02 and v > hor - (1.0 + 7.0 * fbm(u / (22 * S), 3.0, 3, seed=3)) * taper * S:
                col = mix(col, (9.0, 15.0, 32.0), 0.92)
            return col
        d = (v - hor) / (size - m - hor)
        col = mix((22.0, 36.0, 72.0), (4.0, 9.0, 24.0), smoothstep(0.0, 0.8, d) ** 0.8)
        p = (0.3 + d * 1.5) * S
        ripple = smoothstep(0.55, 0.8, fbm(u / (16.0 * p), v / (1.6 * p), 3, seed=11))
        col = mix(col, (44.0, 64.0, 104.0), ripple * (0.6 - 0.4 * d))
        w = (5.0 + d * 36.0) * S
        kk = math.exp(-((u - lamp[0]) / w) ** 2) * math.exp(-d * 2.0) * \
            smoothstep(0.5, 0.85, fbm(u / (6.0 * p), v / (1.1 * p), 2, seed=23))
        return (col[0] + 210 * kk, col[1] + 170 * kk, col[2] + 95 * kk)

    # colour everywhere, then the rounded square as alpha coverage
    c.fill(scene)
    for y in range(size):
        for x in range(size):
            hit = sum(inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0)
                      for i in range(4) for j in range(4))
            c.alpha[y * size + x] = hit / 16.0

    if size >= 96:
        stars(c, 40, 77, (m + 10 * S, m + 8 * S, size - m - 10 * S, 0), hor - 30 * S,
              scale=S * 2.0, avoid=lambda u, v: beam_light(u, v, lamp=lamp, scale=S))

    def rock(u, v):
        if u < 104 * S:
            return None
        top = hor - 24 * S * smoothstep(104 * S, 150 * S, u) + 9 * S \
            + 2.0 * S * math.sin(u / S * 0.25)
        bottom = hor + (10.0 + 38.0 * smoothstep(104 * S, 150 * S, u)) * S \
            + 3 * S * math.sin(u / S * 0.12)
        if v < top or v > bottom or not inside(u, v):
            return None
        rim = 1.0 - smoothstep(0.0, 4.0 * S, v - top)
        return mix((8.0, 10.0, 20.0), (40.0, 52.0, 84.0), rim)

    c.shape((0, hor - 40 * S, size, size), rock, n=3)

    def tower(u, v):
        # reuse the title's lighthouse, scaled about its lamp
        tu = LAMP[0] + (u - lamp[0]) / k
        tv = LAMP[1] + (v - lamp[1]) / k
        if size < 96 and 97.0 <= tv < 100.0:
            return None       # the railing only blurs at small sizes
        return lighthouse(tu, tv)

    c.shape((lamp[0] - 12 * k, lamp[1] - 18 * k, lamp[0] + 12 * k, lamp[1] + 64 * k), tower, n=4)

    def glow(u, v):
        if not inside(u, v):
            return None
        return lamp_glow(u, v, lamp=lamp, scale=k * 1.1)

    c.add((0, 0, size, size), glow)
    c.write_pam(path)


# ----------------------------------------------------------------- blank

def write_blank_bmp(path):
    """5 x 5, 1 bit per pixel, palette (black, white), every pixel white.

    Written by hand so the palette order and bit depth are exact.
    """
    w = h = 5
    row = bytes([0xF8, 0, 0, 0])   # five 1-bits (white), padded to 4 bytes
    pixels = row * h
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    off = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', off + len(pixels), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 1, 0, len(pixels),
                       2835, 2835, 2, 2)
    with open(path, 'wb') as f:
        f.write(header + info + palette + pixels)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    name, out = sys.argv[1], sys.argv[2]
    if name == 'title':
        draw_title(out)
    elif name == 'placeholder':
        draw_placeholder(out)
    elif name == 'reel-running':
        draw_reel(out, paused=False)
    elif name == 'reel-paused':
        draw_reel(out, paused=True)
    elif name == 'icon':
        draw_icon(out, 256)
    elif name == 'icon-48':
        draw_icon(out, 48)
    elif name == 'blank':
        write_blank_bmp(out)
    else:
        sys.exit('unknown picture: ' + name)


if __name__ == '__main__':
    main()
