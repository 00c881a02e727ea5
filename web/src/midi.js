// SPDX-License-Identifier: GPL-2.0-or-later
// MIDI through FluidSynth in the browser (js-synthesizer), with the sound
// font the desktop uses: the synthesizer and the font are fetched the first
// time a MIDI file opens. Each player (music, sound) gets one synthesizer in
// an AudioWorklet, kept for the page's life: a worklet's node, once made,
// renders as long as the page lives, closed or not. The files are those the
// export wrote from what the desktop's reader finds in the scenario's: one
// track, a burst spread, so that FluidSynth's MIDI-file player plays them
// as the desktop does.

import { urlOf } from './dom.js';

let loaded = null;

function script(src) {
  return new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = src;
    element.onload = resolve;
    element.onerror = () => reject(new Error(`${src} не загрузился`));
    document.head.append(element);
  });
}

// The synthesizer's scripts in the page and in the worklet, and the font.
function synthesizerFiles(context, soundFont) {
  if (!loaded) {
    loaded = Promise.all([
      script('sf/js-synthesizer.js'),
      context.audioWorklet.addModule('sf/libfluidsynth.js')
        .then(() => context.audioWorklet.addModule('sf/js-synthesizer.worklet.js')),
      fetch(urlOf(soundFont)).then((answer) => answer.arrayBuffer()),
    ]).then(([, , font]) => font);
  }
  return loaded;
}

function bytesOf(file) {
  return fetch(urlOf(file)).then((answer) => answer.arrayBuffer());
}

class MidiPlayer {
  constructor(context, soundFont) {
    this.context = context;
    this.soundFont = soundFont;
    this.made = null;
    this.synth = null;
    this.song = null;
    this.ended = false;
    // Which load a play's end belongs to: an earlier song's end ends nothing.
    this.loads = 0;
  }

  synthesizer() {
    if (!this.made) this.made = this.make();
    return this.made;
  }

  async make() {
    const font = await synthesizerFiles(this.context, this.soundFont);
    const synth = new window.JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(this.context.sampleRate);
    synth.createAudioNode(this.context).connect(this.context.destination);
    await synth.loadSFont(font.slice(0));
    return synth;
  }

  async open(file) {
    this.song = null;
    const [synth, song] = await Promise.all([this.synthesizer(), bytesOf(file)]);
    this.synth = synth;
    this.song = song;
    await this.load();
  }

  async load() {
    ++this.loads;
    this.ended = false;
    await this.synth.resetPlayer();
    await this.synth.addSMFDataToPlayer(this.song.slice(0));
  }

  async play(repeat) {
    if (!this.song) return;
    if (this.ended) await this.load();
    this.synth.setPlayerLoop(repeat ? -1 : 1);
    await this.synth.playPlayer();
    const load = this.loads;
    this.synth.waitForPlayerStopped().then(() => {
      if (load === this.loads) this.ended = true;
    });
  }

  stop() {
    this.synth?.stopPlayer();
  }

  async rewind() {
    if (!this.song) return;
    this.synth.stopPlayer();
    await this.load();
  }
}

// A player on CONTEXT with the sound font at SOUND_FONT (the export's path).
export function midiPlayer(context, soundFont) {
  return new MidiPlayer(context, soundFont);
}
