// The message boxes: a message, an error dialog and the general error
// report closed by OK, a confirmation by OK or Отмена. The engine's boxes
// answer the engine; the page's own (the launcher's, the options window's)
// answer a promise.

import { page } from './page.js';
import { control, setText } from './dom.js';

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
  page.openModal(box);
  ok.focus();
}

function answer(agreed) {
  if (!current) return;
  const { resolve } = current;
  current = null;
  page.closeModal(box);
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
export function showBox(text, { caption = kApplicationTitle, asks = false } = {}) {
  return new Promise((resolve) => {
    queue.push({ text, caption, asks, resolve });
    showNext();
  });
}

export function isBoxOpen() {
  return current !== null;
}

// The engine's boxes: a person answers them; in the engine's test mode it
// answers messages itself, and only a confirmation waits for its act.
function engineBox(caption, asks) {
  return ({ text }) => {
    if (!page.person && !asks) return;
    showBox(text, { caption, asks }).then((agreed) => page.send(agreed ? 'ok' : 'cancel'));
  };
}

export const effects = {
  message: engineBox(kApplicationTitle, false),
  errorDialog: engineBox(kErrorCaption, false),
  error: engineBox(kApplicationTitle, false),
  confirm: engineBox(kApplicationTitle, true),
};

export function boxButtons() {
  return { ok, cancel };
}
