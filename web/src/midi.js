// SPDX-License-Identifier: GPL-2.0-or-later
// MIDI through FluidSynth in the browser (js-synthesizer), with the sound
// font the desktop uses: the synthesizer and the font are fetched the first
// time a MIDI file opens, and each player gets a synthesizer of its own in
// an AudioWorklet.

import { urlOf } from './dom.js';
import { audioContext } from './audio.js';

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
function synthesizer(soundFont) {
  if (!loaded) {
    const context = audioContext();
    loaded = Promise.all([
      script('sf/js-synthesizer.js'),
      context.audioWorklet.addModule('sf/libfluidsynth.js')
        .then(() => context.audioWorklet.addModule('sf/js-synthesizer.worklet.js')),
      fetch(urlOf(soundFont)).then((answer) => answer.arrayBuffer()),
    ]).then(([, , font]) => font);
  }
  return loaded;
}

class MidiPlayer {
  constructor(soundFont) {
    this.soundFont = soundFont;
    this.synth = null;
    this.song = null;
  }

  async open(file) {
    const [font, song] = await Promise.all([
      synthesizer(this.soundFont),
      fetch(urlOf(file)).then((answer) => answer.arrayBuffer()),
    ]);
    const synth = new window.JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(audioContext().sampleRate);
    synth.createAudioNode(audioContext()).connect(audioContext().destination);
    await synth.loadSFont(font.slice(0));
    this.synth = synth;
    this.song = song;
    await this.load();
  }

  async load() {
    await this.synth.resetPlayer();
    await this.synth.addSMFDataToPlayer(this.song.slice(0));
  }

  async play(repeat) {
    if (!this.synth) return;
    if (this.ended) {
      this.ended = false;
      await this.load();
    }
    this.synth.setPlayerLoop(repeat ? -1 : 1);
    await this.synth.playPlayer();
    this.synth.waitForPlayerStopped().then(() => {
      this.ended = true;
    });
  }

  stop() {
    this.synth?.stopPlayer();
  }

  async rewind() {
    if (!this.synth) return;
    this.synth.stopPlayer();
    await this.load();
    this.ended = false;
  }

  close() {
    this.stop();
    this.synth?.close();
  }
}

export function midiPlayer(soundFont) {
  return new MidiPlayer(soundFont);
}
