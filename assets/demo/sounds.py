#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Synthesises the demo's sounds and its storm music as WAV files.

  volny.wav    surf on the stones and a gull            3.5 s
  dver.wav     a door creaking open                     1.3 s
  myau.wav     the cat's purr                           1.6 s
  veter.wav    wind howling through an open window     6 s (the script stops it)
  spichka.wav  a match struck and catching              0.9 s
  gudok.wav    a boat's horn, with its echo             2.8 s
  shtorm.wav   the storm music: a low string drone, a slow cello line and the
               wind, 24 s that repeat without a seam (make-media.sh encodes
               it as shtorm.ogg)

Usage: sounds.py NAME OUTPUT.wav

The sounds are 8-bit, 11025 Hz, mono, which keeps each one a few dozen
kilobytes; the music is 16-bit, 22050 Hz, before it is encoded. Noise comes
from a fixed-seed generator, so every run writes the same bytes.
"""

import math
import struct
import sys
import wave

TAU = 2 * math.pi


class Noise:
    """White noise in [-1, 1) from a fixed-seed LCG."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


class Biquad:
    """The usual second-order filters; the centre frequency may move per sample."""

    def __init__(self, kind, rate, frequency, q=0.707):
        self.kind, self.rate, self.q = kind, rate, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.tune(frequency)

    def tune(self, frequency):
        w = TAU * min(frequency, self.rate * 0.45) / self.rate
        alpha = math.sin(w) / (2 * self.q)
        cos = math.cos(w)
        if self.kind == "low":
            b = ((1 - cos) / 2, 1 - cos, (1 - cos) / 2)
        elif self.kind == "high":
            b = ((1 + cos) / 2, -(1 + cos), (1 + cos) / 2)
        else:  # band pass, peak gain 1
            b = (alpha, 0.0, -alpha)
        a0 = 1 + alpha
        self.b = tuple(v / a0 for v in b)
        self.a = (-2 * cos / a0, (1 - alpha) / a0)

    def __call__(self, x):
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1 - self.a[1] * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def envelope(t, attack, hold, release):
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    if t < attack + hold:
        return 1.0
    return math.exp(-(t - attack - hold) / release)


def normalise(samples, peak=0.85):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples, rate, bits):
    dither = Noise(99)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setframerate(rate)
        out.setsampwidth(bits // 8)
        if bits == 8:
            # unsigned bytes; a little triangular dither hides the steps of 8 bits
            data = bytes(max(0, min(255, int(round(128 + 127 * s + (dither() + dither()) * 0.5))))
                         for s in samples)
        else:
            data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(32767 * s))))) for s in samples)
        out.writeframes(data)


RATE = 11025


def gull(t, start):
    """Two calls, each a squeezed cry that rises and falls."""
    total = 0.0
    for k, at in enumerate((start, start + 0.42)):
        u = t - at
        if 0 <= u < 0.34:
            f = 1350 + 800 * math.sin(math.pi * u / 0.34) ** 0.7 - 250 * u / 0.34
            phase = TAU * f * u + 3 * math.sin(TAU * 28 * u)
            a = math.sin(math.pi * u / 0.34) ** 1.5 * (0.9 - 0.25 * k)
            total += a * (0.6 * math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase))
    return total


def volny():
    n = int(RATE * 3.5)
    noise, hiss = Noise(1), Noise(2)
    low, high = Biquad("low", RATE, 700), Biquad("high", RATE, 2000)
    out = []
    for i in range(n):
        t = i / RATE
        swell = 0.15 + envelope(t - 0.1, 0.55, 0.1, 0.7) + 0.8 * envelope(t - 1.9, 0.5, 0.1, 0.6)
        low.tune(400 + 900 * min(1.0, swell))
        surf = low(noise()) * swell
        foam = high(hiss()) * 0.25 * envelope(t - 0.6, 0.1, 0.3, 0.5)
        out.append(surf * 1.6 + foam + 0.35 * gull(t, 1.25))
    return normalise(out, 0.8)


def dver():
    n = int(RATE * 1.3)
    res1, res2 = Biquad("band", RATE, 620, 12), Biquad("band", RATE, 1480, 9)
    body = Biquad("low", RATE, 160)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        # stick and slip: clicks whose rate wanders as the hinge turns
        rate = 55 + 45 * math.sin(TAU * 0.8 * t) + 25 * math.sin(TAU * 2.3 * t)
        phase += rate / RATE
        click = 1.0 if phase >= 1.0 else 0.0
        phase -= int(phase)
        loud = envelope(t, 0.05, 0.75, 0.12)
        creak = (res1(click) * 3 + res2(click) * 2) * loud
        thud = body(1.0 if abs(t - 1.05) < 0.004 else 0.0) * 40 * envelope(t - 1.05, 0.002, 0.0, 0.08)
        out.append(creak + thud)
    return normalise(out, 0.75)


def myau():
    n = int(RATE * 1.6)
    noise = Noise(3)
    low = Biquad("low", RATE, 300)
    out = []
    for i in range(n):
        t = i / RATE
        # a purr: a low buzz breathed in and out, pulsing at 26 Hz
        breath = 0.55 + 0.45 * math.sin(TAU * t / 0.8 - 1.2)
        pulse = max(0.0, math.sin(TAU * 26 * t)) ** 3
        buzz = low(noise()) * 3 + 0.4 * math.sin(TAU * 52 * t)
        out.append(buzz * pulse * breath * envelope(t, 0.1, 1.2, 0.15))
    return normalise(out, 0.7)


