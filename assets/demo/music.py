#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the demo's two pieces of General MIDI music, note by note.

  tema.mid        a sea waltz in D minor: accordion and clarinet over guitar
                  and bass (the lighthouse's theme, scenes one and three)
  shkatulka.mid   a music box lullaby in F major (the album of postcards)

Usage: music.py NAME OUTPUT.mid

Both end where they begin, on the tonic, because the player repeats music
until the script stops it.
"""

import struct
import sys

TICKS = 480  # per quarter note

NOTE = {"C": 0, "C#": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "Bb": 10, "B": 11}


def pitch(name):
    """'A4' -> 69, 'Bb1' -> 34."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[:-1]]


CHORDS = {
    "Dm": ("D2", ["D3", "F3", "A3"]), "Gm": ("G2", ["G3", "Bb3", "D4"]),
    "A": ("A2", ["A3", "C#4", "E4"]), "A7": ("A2", ["G3", "C#4", "E4"]),
    "Bb": ("Bb1", ["Bb3", "D4", "F4"]), "C": ("C3", ["C4", "E4", "G4"]),
    "F": ("F2", ["F3", "A3", "C4"]), "C7": ("C3", ["Bb3", "E4", "G4"]),
}


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name, channel=0, program=None, volume=100, pan=64, reverb=50):
        self.events = []      # (tick, order, bytes): note-offs sort before note-ons
        self.channel = channel
        self.meta(0, 0x03, name.encode("ascii"))
        if program is not None:
            self.events.append((0, 1, bytes((0xB0 | channel, 7, volume))))
            self.events.append((0, 1, bytes((0xB0 | channel, 10, pan))))
            self.events.append((0, 1, bytes((0xB0 | channel, 91, reverb))))
            self.events.append((0, 1, bytes((0xC0 | channel, program))))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes((0xFF, kind)) + variable_length(len(data)) + data))

    def note(self, tick, length, key, velocity):
        self.events.append((tick, 2, bytes((0x90 | self.channel, key, velocity))))
        self.events.append((tick + length, 1, bytes((0x80 | self.channel, key, 0))))

    def data(self, end):
        out = bytearray()
        now = 0
        for tick, _, event in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += variable_length(tick - now) + event
            now = tick
        out += variable_length(max(0, end - now)) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def song(tracks, end):
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS) + b"".join(t.data(end) for t in tracks)


def conductor(tempo_bpm, beats_per_bar):
    track = Track("Conductor")
    track.meta(0, 0x51, struct.pack(">I", round(60_000_000 / tempo_bpm))[1:])
    track.meta(0, 0x58, bytes((beats_per_bar, 2, 24, 8)))
    return track


def play_melody(track, start_bar, bars, beat, velocity, transpose=0):
    """bars: [[(note or None, beats), ...], ...], one list per bar of three beats."""
    tick = start_bar * 3 * beat
    for bar in bars:
        for name, beats in bar:
            length = int(beats * beat)
            if name:
                track.note(tick, int(length * 0.94), pitch(name) + transpose, velocity)
            tick += length


def waltz_accompaniment(bass, chords, start_bar, harmony, beat, bass_velocity=80, chord_velocity=52):
    tick = start_bar * 3 * beat
    for name in harmony:
        root, notes = CHORDS[name]
        bass.note(tick, int(beat * 1.6), pitch(root), bass_velocity)
        for k in (1, 2):
            for n in notes:
                chords.note(tick + k * beat, int(beat * 0.7), pitch(n), chord_velocity)
        tick += 3 * beat


