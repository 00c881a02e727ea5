#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the demo's raster pictures as PPM files; make-media.sh turns them
into JPEG and BMP files with ImageMagick.

Usage: pictures.py NAME OUTPUT        (NAME as in PICTURES below; a PPM file,
                                      or the finished .ico for the icons)
       pictures.py --check-key FILE.bmp

Backgrounds are 400 x 300, the size of the game window's picture area. A
foreground picture is drawn from the top-left corner of its 200 x 200 place
(left 96, top 100 of the picture area), so each figure stands where it
belongs in that place and the rest is the key colour, which the player
leaves see-through because it is the colour of the bottom-left pixel.
"""

import math
import struct
import sys

from paint import Canvas, Random, clamp, ellipse_points, fbm, hex_colour as hx, mix, noise, smoothstep

W, H = 400, 300
HORIZON = 170
KEY = (255, 0, 255)
CARD = (213, 210, 223)   # the item card's colour in the light style (14668501)


# ------------------------------------------------------------ the seascape

class Sky:
    def __init__(self, stops, clouds=0.0, cloud=(60, 60, 70), lit=(255, 180, 120), seed=1,
                 sun=None, sun_colour=(255, 220, 150), stars=0, moon=None):
        self.stops = stops            # [(y, colour)], top to horizon
        self.clouds = clouds          # 0 clear .. 1 overcast
        self.cloud = cloud
        self.lit = lit                # cloud edges lit by the sun
        self.seed = seed
        self.sun = sun                # (x, y, radius)
        self.sun_colour = sun_colour
        self.stars = stars
        self.moon = moon


def gradient(stops, y):
    if y <= stops[0][0]:
        return stops[0][1]
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        if y <= y1:
            return mix(c0, c1, (y - y0) / (y1 - y0))
    return stops[-1][1]


def paint_sky(canvas, sky):
    def shader(x, y):
        col = gradient(sky.stops, y)
        if sky.sun:
            sx, sy, sr = sky.sun
            d = math.hypot(x - sx, (y - sy) * 1.6)
            col = mix(col, sky.sun_colour, 0.55 * math.exp(-d / (sr * 4.5)))
        if sky.clouds > 0:
            n = fbm(x / 90.0, y / 22.0, 4, sky.seed)
            density = smoothstep(0.62 - sky.clouds * 0.35, 0.78 - sky.clouds * 0.3, n)
            # the lower edge of a cloud catches the light of the low sun
            edge = smoothstep(0.0, 0.05, n - fbm(x / 90.0, (y - 4) / 22.0, 4, sky.seed))
            cloud = mix(sky.cloud, sky.lit, clamp(edge * 0.9))
            col = mix(col, cloud, density * 0.92)
        return col
    canvas.fill(shader, (0, 0, W, HORIZON))
    if sky.stars:
        rnd = Random(sky.seed * 7 + 3)
        for _ in range(sky.stars):
            x, y = rnd.uniform(0, W), rnd.uniform(0, HORIZON - 30)
            b = rnd.uniform(0.35, 1.0)
            canvas.ellipse(x, y, 0.7, 0.7, (255, 255, 235), b)
    if sky.moon:
        mx, my, mr = sky.moon
        canvas.glow(mx, my, mr * 5, (60, 70, 90), 1.0)
        canvas.ellipse(mx, my, mr, mr, (245, 240, 215))
        canvas.ellipse(mx - mr * 0.35, my - mr * 0.2, mr * 0.22, mr * 0.18, (220, 215, 190))
    if sky.sun:
        sx, sy, sr = sky.sun
        canvas.glow(sx, sy, sr * 6, sky.sun_colour, 0.7)
        if sy < HORIZON:
            disc = [p for p in ellipse_points(sx, sy, sr, sr) if p[1] <= HORIZON]
            disc += [(sx + sr, HORIZON), (sx - sr, HORIZON)] if sy + sr > HORIZON else []
            canvas.polygon(disc, mix(sky.sun_colour, (255, 255, 255), 0.4), 0.95)


def paint_sea(canvas, top, deep, sky, rough=1.0, glitter=None, seed=5, foam=0.0):
    """Sea from the horizon down: perspective streaks of waves, the sun's
    (or the beam's) path of light, and white crests when it is rough."""
    def shader(x, y):
        t = (y - HORIZON) / (H - HORIZON)
        col = mix(top, deep, smoothstep(0.0, 1.0, t))
        scale = 0.15 + t * 1.4
        n = fbm(x / (40.0 * scale), (y - HORIZON) / (3.5 * scale + 0.5), 3, seed)
        col = mix(col, mix(col, (255, 255, 255), 0.22), clamp((n - 0.55) * 2.2 * rough))
        col = mix(col, mix(col, (0, 0, 0), 0.5), clamp((0.4 - n) * 1.5 * rough))
        if glitter:
            gx, width, gcol = glitter
            spread = width * (0.4 + t * 2.0)
            k = math.exp(-((x - gx) / spread) ** 2)
            k *= smoothstep(0.5, 0.8, noise(x / 6.0, (y - HORIZON) * 1.3 / (0.5 + t * 3), seed + 9))
            col = mix(col, gcol, clamp(k * 1.2))
        if foam > 0:
            f = fbm(x / (18.0 * scale), (y - HORIZON) / (2.0 * scale + 0.4), 3, seed + 21)
            col = mix(col, (225, 232, 232), smoothstep(0.74 - foam * 0.1, 0.84 - foam * 0.08, f) * 0.7)
        return col
    canvas.fill(shader, (0, HORIZON, W, H))


def rock_shader(base, seed, light=(1.0, 1.0, 1.0)):
    def shade(x, y):
        n = fbm(x / 14.0, y / 9.0, 3, seed)
        k = 0.65 + n * 0.6
        return (base[0] * k * light[0], base[1] * k * light[1], base[2] * k * light[2])
    return shade


def paint_cliff(canvas, rock, seed=11, path=None, house_window=None):
    cliff = [(248, 300), (253, 252), (259, 206), (270, 170), (288, 146), (306, 135), (352, 130),
             (378, 127), (400, 131), (400, 300)]
    shade = rock_shader(rock, seed)

    def lit(x, y):
        col = shade(x, y)
        k = (0.85 + 0.35 * smoothstep(330, 262, x)) * (1.0 - 0.3 * smoothstep(150, 300, y))
        return (col[0] * k, col[1] * k, col[2] * k)
    canvas.polygon(cliff, rock, shader=lit)
    # grass on the top of the headland
    grass = [(276, 160), (288, 145), (306, 134), (352, 129), (378, 126), (400, 130), (400, 136),
             (372, 134), (340, 137), (306, 141), (290, 150)]
    canvas.polygon(grass, mix(rock, (70, 90, 50), 0.5))
    # cracks in the rock face
    rnd = Random(seed)
    for _ in range(14):
        x = rnd.uniform(268, 395)
        y = rnd.uniform(170, 290)
        canvas.line(x, y, x + rnd.uniform(-10, 10), y + rnd.uniform(10, 30), 1.2, mix(rock, (0, 0, 0), 0.5), 0.6)
    if path:
        canvas.polyline([(254, 272), (268, 262), (264, 246), (280, 232), (275, 214), (290, 200),
                         (286, 182), (298, 166), (296, 152), (304, 138)], 1.5, path, 0.55)
    # the keeper's house at the foot of the tower
    wall = mix(rock, (230, 220, 200), 0.55)
    canvas.rect(288, 118, 318, 134, wall)
    canvas.polygon([(285, 119), (303, 107), (321, 119)], mix(rock, (120, 40, 30), 0.6))
    canvas.rect(309, 109, 312, 115, mix(rock, (60, 50, 50), 0.6))
    if house_window:
        canvas.glow(298, 126, 16, house_window, 0.6)
        canvas.rect(295, 123, 302, 129, mix(house_window, (255, 255, 255), 0.3))
    else:
        canvas.rect(295, 123, 302, 129, mix(rock, (30, 40, 60), 0.6))


def paint_lighthouse(canvas, light=None, lit_side=(1.0, 1.0, 1.0), beam=None, x=334):
    """The tower on the headland; light = colour of the lantern when lit."""
    def side(col, k):
        return (col[0] * k * lit_side[0], col[1] * k * lit_side[1], col[2] * k * lit_side[2])

    white, red = (235, 232, 222), (178, 44, 38)
    base_y, top_y = 132, 64

    def half(y):
        return 17 - (base_y - y) / (base_y - top_y) * 6

    def band(y0, y1, col):
        pts = [(x - half(y0), y0), (x + half(y0), y0), (x + half(y1), y1), (x - half(y1), y1)]
        canvas.polygon(pts, col, shader=lambda px, py: side(col, 0.78 + 0.32 * smoothstep(x + 8, x - 10, px)))

    band(top_y, base_y, white)
    band(80, 90, red)
    band(106, 116, red)
    canvas.rect(x - 3, 96, x + 3, 104, (50, 55, 70))
    canvas.rect(x - 16, top_y - 4, x + 16, top_y, side((60, 60, 66), 1.0))
    for k in range(-15, 16, 5):
        canvas.line(x + k, top_y - 9, x + k, top_y - 4, 0.8, (40, 40, 46))
    canvas.line(x - 16, top_y - 9, x + 16, top_y - 9, 0.9, (40, 40, 46))
    glass = light if light else (44, 52, 70)
    canvas.rect(x - 9, top_y - 20, x + 9, top_y - 4, glass)
    for k in (-3, 3):
        canvas.line(x + k, top_y - 20, x + k, top_y - 4, 0.9, (30, 30, 36))
    canvas.polygon(ellipse_points(x, top_y - 20, 10, 8, 24, math.pi, 2 * math.pi) + [(x + 10, top_y - 20)],
                   side(red, 0.8))
    canvas.line(x, top_y - 28, x, top_y - 34, 1.2, (40, 40, 46))
    if light:
        canvas.glow(x, top_y - 12, 38, light, 0.9)
    if beam:
        towards, spread, strength = beam
        bx, by = x, top_y - 12
        # a soft cone: narrower, brighter layers, each fading with distance
        segments = 10
        for width, alpha in ((1.0, 0.10), (0.6, 0.12), (0.3, 0.16)):
            for k in range(segments):
                t0, t1 = k / segments, (k + 1) / segments

                def at(t, sign):
                    return (bx + (towards[0] - bx) * t, by + (towards[1] - by) * t + sign * (2 + spread * width * t))
                fade = (1.0 - t0) ** 0.8
                canvas.polygon([at(t0, -1), at(t1, -1), at(t1, 1), at(t0, 1)], (255, 244, 200), alpha * fade * strength)


def paint_pier(canvas, wood=(96, 70, 48)):
    """A wooden pier from the lower left out into the sea."""
    canvas.polygon([(0, 236), (150, 224), (152, 230), (0, 246)], wood,
                   shader=lambda x, y: mix(wood, (0, 0, 0), 0.15 * noise(x / 3.0, y, 4)))
    for k in range(0, 150, 9):
        y = 236 - k * 12 / 150
        canvas.line(k, y, k + 1, y + 10, 0.7, mix(wood, (0, 0, 0), 0.45), 0.7)
    for k in range(6, 150, 24):
        y = 240 - k * 12 / 150
        canvas.rect(k, y, k + 3, y + 22, mix(wood, (0, 0, 0), 0.35))
    canvas.line(0, 246, 152, 230, 1.0, mix(wood, (0, 0, 0), 0.5))


def paint_shore(canvas, sand, seed=3, foam=(225, 230, 230)):
    """Pebbles along the bottom left, with a line of surf."""
    shore = [(0, 262), (60, 266), (130, 276), (200, 286), (236, 292), (240, 300), (0, 300)]
    canvas.polygon(shore, sand, shader=rock_shader(sand, seed))
    rnd = Random(seed)
    for _ in range(60):
        x = rnd.uniform(0, 230)
        y = rnd.uniform(268 + x * 0.1, 300)
        r = rnd.uniform(1.0, 3.0)
        canvas.ellipse(x, y, r * 1.4, r, mix(sand, (255, 255, 255), rnd.uniform(0.0, 0.3)), 0.8)
    canvas.polyline([(0, 261), (40, 262), (90, 268), (150, 276), (205, 284), (238, 291)], 2.0, foam, 0.7)


def boat_silhouette(canvas, x, y, size, colour, sail=None):
    s = size
    canvas.polygon([(x - s, y), (x + s, y), (x + s * 0.7, y + s * 0.35), (x - s * 0.75, y + s * 0.35)], colour)
    canvas.line(x, y, x, y - s * 1.3, max(0.8, s * 0.08), colour)
    if sail:
        canvas.polygon([(x + s * 0.05, y - s * 1.25), (x + s * 0.7, y - s * 0.15), (x + s * 0.05, y - s * 0.15)], sail)


def birds(canvas, points, colour, alpha=0.8):
    for (x, y, s) in points:
        canvas.polyline([(x - s, y - s * 0.35), (x - s * 0.45, y - s * 0.5), (x, y)], max(0.8, s * 0.18), colour, alpha)
        canvas.polyline([(x, y), (x + s * 0.45, y - s * 0.5), (x + s, y - s * 0.35)], max(0.8, s * 0.18), colour, alpha)


# ------------------------------------------------------------- the scenes

def bereg():
    """Sunset before the storm; the lighthouse is dark, the house is lit."""
    c = Canvas(W, H)
    sky = Sky([(0, hx("2a2f4a")), (70, hx("5a4a6a")), (130, hx("c0706a")), (HORIZON, hx("f0a070"))],
              clouds=0.75, cloud=hx("3a3448"), lit=hx("f0905a"), seed=4, sun=(118, 163, 11),
              sun_colour=hx("ffc078"))
    paint_sky(c, sky)
    paint_sea(c, hx("8a6a70"), hx("1e2a3a"), sky, rough=0.8, glitter=(118, 10, hx("ffc080")), seed=8, foam=0.2)
    paint_cliff(c, hx("4a4048"), path=hx("a08a70"), house_window=hx("ffc860"))
    paint_lighthouse(c, lit_side=(1.0, 0.8, 0.75))
    paint_shore(c, hx("5a4e4a"))
    birds(c, [(60, 60, 5), (78, 52, 4), (190, 40, 3)], hx("20202a"))
    # the boat still at sea: a far light on the horizon
    boat_silhouette(c, 52, 176, 4, hx("1a1a24"))
    c.glow(52, 173, 9, hx("ffd070"), 0.8)
    c.ellipse(52, 173, 1.0, 1.0, hx("fff0b0"))
    return c


def rassvet():
    """The calm morning after: the boat is back at the pier."""
    c = Canvas(W, H)
    sky = Sky([(0, hx("7aa0c8")), (80, hx("c8c0c8")), (140, hx("f4c8a0")), (HORIZON, hx("ffe0b0"))],
              clouds=0.25, cloud=hx("e8c0b8"), lit=hx("fff0d0"), seed=9, sun=(190, 166, 13),
              sun_colour=hx("fff0c0"))
    paint_sky(c, sky)
    paint_sea(c, hx("d8b0a0"), hx("4a6880"), sky, rough=0.5, glitter=(190, 9, hx("fff0c8")), seed=12)
    paint_cliff(c, hx("7a6a68"), path=hx("c8b090"), house_window=None)
    paint_lighthouse(c, lit_side=(1.05, 0.98, 0.92))
    paint_pier(c)
    birds(c, [(240, 70, 4), (256, 64, 3)], hx("605060"))
    return c


def den():
    c = Canvas(W, H)
    sky = Sky([(0, hx("3c78c8")), (100, hx("78b0e0")), (HORIZON, hx("c8e4f4"))], clouds=0.3,
              cloud=hx("f8fbff"), lit=hx("ffffff"), seed=21)
    paint_sky(c, sky)
    paint_sea(c, hx("6aa8cc"), hx("1c4a78"), sky, rough=0.8, seed=22)
    paint_cliff(c, hx("807468"), path=hx("d8c8a0"), house_window=None)
    paint_lighthouse(c, lit_side=(1.08, 1.05, 1.0))
    paint_shore(c, hx("b0a080"), foam=hx("ffffff"))
    birds(c, [(70, 60, 7), (98, 48, 5), (150, 80, 4), (210, 36, 4)], hx("404a58"))
    boat_silhouette(c, 90, 178, 9, hx("3a3030"), hx("f0ece0"))
    return c


def noch():
    c = Canvas(W, H)
    sky = Sky([(0, hx("05070f")), (110, hx("101830")), (HORIZON, hx("1e2a48"))], clouds=0.2,
              cloud=hx("1a2236"), lit=hx("2a3450"), seed=31, stars=140, moon=(70, 48, 9))
    paint_sky(c, sky)
    paint_sea(c, hx("1e2a44"), hx("04060c"), sky, rough=0.9, glitter=(70, 10, hx("c0c4b0")), seed=32)
    paint_cliff(c, hx("1c1c24"), path=None, house_window=hx("ffc860"))
    paint_lighthouse(c, light=hx("fff0a0"), lit_side=(0.45, 0.48, 0.6), beam=((0, 120), 34, 1.0))
    paint_shore(c, hx("1e1c22"), foam=hx("8a90a0"))
    boat_silhouette(c, 150, 176, 7, hx("05060a"))
    c.ellipse(150, 169, 1.3, 1.3, hx("ffd070"))
    return c


def shtorm():
    c = Canvas(W, H)
    sky = Sky([(0, hx("1e2428")), (90, hx("3a4448")), (HORIZON, hx("6a7470"))], clouds=0.7,
              cloud=hx("2a3034"), lit=hx("505a58"), seed=41)
    paint_sky(c, sky)
    paint_sea(c, hx("4a5a58"), hx("122022"), sky, rough=1.8, seed=42, foam=1.0)
    paint_cliff(c, hx("343438"), path=None, house_window=hx("ffc860"))
    paint_lighthouse(c, light=hx("fff0a0"), lit_side=(0.7, 0.75, 0.8), beam=((0, 90), 26, 0.7))
    # spray where the waves hit the headland
    rnd = Random(43)
    for _ in range(60):
        x = 250 + rnd.uniform(-24, 20)
        y = 215 + rnd.uniform(-50, 40)
        c.ellipse(x, y, rnd.uniform(2, 6), rnd.uniform(1.5, 4), hx("e8eeee"), rnd.uniform(0.1, 0.35))
    paint_pier(c, hx("3e342c"))
    # rain
    for _ in range(260):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        c.line(x, y, x - 4, y + 11, 0.6, hx("c0c8cc"), 0.25)
    return c


def zarya():
    c = Canvas(W, H)
    sky = Sky([(0, hx("4a5a90")), (90, hx("c07890")), (140, hx("f09870")), (HORIZON, hx("ffc070"))],
              clouds=0.45, cloud=hx("805878"), lit=hx("ffb070"), seed=51, sun=(120, 172, 15),
              sun_colour=hx("ffd090"))
    paint_sky(c, sky)
    paint_sea(c, hx("e09070"), hx("3a3050"), sky, rough=0.6, glitter=(120, 14, hx("ffd8a0")), seed=52)
    paint_cliff(c, hx("54444c"), path=hx("b89878"), house_window=hx("ffc860"))
    paint_lighthouse(c, lit_side=(1.0, 0.85, 0.8))
    paint_shore(c, hx("6a5450"), foam=hx("f8e0d0"))
    for x, y, s in ((60, 190, 9), (150, 182, 7), (205, 177, 5), (98, 176, 4)):
        boat_silhouette(c, x, y, s, hx("2a2030"), mix(hx("2a2030"), hx("ffd0a0"), 0.4))
    birds(c, [(250, 60, 5), (266, 50, 4)], hx("403040"))
    return c


# ------------------------------------------------------- the keeper's house

def dom():
    c = Canvas(W, H, hx("4a3022"))
    # plank walls, lit warm from the stove and the lamp
    def planks(x, y):
        plank = int(x // 26)
        grain = noise(x / 3.0 + plank * 7.3, y / 40.0, 61)
        base = mix(hx("5a3a26"), hx("7a5234"), hash_plank(plank))
        col = mix(base, mix(base, (0, 0, 0), 0.35), grain * 0.6)
        if x % 26 < 1.2:
            col = mix(col, (20, 12, 8), 0.7)
        return col
    c.fill(planks, (0, 0, W, 215))
    # floor
    c.fill(lambda x, y: mix(hx("3a2618"), hx("5a3c26"), noise(x / 50.0, y / 4.0, 62) * 0.7 + (y - 215) / 200),
           (0, 215, W, H))
    for y in (228, 246, 270, 298):
        c.line(0, y, W, y, 1.0, hx("24180e"), 0.6)
    # the window: the evening storm outside
    c.rect(28, 36, 118, 126, hx("2a1a10"))
    c.fill(lambda x, y: mix(hx("3a4868"), hx("c07a60"), smoothstep(40, 122, y) * 0.8), (33, 41, 113, 121))
    c.polygon([(33, 104), (60, 100), (90, 96), (113, 98), (113, 121), (33, 121)], hx("2a3040"))
    c.rect(71, 41, 75, 121, hx("2a1a10"))
    c.rect(33, 79, 113, 83, hx("2a1a10"))
    c.rect(24, 124, 122, 131, hx("5a3a24"))
    # shelf with jars and the nail where the key used to hang
    c.rect(140, 58, 236, 62, hx("3a2414"))
    for k, col in enumerate(("8a6040", "a0a8a0", "6a7a50", "c09050")):
        x = 148 + k * 22
        c.rect(x, 42, x + 13, 58, hx(col))
        c.rect(x - 1, 40, x + 14, 43, mix(hx(col), (0, 0, 0), 0.4))
    c.line(250, 96, 254, 100, 2.0, hx("202020"))
    # the stove: whitewashed, with a glowing mouth
    c.polygon([(270, 40), (400, 40), (400, 250), (262, 250), (262, 60)], hx("d8d0c0"),
              shader=lambda x, y: mix(hx("e0d8c8"), hx("a09888"), fbm(x / 3.0, y / 3.0, 2, 63) * 0.35 + (x - 262) / 400))
    c.rect(262, 36, 400, 46, hx("c0b8a8"))
    c.rect(292, 160, 356, 212, hx("2a1a14"))
    c.fill(lambda x, y: mix(hx("ff8020"), hx("ffd060"), noise(x / 6.0, y / 5.0, 64)), (298, 182, 350, 212))
    c.polygon([(292, 160), (324, 148), (356, 160)], hx("2a1a14"))
    c.glow(324, 196, 120, hx("ff9040"), 0.55)
    c.rect(258, 250, 400, 258, hx("8a8070"))
    # the table and the oil lamp
    c.rect(168, 160, 250, 166, hx("6a4228"))
    c.rect(174, 166, 180, 222, hx("4a2c18"))
    c.rect(238, 166, 244, 222, hx("4a2c18"))
    c.ellipse(209, 154, 9, 6, hx("b08030"))
    c.polygon([(204, 150), (214, 150), (217, 132), (209, 124), (201, 132)], hx("f0e0b0"), 0.75)
    c.ellipse(209, 138, 2.2, 4.0, hx("fff0a0"))
    c.glow(209, 140, 110, hx("ffc060"), 0.6)
    # the bench with grandfather under a sheepskin coat
    c.rect(0, 196, 140, 204, hx("5a3820"))
    c.rect(6, 204, 12, 236, hx("40281a"))
    c.rect(126, 204, 132, 236, hx("40281a"))
    c.polygon([(0, 196)] + [(x, 196 - 20 * math.sin(math.pi * x / 130) - 6 * math.sin(x / 9.0)) for x in range(0, 131, 5)]
              + [(130, 196)], hx("8a6a44"),
              shader=lambda x, y: mix(hx("9a7a50"), hx("5a4028"), noise(x / 5.0, y / 5.0, 65) * 0.8))
    c.ellipse(124, 180, 13, 10, hx("e8e0d0"))           # pillow
    c.ellipse(120, 174, 9, 9, hx("e0b090"))              # face
    c.polygon([(112, 178), (128, 178), (124, 192), (114, 190)], hx("d8d8d0"))   # beard
    c.ellipse(118, 167, 10, 5, hx("c8c8c0"))             # grey hair
    c.ellipse(123, 173, 1.2, 1.0, hx("402018"))
    # everything in the lamplight
    c.tint(lambda x, y, col: mix(col, (0, 0, 0), 0.35 * smoothstep(180, 420, math.hypot(x - 230, y - 150))))
    return c


def hash_plank(k):
    return ((k * 2654435761) % 1000) / 1000.0


# ------------------------------------------------------ foreground figures

def chaika():
    """A gull on a wet rock, facing left."""
    c = Canvas(200, 200, opaque=False)
    rock = hx("4e4650")
    c.polygon([(30, 200), (38, 168), (64, 150), (110, 146), (150, 156), (172, 178), (182, 200)], rock,
              shader=rock_shader(rock, 71, (1.0, 0.95, 0.95)))
    c.polygon([(44, 160), (70, 150), (110, 147), (140, 153), (120, 156), (80, 156)], hx("8a7a80"), 0.6)
    # legs
    c.line(100, 136, 98, 150, 2.2, hx("d09a60"))
    c.line(112, 136, 114, 150, 2.2, hx("d09a60"))
    # body, tail, head
    body = hx("f4f2ee")
    c.polygon([(76, 110), (96, 100), (128, 102), (150, 112), (162, 114), (150, 122), (124, 138), (96, 138), (80, 128)], body)
    c.ellipse(86, 96, 13, 12, body)
    # wing: grey with black tips
    c.polygon([(98, 108), (134, 104), (158, 112), (164, 116), (140, 124), (106, 124)], hx("9aa0aa"))
    c.polygon([(148, 111), (168, 113), (162, 120), (146, 120)], hx("202024"))
    for k in range(3):
        c.ellipse(152 + k * 5, 116, 1.4, 1.2, (245, 245, 245))
    c.line(104, 118, 140, 116, 1.0, hx("7a808a"))
    # beak and eye
    c.polygon([(74, 96), (58, 99), (62, 101), (74, 101)], hx("f0c030"))
    c.ellipse(64, 100, 1.6, 1.2, hx("d03020"))
    c.ellipse(82, 92, 2.2, 2.2, hx("f8d060"))
    c.ellipse(82, 92, 1.1, 1.1, hx("101010"))
    # shadow on the stone
    c.ellipse(108, 150, 26, 3, hx("2a2430"), 0.6)
    return c


def kot():
    """Bocman, a grey tabby, sitting; he takes the lower left of his place."""
    c = Canvas(200, 200, opaque=False)
    fur, dark = hx("8a8480"), hx("4a4440")
    c.ellipse(48, 196, 40, 4, hx("1a1410"), 0.5)
    # tail curled round the paws
    c.polygon([(70, 186)] + [(70 + 16 * math.cos(a), 178 + 12 * math.sin(a)) for a in [k * 0.2 for k in range(0, 17)]]
              + [(60, 190)], fur)
    c.polyline([(72, 186), (84, 182), (88, 170), (82, 160)], 7, fur)
    # body
    c.polygon([(22, 194), (18, 170), (24, 148), (38, 134), (58, 134), (70, 150), (74, 174), (70, 194)], fur,
              shader=lambda x, y: mix(fur, dark, 0.55 * (math.sin(y / 3.2 + x / 14.0) > 0.55)))
    c.ellipse(34, 192, 9, 5, hx("b0aaa4"))
    c.ellipse(56, 192, 9, 5, hx("b0aaa4"))
    # head and ears
    c.ellipse(46, 124, 19, 16, fur, shader=lambda x, y: mix(fur, dark, 0.5 * (math.sin(x / 2.6) > 0.7 and y < 120)))
    c.polygon([(30, 118), (28, 96), (42, 110)], fur)
    c.polygon([(62, 118), (64, 96), (50, 110)], fur)
    c.polygon([(31, 114), (30, 102), (38, 110)], hx("c89890"))
    c.polygon([(61, 114), (62, 102), (54, 110)], hx("c89890"))
    c.ellipse(46, 132, 9, 6, hx("c8c2bc"))
    # half-closed eyes: he approves
    for x in (39, 53):
        c.polygon([(x - 4, 122), (x + 4, 122), (x + 3, 125), (x - 3, 125)], hx("d8c040"))
        c.line(x - 4, 122, x + 4, 122, 1.2, hx("202020"))
    c.polygon([(44, 129), (48, 129), (46, 131.5)], hx("d08080"))
    for k in (-1, 1):
        c.line(46 + k * 4, 131, 46 + k * 20, 128, 0.6, hx("e8e8e8"))
        c.line(46 + k * 4, 132, 46 + k * 20, 134, 0.6, hx("e8e8e8"))
    return c


def lodka():
    """The fishing boat Chaika at the pier, Stepan waving from the pier."""
    c = Canvas(200, 200, opaque=False)
    hull = hx("3a5a7a")
    c.polygon([(24, 138), (180, 134), (168, 160), (40, 162)], hull,
              shader=lambda x, y: mix(hull, hx("1e3048"), smoothstep(138, 162, y)))
    c.polygon([(24, 138), (180, 134), (178, 140), (26, 143)], hx("e8e0d0"))
    c.rect(96, 116, 134, 136, hx("e0d4b8"))
    c.rect(102, 121, 110, 129, hx("5a7090"))
    c.rect(118, 121, 126, 129, hx("5a7090"))
    c.polygon([(92, 116), (138, 116), (134, 110), (96, 110)], hx("9a3a2a"))
    c.line(70, 136, 70, 62, 2.4, hx("5a4030"))
    c.line(70, 70, 150, 132, 0.8, hx("3a3028"))
    c.line(70, 70, 30, 136, 0.8, hx("3a3028"))
    c.polygon([(66, 60), (74, 60), (70, 54)], hx("c03030"))
    # the name on the bow
    for k in range(5):
        c.rect(150 + k * 5, 146, 153 + k * 5, 150, hx("e8e0d0"))
    # ripples and the reflection
    for k in range(5):
        c.line(30 + k * 30, 166 + (k % 2) * 3, 52 + k * 30, 166 + (k % 2) * 3, 1.2, hx("f8e8d8"), 0.8)
    # Stepan, waving with both hands
    c.rect(176, 96, 186, 118, hx("e0a030"))
    c.line(177, 118, 176, 132, 3, hx("3a3a4a"))
    c.line(185, 118, 186, 132, 3, hx("3a3a4a"))
    c.line(177, 99, 168, 84, 2.6, hx("e0a030"))
    c.line(185, 99, 194, 84, 2.6, hx("e0a030"))
    c.ellipse(181, 90, 5, 5.5, hx("e8b090"))
    c.ellipse(181, 86, 5.5, 3, hx("303040"))
    return c


# ------------------------------------------------------------ item pictures

def spichki():
    """A matchbox with a few matches, for a 64 x 64 icon."""
    c = Canvas(64, 64, opaque=False)
    c.polygon([(8, 30), (50, 22), (58, 34), (16, 44)], hx("c8a060"))
    c.polygon([(16, 44), (58, 34), (58, 46), (16, 56)], hx("8a6a3a"))
    c.polygon([(8, 30), (16, 44), (16, 56), (8, 42)], hx("6a4a2a"))
    c.polygon([(20, 32), (44, 27), (49, 34), (25, 39)], hx("2a4a8a"))
    c.polygon([(28, 32), (40, 29.5), (42, 33), (30, 35.5)], hx("f0e0a0"))
    for k, (x0, y0, x1, y1) in enumerate(((30, 12, 40, 28), (38, 10, 44, 26), (46, 14, 48, 25))):
        c.line(x0, y0, x1, y1, 2.2, hx("e8d0a0"))
        c.ellipse(x0, y0, 2.6, 3.0, hx("c02818"))
    return c


def klyuch():
    """A heavy brass key, for a 64 x 64 icon."""
    c = Canvas(64, 64, opaque=False)
    brass, dark = hx("d8a840"), hx("8a6018")
    c.ellipse(18, 20, 12, 12, dark)
    c.ellipse(18, 20, 10.5, 10.5, brass)
    c.ellipse(18, 20, 5, 5, dark)
    # the hole of the bow is see-through: the icon's mask shows the card behind
    for i in range(c.w * c.h):
        x, y = i % c.w + 0.5, i // c.w + 0.5
        if math.hypot(x - 18, y - 20) < 3.6:
            c.r[i] = c.g[i] = c.b[i] = c.a[i] = 0.0
    c.polygon([(25, 27), (29, 23), (56, 50), (52, 54)], brass)
    c.line(26, 26, 54, 54, 1.0, dark, 0.6)
    c.polygon([(44, 50), (48, 46), (54, 52), (50, 56)], brass)
    c.polygon([(38, 44), (42, 40), (47, 45), (43, 49)], brass)
    c.polygon([(22, 14), (26, 12), (28, 16)], hx("fff0c0"), 0.7)
    return c


def maslo(empty=False):
    """A bottle of lamp oil, 80 x 80; or the same bottle poured out."""
    c = Canvas(80, 80, CARD)
    glass = hx("6a8a50")
    c.ellipse(40, 74, 20, 3, hx("a8a4b4"))
    c.polygon([(24, 72), (22, 40), (32, 30), (34, 14), (46, 14), (48, 30), (58, 40), (56, 72)], glass,
              shader=lambda x, y: mix(glass, hx("2a4020"), smoothstep(30, 56, x) * 0.7))
    if not empty:
        c.polygon([(24, 72), (23, 50), (57, 50), (56, 72)], hx("c8a030"), 0.7)
    c.rect(33, 8, 47, 15, hx("8a5a30"))
    c.rect(28, 52, 52, 64, hx("f0e8d0"))
    for k in range(3):
        c.line(31, 55 + k * 3, 49, 55 + k * 3, 0.8, hx("7a6a50"))
    c.polygon([(27, 42), (30, 38), (30, 70), (27, 70)], hx("ffffff"), 0.45)
    return c


def rakushka():
    """A scallop shell, 80 x 80."""
    c = Canvas(80, 80, CARD)
    c.ellipse(40, 70, 28, 4, hx("a8a4b4"))
    shell, rib = hx("f0c0a0"), hx("c06a48")
    hinge = (40, 64)
    fan = [hinge] + ellipse_points(40, 40, 30, 28, 40, math.pi * 1.02, math.pi * 1.98)
    c.polygon(fan, shell, shader=lambda x, y: mix(shell, hx("fff0e0"), smoothstep(64, 14, y) * 0.6))
    for k in range(9):
        a = math.pi * (1.1 + 0.8 * k / 8)
        c.line(hinge[0], hinge[1], 40 + 29 * math.cos(a), 40 + 27 * math.sin(a), 1.4, rib, 0.7)
    c.polygon([(28, 66), (32, 56), (48, 56), (52, 66)], hx("e8a888"))
    c.polyline(ellipse_points(40, 40, 30, 28, 40, math.pi * 1.02, math.pi * 1.98), 1.2, rib, 0.8)
    return c


def zhestyanka():
    """A fisherman's tin of dry matches, 80 x 80."""
    c = Canvas(80, 80, CARD)
    c.ellipse(40, 70, 30, 5, hx("a8a4b4"))
    tin = hx("5a7a8a")
    c.rect(14, 30, 66, 68, tin, shader=lambda x, y: mix(hx("9ab0b8"), hx("3a5060"), smoothstep(14, 66, x)))
    c.ellipse(40, 68, 26, 4, hx("3a5060"))
    c.ellipse(40, 30, 26, 5, hx("b8c8d0"))
    c.rect(12, 22, 68, 30, hx("c03a2a"))
    c.ellipse(40, 22, 28, 5, hx("e05a40"))
    c.rect(22, 40, 58, 58, hx("f0e8c8"))
    c.line(27, 56, 40, 43, 2.0, hx("e8d0a0"))
    c.ellipse(40, 43, 2.2, 2.4, hx("c02818"))
    c.line(38, 57, 52, 45, 2.0, hx("e8d0a0"))
    c.ellipse(52, 45, 2.2, 2.4, hx("c02818"))
    return c


PICTURES = {
    "bereg": bereg, "dom": dom, "rassvet": rassvet,
    "den": den, "noch": noch, "shtorm": shtorm, "zarya": zarya,
    "chaika": chaika, "kot": kot, "lodka": lodka,
    "spichki": spichki, "klyuch": klyuch,
    "maslo": maslo, "pustaya": lambda: maslo(empty=True), "rakushka": rakushka, "zhestyanka": zhestyanka,
}
FOREGROUNDS = {"chaika", "kot", "lodka"}
ICONS = {"spichki": 24, "klyuch": 32}   # bits per pixel: both kinds of icon a scenario may hold


def write_icon(canvas, path, bits):
    """A one-image .ico: the colours bottom-up, then the AND mask (1 = see-through).
    A 32-bit icon also carries its edges in the alpha channel; a 24-bit one has only the mask."""
    w, h = canvas.w, canvas.h
    rows = canvas.rgba()
    colour = bytearray()
    mask = bytearray()
    mask_stride = (w + 31) // 32 * 4
    for y in reversed(range(h)):
        line = bytearray()
        bits_row = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(rows[y]):
            clear = a < 128
            if bits == 32:
                line += bytes((b, g, r, a))
            else:
                line += bytes((0, 0, 0) if clear else (b, g, r))
            if clear:
                bits_row[x // 8] |= 0x80 >> (x % 8)
        line += bytes((-len(line)) % 4)
        colour += line
        mask += bits_row
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bits, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, bits, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


def check_key(path):
    """The bottom-left pixel of an 8-bit bitmap (RLE or not) must be the key colour."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits != 8:
        sys.exit(f"{path}: {bits} bits per pixel, 8 expected")
    if compression == 0:
        first = data[offset]
    elif data[offset] != 0:        # RLE8: a run of data[offset] pixels of one index
        first = data[offset + 1]
    else:                          # RLE8: a literal run starts after its length
        first = data[offset + 2]
    b, g, r = data[54 + 4 * first: 57 + 4 * first]
    if (r, g, b) != KEY:
        sys.exit(f"{path}: bottom-left pixel {(r, g, b)} is not the key colour {KEY}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check-key":
        check_key(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] in PICTURES:
        name = sys.argv[1]
        picture = PICTURES[name]()
        if name in ICONS:
            write_icon(picture, sys.argv[2], ICONS[name])
        else:
            picture.write_ppm(sys.argv[2], KEY if name in FOREGROUNDS else None)
    else:
        sys.exit(__doc__)
