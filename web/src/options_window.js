// SPDX-License-Identifier: GPL-2.0-or-later
// The options window, TForm5, with the options that mean something in a
// browser: music, sound, the safe sound (MIDI through the sequencer), the
// version check of the next scenario loaded, the transparent buttons. The
// full-screen settings stay greyed: the browser's full screen has no
// colour depth or refresh rate to choose.

import { page } from './page.js';
import { control } from './dom.js';
import { showBox } from './boxes.js';
import { transparentButtons } from './game_window.js';

const kSafeSoundWarning = 'ВНИМАНИЕ: Включайте эту опцию только в том случае, если у вас возникают '
  + 'проблемы при запуске некоторых сценариев, а затем отключайте.';
const kApplied = ['playMusic', 'playSound', 'validateVersions', 'transparentButtons'];

const window5 = document.getElementById('TForm5');
const box = (name) => window5.querySelector(`[data-option=${name}]`);
let shownValues = {};
let safeSound = false;

// A game takes the options as acts; before one, config.ini is written.
function setOption(name, on) {
  if (page.engine.started) page.send(`option ${name} ${on ? 1 : 0}`);
  else page.engine.setOption(name, on);
}

function close() {
  page.closeModal(window5);
}

control(window5, 'Button3').addEventListener('click', () => {
  for (const name of kApplied) {
    const on = box(name).checked;
    if (on !== Boolean(shownValues[name])) setOption(name, on);
  }
  transparentButtons(box('transparentButtons').checked);
  close();
});
control(window5, 'Button1').addEventListener('click', close);
box('safeSound').addEventListener('click', async () => {
  const on = box('safeSound').checked;
  await showBox(kSafeSoundWarning);
  safeSound = on;
  setOption('safeSound', on);
});
window5.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    event.preventDefault();
    close();
  }
});

export function showOptions(values) {
  shownValues = values;
  for (const name of kApplied) box(name).checked = Boolean(values[name]);
  box('safeSound').checked = safeSound;
  transparentButtons(Boolean(values.transparentButtons));
  page.openModal(window5);
  control(window5, 'Button1').focus();
}

const asked = [];

// The options in force, from the game (the act "options") or, before one,
// from config.ini.
export function askOptions(then) {
  if (!page.engine.started) {
    then(page.engine.options());
    return;
  }
  asked.push(then);
  page.send('options');
}

export function openOptionsWindow() {
  askOptions(showOptions);
}

export const effects = {
  options({ values }) {
    const then = asked.shift();
    if (then) then(values);
  },
};