def tema():
    beat = TICKS
    harmony = ["Dm", "Dm", "Gm", "A", "Gm", "Bb", "C", "F",
               "Dm", "F", "Gm", "A", "Bb", "Gm", "A7", "Dm"]
    melody = [
        [("A4", 2), ("D5", 1)], [("F5", 2), ("E5", 1)], [("D5", 2), ("C5", 1)], [("A4", 3)],
        [("Bb4", 2), ("C5", 1)], [("D5", 2), ("Bb4", 1)], [("A4", 2), ("G4", 1)], [("F4", 3)],
        [("A4", 2), ("D5", 1)], [("F5", 2), ("A5", 1)], [("G5", 2), ("F5", 1)], [("E5", 3)],
        [("D5", 2), ("C5", 1)], [("Bb4", 2), ("A4", 1)], [("G4", 2), ("E4", 1)], [("D4", 3)],
    ]
    # the second time round the tune turns: passing notes on the clarinet
    turned = [
        [("A4", 1), ("C#5", 0.5), ("D5", 1.5)], [("F5", 1.5), ("G5", 0.5), ("E5", 1)],
        [("D5", 1), ("Bb4", 1), ("C5", 1)], [("A4", 2), (None, 1)],
        [("Bb4", 1), ("A4", 0.5), ("Bb4", 0.5), ("C5", 1)], [("D5", 2), ("F5", 1)],
        [("E5", 1), ("C5", 1), ("G4", 1)], [("A4", 3)],
        [("D5", 1), ("E5", 0.5), ("F5", 1.5)], [("A5", 2), ("G5", 0.5), ("F5", 0.5)],
        [("Bb5", 1), ("G5", 1), ("F5", 1)], [("E5", 2), ("C#5", 1)],
        [("D5", 1.5), ("F5", 0.5), ("C5", 1)], [("Bb4", 1), ("D5", 1), ("A4", 1)],
        [("G4", 1), ("C#5", 1), ("E5", 1)], [("D5", 3)],
    ]
    accordion = Track("Accordion", 0, 21, volume=96, pan=54)
    clarinet = Track("Clarinet", 1, 71, volume=92, pan=74)
    guitar = Track("Guitar", 2, 24, volume=84, pan=70)
    bass = Track("Bass", 3, 32, volume=100, pan=60)
    intro = ["Dm", "A"]
    waltz_accompaniment(bass, guitar, 0, intro + harmony + harmony, beat)
    play_melody(accordion, 2, melody, beat, 84)
    play_melody(clarinet, 18, turned, beat, 80)
    play_melody(accordion, 18, [[(None, 3)]] * 15 + [[("D4", 3)]], beat, 60)
    end = (2 + 32) * 3 * beat
    return song([conductor(104, 3), accordion, clarinet, guitar, bass], end)


def shkatulka():
    beat = TICKS
    harmony = ["F", "F", "Bb", "F", "Gm", "C", "C7", "C",
               "F", "Dm", "Bb", "F", "Bb", "C", "C7", "F"]
    melody = [
        [("C5", 1), ("A4", 1), ("C5", 1)], [("F5", 2), ("E5", 1)], [("D5", 1), ("C5", 1), ("Bb4", 1)], [("A4", 3)],
        [("Bb4", 1), ("G4", 1), ("Bb4", 1)], [("E5", 2), ("D5", 1)], [("C5", 1), ("Bb4", 1), ("G4", 1)], [("G4", 3)],
        [("C5", 1), ("A4", 1), ("C5", 1)], [("F5", 2), ("A5", 1)], [("G5", 1), ("F5", 1), ("D5", 1)], [("C5", 3)],
        [("D5", 1), ("Bb4", 1), ("D5", 1)], [("C5", 1), ("A4", 1), ("G4", 1)], [("Bb4", 1), ("G4", 1), ("E4", 1)],
        [("F4", 3)],
    ]
    box = Track("Music box", 0, 10, volume=104, pan=64, reverb=70)
    low = Track("Music box, low", 1, 10, volume=80, pan=60, reverb=70)
    play_melody(box, 0, melody, beat, 90, transpose=12)
    tick = 0
    for name in harmony:
        root, notes = CHORDS[name]
        low.note(tick, beat * 2, pitch(root) + 12, 70)
        low.note(tick + beat, beat, pitch(notes[2]) + 12, 56)
        low.note(tick + 2 * beat, beat, pitch(notes[1]) + 12, 56)
        tick += 3 * beat
    return song([conductor(88, 3), box, low], tick)


PIECES = {"tema": tema, "shkatulka": shkatulka}


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in PIECES:
        sys.exit(__doc__)
    with open(sys.argv[2], "wb") as f:
        f.write(PIECES[sys.argv[1]]())
