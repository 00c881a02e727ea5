// SPDX-License-Identifier: GPL-2.0-or-later
// The save/load window, TForm4: the three slots of the running scenario,
// to save into (names typed in the fields) or to load from (the stored
// names and when each was saved); a slot downloaded as the desktop's slot
// file, or a slot file put into a slot.

import { page } from './page.js';
import { control, setShown, setText } from './dom.js';
import { downloadSlot, uploadSlot } from './saves.js';

const window4 = document.getElementById('TForm4');
const c = (name) => control(window4, name);
const caption = document.getElementById('TForm4-caption');
const savePanel = c('Panel1');
const loadPanel = c('Panel2');
const nameFields = ['Edit1', 'Edit2', 'Edit3'].map(c);
const saveButtons = ['Button5', 'Button6', 'Button7'].map(c);
const loadRows = ['Panel3', 'Panel4', 'Panel5'].map(c);
const nameLabels = ['Label3', 'Label4', 'Label5'].map(c);
const loadButtons = ['Button2', 'Button3', 'Button4'].map(c);
const closeButton = c('Button1');
// The names as the engine has them: what was typed is told before a save.
const namesTold = ['Слот 1', 'Слот 2', 'Слот 3'];

function tellNamesTyped() {
  nameFields.forEach((field, i) => {
    if (field.value === namesTold[i]) return;
    page.send(`slotname ${i + 1} ${field.value}`);
    namesTold[i] = field.value;
  });
}

saveButtons.forEach((button, i) => button.addEventListener('click', () => {
  tellNamesTyped();
  page.send(`save ${i + 1}`);
}));
loadButtons.forEach((button, i) => button.addEventListener('click', () => page.send(`load ${i + 1}`)));
closeButton.addEventListener('click', () => page.send('close'));
c('DownloadButton').addEventListener('click', (event) => downloadSlot(event.currentTarget));
c('UploadButton').addEventListener('click', (event) => uploadSlot(event.currentTarget, showSavedAt));
window4.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    event.preventDefault();
    closeButton.click();
  }
});

function shownTime(iso) {
  if (!iso) return '';
  const when = new Date(iso);
  const two = (n) => String(n).padStart(2, '0');
  return `${two(when.getDate())}.${two(when.getMonth() + 1)}.${when.getFullYear()} `
    + `${two(when.getHours())}:${two(when.getMinutes())}`;
}

// A slot's date as the window shows it, also after a file was put there.
function showSavedAt(slot, iso) {
  const time = shownTime(iso);
  setText(loadRows[slot - 1].querySelector('[data-c=SavedAt]'), time);
  const told = time ? `Сохранено ${time}` : '';
  saveButtons[slot - 1].title = told;
  nameFields[slot - 1].title = told;
  if (told) saveButtons[slot - 1].setAttribute('aria-description', told);
  else saveButtons[slot - 1].removeAttribute('aria-description');
}

export const controls = { nameFields, saveButtons, loadButtons, closeButton };

export const effects = {
  slotsWindow({ mode }) {
    const saving = mode === 'saving';
    setText(caption, saving ? ' Сохранение' : ' Загрузка');
    setShown(savePanel, saving);
    setShown(loadPanel, !saving);
    page.openModal(window4);
    (saving ? nameFields[0] : loadButtons[0]).focus();
  },
  slotDates({ slots }) {
    slots.forEach((slot, i) => showSavedAt(i + 1, slot.savedAt));
  },
  slotNames({ names }) {
    names.forEach((name, i) => setText(nameLabels[i], name));
  },
  slotsWindowClosed() {
    page.closeModal(window4);
  },
};
