// SPDX-License-Identifier: GPL-2.0-or-later
// The game window's pop-up menu, PopupMenu1: by a right click on the
// drawing layer, the foreground, the slide-show marks, the story and the
// debug panel, by a long press there on a touch screen, and by the menu
// button a touch screen shows. The program's own entries follow the
// separator.

import { page } from './page.js';
import { control } from './dom.js';
import { showBox } from './boxes.js';
import { speech } from './speech.js';
import { askOptions, openOptionsWindow } from './options_window.js';
import { downloadSlot, uploadSlot } from './saves.js';

const kLongPress = 550;
const kRestartQuestion = 'Вы действительно хотите перезапустить программу? (Весь несохраненный '
  + 'прогресс будет потерян)';

const menu = document.getElementById('PopupMenu1');
const entry = (name) => control(menu, name);
const intervals = entry('Intervals');
const window3 = document.getElementById('TForm3');
const openers = ['Image4', 'Image2', 'Image5', 'Image6', 'Memo1', 'Panel3'].map((name) => control(window3, name));

function setChecked(item, on) {
  item.setAttribute('aria-checked', String(on));
}

function readAloudShown() {
  const why = speech.whyNot();
  const item = entry('ReadAloud');
  item.disabled = Boolean(why);
  item.textContent = why ? `Читать вслух (${why})` : 'Читать вслух';
  item.title = why || '';
  setChecked(item, !why && speech.on);
}

function place(element, x, y) {
  element.style.left = '0px';
  element.style.top = '0px';
  element.hidden = false;
  const box = element.getBoundingClientRect();
  element.style.left = `${Math.max(0, Math.min(x, window.innerWidth - box.width))}px`;
  element.style.top = `${Math.max(0, Math.min(y, window.innerHeight - box.height))}px`;
}

export function openMenu(x, y) {
  if (page.modalOpen || !page.engine || page.engine.ended) return;
  readAloudShown();
  intervals.hidden = true;
  place(menu, x, y);
  menu.querySelector('button:not(:disabled)').focus();
}

export function closeMenu() {
  menu.hidden = true;
  intervals.hidden = true;
}

export function isMenuOpen() {
  return !menu.hidden;
}

function chosen(act) {
  return () => {
    closeMenu();
    act();
  };
}

entry('N6').addEventListener('click', chosen(() => page.send('fullscreen')));
entry('N3').addEventListener('click', chosen(() => page.send('slideshow')));
entry('N4').addEventListener('click', () => {
  const box = entry('N4').getBoundingClientRect();
  place(intervals, box.right, box.top);
  intervals.querySelector('[aria-checked=true]')?.focus();
});
for (const item of intervals.querySelectorAll('[data-seconds]')) {
  item.addEventListener('click', chosen(() => {
    for (const other of intervals.children) setChecked(other, other === item);
    page.send(`interval ${item.dataset.seconds}`);
  }));
}
// «Другое» has no interval of its own: choosing it changes nothing.
entry('N5').addEventListener('click', chosen(() => {}));
entry('N1').addEventListener('click', chosen(openOptionsWindow));
entry('N2').addEventListener('click', chosen(async () => {
  if (!await showBox(kRestartQuestion, { asks: true })) return;
  page.restart();
}));
entry('BackToQuestion').addEventListener('click', chosen(() => page.send('back')));
entry('History').addEventListener('click', chosen(openHistory));
// The slot chooser opens where the menu was.
for (const [name, act] of [['DownloadSlot', downloadSlot], ['UploadSlot', uploadSlot]]) {
  entry(name).addEventListener('click', () => {
    const place = { getBoundingClientRect: () => entry(name).getBoundingClientRect() };
    closeMenu();
    act(place);
  });
}
entry('ReadAloud').addEventListener('click', chosen(() => {
  speech.on = !speech.on;
  if (!speech.on) speech.stop();
  if (page.person) page.send(`option speech ${speech.on ? 1 : 0}`);
}));
entry('Autosave').addEventListener('click', chosen(() => {
  const on = entry('Autosave').getAttribute('aria-checked') !== 'true';
  setChecked(entry('Autosave'), on);
  page.send(`option autosave ${on ? 1 : 0}`);
}));

export function openHistory() {
  page.send(page.person ? 'story' : 'history');
}

export function goBack() {
  if (!entry('BackToQuestion').disabled) page.send('back');
}

// The menu's marks as the game has them when it starts.
export function showSettings() {
  askOptions((values) => {
    setChecked(entry('Autosave'), Boolean(values.autosave));
    speech.on = Boolean(values.speech) && !speech.whyNot();
  });
}

for (const opener of openers) {
  opener.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    openMenu(event.clientX, event.clientY);
  });
  let timer = 0;
  opener.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    const { clientX, clientY } = event;
    timer = setTimeout(() => {
      timer = 0;
      openMenu(clientX, clientY);
    }, kLongPress);
  });
  for (const end of ['pointerup', 'pointercancel', 'pointermove']) {
    opener.addEventListener(end, (event) => {
      if (end === 'pointermove' && Math.hypot(event.movementX, event.movementY) < 4) return;
      clearTimeout(timer);
    });
  }
}
document.getElementById('menuButton').addEventListener('click', (event) => {
  const box = event.currentTarget.getBoundingClientRect();
  openMenu(box.left, box.bottom);
});
document.addEventListener('pointerdown', (event) => {
  if (!menu.hidden && !menu.contains(event.target) && event.target.id !== 'menuButton') closeMenu();
}, true);
menu.addEventListener('keydown', (event) => {
  const items = [...menu.querySelectorAll('button')].filter((item) => !item.disabled && item.offsetParent);
  const at = items.indexOf(document.activeElement);
  if (event.key === 'Escape') closeMenu();
  else if (event.key === 'ArrowDown') items[(at + 1) % items.length].focus();
  else if (event.key === 'ArrowUp') items[(at - 1 + items.length) % items.length].focus();
  else return;
  event.preventDefault();
});

export const effects = {
  slideShowChecked({ on }) {
    setChecked(entry('N3'), on);
  },
  otherIntervalMarked() {
    for (const other of intervals.children) setChecked(other, other === entry('N5'));
  },
  goBackEnabled({ on }) {
    entry('BackToQuestion').disabled = !on;
  },
  fullScreen({ on }) {
    setChecked(entry('N6'), on);
  },
};

export const entries = {
  fullScreen: entry('N6'), slideShow: entry('N3'), intervals: entry('N4'), options: entry('N1'),
  restart: entry('N2'), back: entry('BackToQuestion'), history: entry('History'),
  readAloud: entry('ReadAloud'), autosave: entry('Autosave'),
  interval: (seconds) => intervals.querySelector(`[data-seconds="${seconds}"]`),
};
