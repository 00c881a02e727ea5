// SPDX-License-Identifier: GPL-2.0-or-later
// A slot as a file: downloaded as the desktop's slot file (svN.gms, as it
// lies in the saves folder), or a slot file of the desktop put into a slot
// of the browser, so that a game moves between the two both ways.

import { page } from './page.js';
import { showBox } from './boxes.js';

const kLargestSlotFile = 1 << 20;
const menu = document.getElementById('slotMenu');
const picker = document.getElementById('slotFile');

function slotFile(slot) {
  return `${page.engine.savesFolder}/sv${slot}.gms`;
}

function holdsGame(slot) {
  return page.engine.FS.analyzePath(slotFile(slot)).exists;
}

// Which slot: a small menu under the button pressed.
function chooseSlot(button) {
  return new Promise((resolve) => {
    const place = button.getBoundingClientRect();
    menu.style.left = `${place.left}px`;
    menu.style.top = `${place.bottom}px`;
    menu.hidden = false;
    menu.querySelector('button').focus();
    const done = (slot) => {
      menu.hidden = true;
      menu.onclick = null;
      document.removeEventListener('pointerdown', outside, true);
      menu.onkeydown = null;
      resolve(slot);
    };
    const outside = (event) => {
      if (!menu.contains(event.target)) done(0);
    };
    menu.onclick = (event) => {
      const entry = event.target.closest('[data-slot]');
      if (entry) done(Number(entry.dataset.slot));
    };
    menu.onkeydown = (event) => {
      if (event.key === 'Escape') done(0);
    };
    document.addEventListener('pointerdown', outside, true);
  });
}

export async function downloadSlot(button) {
  const slot = await chooseSlot(button);
  if (!slot) return;
  if (!holdsGame(slot)) {
    await showBox('Файл сохранения в этом слоте отсутствует.');
    return;
  }
  const bytes = page.engine.FS.readFile(slotFile(slot));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = `sv${slot}.gms`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function chosenFile() {
  return new Promise((resolve) => {
    picker.value = '';
    picker.onchange = () => resolve(picker.files[0] || null);
    picker.click();
  });
}

// The file becomes the slot's; the story kept beside the slot's old game no
// longer belongs to it. showSavedAt(slot, iso) shows the slot's new date.
export async function uploadSlot(button, showSavedAt = () => {}) {
  const slot = await chooseSlot(button);
  if (!slot) return;
  const file = await chosenFile();
  if (!file) return;
  if (file.size > kLargestSlotFile) {
    await showBox(`Файл «${file.name}» слишком велик для файла сохранения.`);
    return;
  }
  if (holdsGame(slot) && !await showBox(`Заменить игру в слоте ${slot} игрой из файла «${file.name}»?`, { asks: true })) {
    return;
  }
  const FS = page.engine.FS;
  FS.writeFile(slotFile(slot), new Uint8Array(await file.arrayBuffer()));
  const story = `${page.engine.savesFolder}/sv${slot}.txt`;
  if (FS.analyzePath(story).exists) FS.unlink(story);
  showSavedAt(slot, new Date().toISOString());
  await page.engine.sync(false);
}
