// SPDX-License-Identifier: GPL-2.0-or-later
// «Читать вслух»: the story read aloud by the browser's own speech (the Web
// Speech API) in a Russian voice, where the browser has one; otherwise the
// menu entry says why it cannot.

const synthesis = window.speechSynthesis || null;

function russianVoice() {
  if (!synthesis) return null;
  return synthesis.getVoices().find((voice) => /^ru(\b|[-_])/i.test(voice.lang)) || null;
}

export const speech = {
  on: false,

  // Why nothing can be read aloud; null when it can.
  whyNot() {
    if (!synthesis) return 'браузер не умеет читать вслух';
    if (!russianVoice()) return 'в браузере нет русского голоса';
    return null;
  },

  say(text) {
    if (!this.on || !text || this.whyNot()) return;
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.voice = russianVoice();
    utterance.lang = utterance.voice.lang;
    synthesis.speak(utterance);
  },

  // Going on ends the reading of what the player leaves behind.
  stop() {
    if (synthesis && this.on) synthesis.cancel();
  },

  // The voices come some time after the page loads.
  whenVoicesChange(listener) {
    if (synthesis) synthesis.addEventListener('voiceschanged', listener);
  },
};
