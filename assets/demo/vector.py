#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the demo's two metafile backgrounds, 400 x 300:

  lestnica.wmf  the stairs inside the tower (WMF, with a line of Russian text)
  fonar.emf     the lamp room at night with the great lens (EMF)

Usage: vector.py NAME OUTPUT   (NAME: lestnica, fonar)

The drawing layer of the lamp-room scene (bashnya.txt) draws the light over
fonar.emf: the lens's centre is at (200, 125), inside the box
(158, 80)-(243, 171), so the two must change together.
"""

import math
import sys

from metafile import Emf, Wmf
from paint import Random

W, H = 400, 300


def shade(colour, k):
    return tuple(max(0, min(255, c * k)) for c in colour)


def lestnica(m):
    stone = (52, 52, 62)
    m.rect(0, 0, W - 1, H - 1, stone)
    # light from the slit window spills down the wall
    m.polygon([(52, 24), (84, 24), (150, 210), (10, 210)], (58, 62, 78))
    # courses of stone, bending with the round wall
    rnd = Random(5)
    for row in range(13):
        y0 = row * 24
        line = [(x, y0 + 10 * ((x - 200) / 200.0) ** 2) for x in range(0, W + 1, 25)]
        m.polyline(line, (26, 26, 32), 2)
        offset = rnd.uniform(0, 40)
        for k in range(8):
            x = offset + k * 52
            y = y0 + 10 * ((x - 200) / 200.0) ** 2
            m.polyline([(x, y), (x, y + 24)], (30, 30, 36), 1)
    # the slit window: a stormy sky and a flash of sea
    m.rect(56, 26, 80, 104, (24, 22, 26))
    m.rect(60, 30, 76, 100, (150, 168, 196))
    m.polygon([(60, 84), (76, 80), (76, 100), (60, 100)], (70, 90, 110))
    m.polygon([(60, 30), (76, 30), (76, 44), (60, 52)], (110, 120, 146))
    # the plaque under the window
    m.rect(14, 116, 136, 138, (150, 112, 48), (90, 64, 24))
    m.text(22, 131, "Построен в 1897 году", 11, (60, 40, 16), weight=400)
    # the upper flight, higher up and further round, in the dark
    upper = [(400, 40)]
    x, y = 400, 40
    while x > 230:
        upper += [(x - 26, y), (x - 26, y - 14)]
        x, y = x - 26, y - 14
    upper += [(x, -2), (400, -2)]
    m.polygon(upper, (40, 40, 48), (28, 28, 34))
    # the newel column the stairs wind round
    m.rect(180, 0, 222, H - 1, (74, 72, 80))
    m.rect(180, 0, 188, H - 1, (52, 50, 58))
    m.rect(212, 0, 222, H - 1, (92, 90, 98))
    for y in range(12, H, 48):
        m.polyline([(180, y), (222, y)], (44, 42, 50), 1)
    # the lower flight, in front, rising to the right
    steps = [(0, H), (0, 286)]
    x, y = 0, 286
    tread = []
    while x < W:
        tread.append((x, y))
        steps += [(x + 34, y), (x + 34, y - 20)]
        x, y = x + 34, y - 20
    steps += [(W, y), (W, H)]
    m.polygon(steps, (88, 84, 88), (40, 38, 44))
    for (x, y) in tread:
        m.rect(x, y, x + 33, y + 3, (132, 126, 126))
        m.polyline([(x + 34, y), (x + 34, y + 20)], (58, 56, 62), 1)
    # the iron handrail and its posts
    rail = [(0, 238), (W, 238 - 20 * W / 34.0)]
    for k in range(0, 12, 2):
        px = 17 + k * 34
        py = 286 - k * 20
        m.polyline([(px, py), (px, py - 46)], (20, 20, 24), 3)
    m.polyline(rail, (20, 20, 24), 4)
    m.polyline([(p[0], p[1] - 3) for p in rail], (90, 92, 100), 1)


def fonar(m):
    m.rect(0, 0, W - 1, H - 1, (16, 18, 28))
    sky = [(20, (14, 18, 36)), (60, (20, 26, 50)), (100, (28, 36, 64)), (130, (36, 46, 78))]
    panes = [(6, 97), (104, 196), (204, 295), (302, 393)]
    rnd = Random(9)
    for (x0, x1) in panes:
        for (y, colour), (y1, _) in zip(sky, sky[1:] + [(150, None)]):
            m.rect(x0, y, x1, y1, colour)
        # storm clouds
        for _ in range(3):
            cx, cy = rnd.uniform(x0, x1), rnd.uniform(30, 120)
            m.ellipse(cx - 30, cy - 7, cx + 30, cy + 7, (42, 50, 80))
        # the sea, with white crests
        m.rect(x0, 150, x1, 200, (12, 20, 34))
        for _ in range(7):
            cx, cy = rnd.uniform(x0 + 6, x1 - 14), rnd.uniform(154, 196)
            m.polyline([(cx, cy), (cx + 5, cy - 2), (cx + 10, cy)], (150, 164, 178), 1)
        # the gallery's railing outside
        m.polyline([(x0, 176), (x1, 176)], (8, 8, 12), 2)
        for px in range(x0 + 12, x1, 24):
            m.polyline([(px, 176), (px, 200)], (8, 8, 12), 2)
        # reflections on the glass
        m.polyline([(x0 + 14, 150), (x0 + 40, 30)], (60, 70, 100), 1)
    # the open casement of the last pane, swung into the room
    m.polygon([(302, 22), (346, 38), (346, 186), (302, 200)], None, (150, 120, 60), 3)
    m.polyline([(302, 111), (346, 112)], (150, 120, 60), 2)
    # mullions, the ceiling ring and the wall under the windows
    for x in (0, 97, 196, 295, 393):
        m.rect(x, 18, x + 7, 202, (40, 38, 40), (20, 20, 22))
    m.rect(0, 0, W - 1, 19, (34, 32, 38))
    m.polyline([(0, 17), (W, 17)], (150, 118, 56), 2)
    m.rect(0, 202, W - 1, 236, (46, 48, 58))
    for x in range(14, W, 40):
        m.ellipse(x - 2, 208, x + 2, 212, (80, 82, 92))
        m.ellipse(x - 2, 226, x + 2, 230, (80, 82, 92))
    # floor planks
    m.rect(0, 236, W - 1, H - 1, (58, 42, 32))
    for y in (248, 264, 284):
        m.polyline([(0, y), (W, y)], (36, 26, 20), 1)
    # the brass plaque of the service
    m.rect(36, 210, 104, 228, (150, 114, 50), (96, 70, 30))
    m.text(44, 224, "1897", 12, (64, 44, 16))
    # the lens: brass caps, glass belts and the bull's-eye in the middle
    m.rect(164, 78, 236, 172, (56, 92, 100))
    for k, y in enumerate(range(80, 172, 7)):
        m.rect(164, y, 236, y + 3, (84, 134, 142) if k % 2 else (70, 112, 122))
    for r, colour in ((30, (96, 150, 156)), (22, (110, 168, 172)), (14, (130, 188, 190)), (6, (170, 220, 220))):
        m.ellipse(200 - r, 125 - r, 200 + r, 125 + r, colour, (60, 100, 108))
    for x in (164, 199, 234):
        m.rect(x, 78, x + 2, 172, (150, 118, 56))
    m.ellipse(158, 66, 242, 88, (170, 132, 60), (110, 80, 30))
    m.ellipse(166, 58, 234, 74, (140, 106, 46), (110, 80, 30))
    m.ellipse(158, 164, 242, 184, (170, 132, 60), (110, 80, 30))
    # the pedestal
    m.rect(186, 184, 214, 228, (110, 82, 40), (70, 50, 20))
    m.rect(160, 226, 240, 240, (150, 114, 50), (90, 64, 24))
    m.polygon([(170, 240), (230, 240), (236, 250), (164, 250)], (90, 66, 30))


SCENES = {"lestnica": (lestnica, Wmf), "fonar": (fonar, Emf)}


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in SCENES:
        sys.exit(__doc__)
    draw, kind = SCENES[sys.argv[1]]
    picture = kind(W, H)
    draw(picture)
    with open(sys.argv[2], "wb") as f:
        f.write(picture.data())
