// SPDX-License-Identifier: GPL-2.0-or-later
// The music and sound players, told by the engine as the desktop's media
// players are: a file, a device, open, play (repeating or not), stop,
// rewind. Recordings (WAV, OGG, MP3) play through Web Audio; MIDI through
// the synthesizer with the desktop's sound font, loaded the first time a
// MIDI file opens. Whether a file plays at all the engine has settled.

import { page } from './page.js';
import { urlOf } from './dom.js';
import { midiPlayer } from './midi.js';

let context = null;

// Browsers start sound only after the player has done something on the page.
function audioContext() {
  if (!context) context = new AudioContext();
  if (context.state === 'suspended') context.resume().catch(() => {});
  return context;
}
for (const gesture of ['pointerdown', 'keydown']) {
  window.addEventListener(gesture, () => {
    if (context) context.resume().catch(() => {});
  }, { capture: true });
}

const decoded = new Map();

function decodedFile(file) {
  if (!decoded.has(file)) {
    decoded.set(file, fetch(urlOf(file)).then((answer) => answer.arrayBuffer())
      .then((bytes) => audioContext().decodeAudioData(bytes)));
  }
  return decoded.get(file);
}

// The files the export wrote for the synthesizer: MIDI the desktop plays, whatever its name.
function isMidi(file) {
  return page.description.files.some((entry) => entry.path === file && entry.midi);
}

class RecordingPlayer {
  constructor() {
    this.source = null;
    this.buffer = null;
    this.offset = 0;
  }

  async open(file) {
    this.stop();
    this.buffer = null;
    this.buffer = await decodedFile(file).catch(() => null);
  }

  play(repeat) {
    this.stop();
    if (!this.buffer) return;
    const ctx = audioContext();
    this.source = ctx.createBufferSource();
    this.source.buffer = this.buffer;
    this.source.loop = repeat;
    this.source.connect(ctx.destination);
    this.source.start(0, this.offset % this.buffer.duration);
    this.startedAt = ctx.currentTime - this.offset;
  }

  stop() {
    if (!this.source) return;
    this.offset = audioContext().currentTime - this.startedAt;
    this.source.onended = null;
    this.source.stop();
    this.source.disconnect();
    this.source = null;
  }

  rewind() {
    this.offset = 0;
  }
}

// One player as the engine tells it: the file and how it plays, the
// playing itself by the kind of file.
class Player {
  constructor() {
    this.file = null;
    this.opened = null;
    this.midi = null;
    this.ready = Promise.resolve();
  }

  tell({ op, file, repeat }) {
    if (op === 'file') this.file = file;
    else if (op === 'open') this.open();
    else if (op === 'play') this.ready = this.ready.then(() => this.opened?.play(repeat));
    else if (op === 'stop') this.opened?.stop();
    else if (op === 'rewind') this.ready = this.ready.then(() => this.opened?.rewind());
  }

  open() {
    this.opened?.stop();
    const file = this.file;
    this.opened = isMidi(file) ? this.midiPlayer() : new RecordingPlayer();
    const opened = this.opened;
    this.ready = this.ready.then(() => opened.open(file)).catch(() => {});
  }

  // Made once: its synthesizer plays every MIDI file of this player.
  midiPlayer() {
    if (!this.midi) this.midi = midiPlayer(audioContext(), page.description.soundFont);
    return this.midi;
  }
}

const players = { music: new Player(), sound: new Player() };

export const effects = {
  player(effect) {
    if (!page.person) return;
    players[effect.kind].tell(effect);
  },
};

export function stopAll() {
  for (const player of Object.values(players)) player.opened?.stop();
}