def veter():
    n = int(RATE * 6.0)
    noise = Noise(4)
    howl, rush = Biquad("band", RATE, 500, 9), Biquad("low", RATE, 900)
    out = []
    for i in range(n):
        t = i / RATE
        gust = 0.45 + 0.35 * math.sin(TAU * t / 3.1) + 0.2 * math.sin(TAU * t / 1.3 + 1)
        howl.tune(420 + 380 * gust + 60 * math.sin(TAU * 0.7 * t))
        x = noise()
        out.append((howl(x) * 3.2 + rush(x) * 0.6) * gust * envelope(t, 0.4, 5.0, 0.3))
    return normalise(out, 0.8)


def spichka():
    n = int(RATE * 0.9)
    noise = Noise(5)
    scratch, flame = Biquad("high", RATE, 2500), Biquad("low", RATE, 500)
    out = []
    for i in range(n):
        t = i / RATE
        x = noise()
        s = scratch(x) * (1.0 if 0.02 < t < 0.09 else 0.0) * (0.6 + 0.4 * math.sin(TAU * 90 * t))
        f = flame(x) * 2.5 * envelope(t - 0.09, 0.05, 0.08, 0.3)
        out.append(s + f)
    return normalise(out, 0.75)


def gudok():
    n = int(RATE * 2.8)
    horn = []
    for i in range(n):
        t = i / RATE
        vibrato = 1 + 0.004 * math.sin(TAU * 5 * t)
        a = envelope(t, 0.18, 1.1, 0.25)
        tone = 0.0
        for f, level in ((110, 1.0), (165, 0.7)):
            for h, hl in ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)):
                tone += level * hl * math.sin(TAU * f * h * vibrato * t)
        horn.append(tone * a)
    delay = int(RATE * 0.38)
    echo = Biquad("low", RATE, 600)
    out = [horn[i] + 0.35 * echo(horn[i - delay] if i >= delay else 0.0) for i in range(n)]
    return normalise(out, 0.8)


MUSIC_RATE = 22050
LOOP = 24.0
FADE = 2.0


def shtorm():
    """The storm: a drone on D minor with swells, a slow cello line and the wind.
    Rendered FADE seconds longer than the loop; the tail is crossfaded into the
    head so the end flows into the beginning."""
    n = int(MUSIC_RATE * (LOOP + FADE))
    noise = Noise(6)
    wind = Biquad("band", MUSIC_RATE, 500, 6)
    drone_filter = Biquad("low", MUSIC_RATE, 500)
    cello_filter = Biquad("low", MUSIC_RATE, 1400)
    drone = [(73.42, 1.0), (110.0, 0.7), (146.83, 0.5), (174.61, 0.35)]
    cello = [(146.83, 0.0), (174.61, 6.0), (164.81, 12.0), (110.0, 18.0), (146.83, 24.0), (174.61, 30.0)]
    out = []
    for i in range(n):
        t = i / MUSIC_RATE
        swell = 0.6 + 0.4 * math.sin(TAU * t / 8.0)
        d = 0.0
        for f, level in drone:
            w = TAU * f * t
            d += level * (math.sin(w) + 0.5 * math.sin(2 * w + 0.3) + 0.25 * math.sin(3 * w + 0.7))
        d = drone_filter(d) * swell
        # the cello: one long note every six seconds, bowed in and out
        c = 0.0
        for f, start in cello:
            u = t - start
            if 0 <= u < 6.5:
                bow = math.sin(math.pi * min(u, 6.0) / 6.0) ** 1.5
                w = TAU * f * (1 + 0.003 * math.sin(TAU * 5.2 * u)) * u
                c += bow * (math.sin(w) + 0.6 * math.sin(2 * w) + 0.4 * math.sin(3 * w) + 0.2 * math.sin(4 * w))
        c = cello_filter(c)
        gust = 0.5 + 0.3 * math.sin(TAU * t / 6.0) + 0.2 * math.sin(TAU * t / 2.4)
        wind.tune(380 + 420 * gust)
        out.append(0.32 * d + 0.28 * c + 1.1 * wind(noise()) * gust)
    loop, fade = int(MUSIC_RATE * LOOP), int(MUSIC_RATE * FADE)
    for i in range(fade):
        k = i / fade
        out[i] = out[i] * math.sqrt(k) + out[loop + i] * math.sqrt(1 - k)
    return normalise(out[:loop], 0.7)


SOUNDS = {"volny": volny, "dver": dver, "myau": myau, "veter": veter, "spichka": spichka, "gudok": gudok}


if __name__ == "__main__":
    name = sys.argv[1] if len(sys.argv) == 3 else ""
    if name in SOUNDS:
        write_wav(sys.argv[2], SOUNDS[name](), RATE, 8)
    elif name == "shtorm":
        write_wav(sys.argv[2], shtorm(), MUSIC_RATE, 16)
    else:
        sys.exit(__doc__)
