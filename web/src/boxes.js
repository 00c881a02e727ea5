// SPDX-License-Identifier: GPL-2.0-or-later
// The message boxes: a message, an error dialog and the general error
// report closed by OK, a confirmation by OK or Отмена. The engine's boxes
// answer the engine; the page's own (the launcher's, the options window's)
// answer a promise.

import { page } from './page.js';
import { control, setText } from './dom.js';
import { announceNow } from './announcer.js';

const kApplicationTitle = 'Zidozi Dezo Vevivizedez';
const kErrorCaption = 'Error';

const box = document.getElementById('box');
const ok = control(box, 'Ok');
const cancel = control(box, 'Cancel');
const queue = [];
let current = null;

function showNext() {
  if (current || !queue.length) return;
  current = queue.shift();
  setText(document.getElementById('box-caption'), current.caption);
  setText(document.getElementById('box-text'), current.text);
  cancel.hidden = !current.asks;
  box.setAttribute('role', current.asks ? 'alertdialog' : 'dialog');
  box.setAttribute('aria-label', current.spoken);
  // What the story told before the box is heard first.
  announceNow();
  page.openModal(box);
  ok.focus();
}

function answer(agreed) {
  if (!current) return;
  const { resolve, answered } = current;
  current = null;
  page.closeModal(box);
  if (answered) answered(agreed);
  resolve(agreed);
  showNext();
}

ok.addEventListener('click', () => answer(true));
cancel.addEventListener('click', () => answer(false));
box.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && current) {
    event.preventDefault();
    answer(!current.asks);
  }
});

// true for OK.
// Screen readers hear a box by what it is; its caption is the program's name.
// answered(agreed), when given, is told at once, before the promise settles.
export function showBox(text, { caption = kApplicationTitle, asks = false, told, answered } = {}) {
  const spoken = told || (asks ? 'Вопрос' : caption === kErrorCaption ? 'Ошибка' : 'Сообщение');
  return new Promise((resolve) => {
    queue.push({ text, caption, asks, spoken, answered, resolve });
    showNext();
  });
}

export function isBoxOpen() {
  return current !== null;
}

// The engine's boxes: a person answers them; in the engine's test mode it
// answers messages itself, and only a confirmation waits for its act.
function engineBox(caption, asks, told) {
  return ({ text }) => {
    if (!page.person && !asks) return;
    showBox(text, { caption, asks, told, answered: (agreed) => page.send(agreed ? 'ok' : 'cancel') });
  };
}

export const effects = {
  message: engineBox(kApplicationTitle, false),
  errorDialog: engineBox(kErrorCaption, false),
  error: engineBox(kApplicationTitle, false, 'Ошибка'),
  confirm: engineBox(kApplicationTitle, true),
};

export function boxButtons() {
  return { ok, cancel };
}
