// SPDX-License-Identifier: GPL-2.0-or-later
// The title window, TForm2: the scenario's title, version and credits as the
// load fills them in, and the ways on: start, «Продолжить» (the autosave),
// load a saved game, exit; and a slot file from the desktop put into a slot.

import { page } from './page.js';
import { control, setShown, setText } from './dom.js';
import { uploadSlot } from './saves.js';

const window2 = document.getElementById('TForm2');
const c = (name) => control(window2, name);
const loadButton = c('Button2');
const continueButton = c('ContinueButton');

c('Button1').addEventListener('click', () => page.send('start'));
continueButton.addEventListener('click', () => page.send('continue'));
loadButton.addEventListener('click', () => page.send('loadgame'));
c('Button4').addEventListener('click', () => page.send('exit'));
c('UploadButton').addEventListener('click', (event) => uploadSlot(event.currentTarget));

export const controls = {
  start: c('Button1'), continueButton, loadButton, exit: c('Button4'), upload: c('UploadButton'),
};

export function showTitleWindow() {
  page.showWindow('TForm2');
}

export const effects = {
  titleTexts({ title, titleColor, versionLine, versionColor, credits, creditColor }) {
    setText(c('Label1'), title);
    c('Label1').style.color = titleColor;
    setText(c('Label2'), versionLine);
    c('Label2').style.color = versionColor;
    ['Label4', 'Label5', 'Label6'].forEach((name, i) => {
      setText(c(name), credits[i]);
      c(name).style.color = creditColor;
    });
  },
  loadButton({ shown }) {
    setShown(loadButton, shown);
  },
  titleScreen({ canContinue, hasSavedGame }) {
    if (page.shown !== window2) showTitleWindow();
    // As a window takes the focus when it is shown: its first button.
    if (!window2.contains(document.activeElement) && !page.modalOpen) c('Button1').focus();
    loadButton.disabled = !hasSavedGame;
    setShown(continueButton, canContinue);
  },
  captions({ text }) {
    document.title = text;
    for (const id of ['TForm2', 'TForm3']) document.getElementById(id).setAttribute('aria-label', text);
  },
};
