// SPDX-License-Identifier: GPL-2.0-or-later
// Standard MIDI files the browser tests and measurements write, byte by
// byte: ordinary songs, and the kinds the desktop plays that once broke the
// page's synthesiser (many tracks, a huge chord, hours long).
'use strict';

function variableLength(value) {
  const groups = [value & 0x7F];
  while ((value >>= 7)) groups.unshift(0x80 | (value & 0x7F));
  return groups;
}

function chunk(id, body) {
  const size = [24, 16, 8, 0].map((shift) => (body.length >> shift) & 0xFF);
  return [...Buffer.from(id), ...size, ...body];
}

function file(tracks, ticksPerQuarter, bodies) {
  const header = chunk('MThd', [0, tracks > 1 ? 1 : 0, tracks >> 8, tracks & 0xFF,
    ticksPerQuarter >> 8, ticksPerQuarter & 0xFF]);
  return Buffer.from([...header, ...bodies.flatMap((body) => chunk('MTrk', [...body, 0, 0xFF, 0x2F, 0]))]);
}

// At 500 ticks a quarter note and the default tempo a tick is a millisecond.
function note(channel, key, ms) {
  return [0, 0x90 | channel, key, 100, ...variableLength(ms), 0x80 | channel, key, 0];
}

// TRACKS tracks, each one note of MS milliseconds, all struck at once.
function songOfTracks(tracks, ms) {
  const bodies = [];
  for (let i = 0; i < tracks; ++i) bodies.push(note(i % 16 === 9 ? 0 : i % 16, 36 + (i % 48), ms));
  return file(tracks, 500, bodies);
}

// NOTES piano notes of MS milliseconds each, one after the other.
function song(notes, ms) {
  const body = [];
  for (let i = 0; i < notes; ++i) body.push(...note(0, 60, ms));
  return file(1, 500, [body]);
}

// NOTES notes struck at one moment, released a tenth of a second later.
function chord(notes) {
  const body = [];
  for (let i = 0; i < notes; ++i) body.push(0, 0x90, 36 + (i % 48), 100);
  body.push(...variableLength(100), 0xB0, 123, 0);
  return file(1, 500, [body]);
}

// One note of 640 ticks of the slowest tempo at a tick a quarter note: 2 h 59 min.
function hoursLong() {
  return file(1, 1, [[0, 0xFF, 0x51, 3, 0xFF, 0xFF, 0xFF, 0, 0x90, 60, 100, ...variableLength(640), 0x80, 60, 0]]);
}

module.exports = { songOfTracks, song, chord, hoursLong };
