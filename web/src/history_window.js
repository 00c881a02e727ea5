// SPDX-License-Identifier: GPL-2.0-or-later
// The window «История»: the story so far, as the engine keeps it, to read
// beside the game or to save as a text file.

import { page } from './page.js';
import { control, setText } from './dom.js';

const historyWindow = document.getElementById('HistoryWindow');
const story = control(historyWindow, 'Story');
let listing = '';

function close() {
  page.closeModal(historyWindow);
}

control(historyWindow, 'CloseButton').addEventListener('click', close);
control(historyWindow, 'SaveButton').addEventListener('click', () => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([listing], { type: 'text/plain;charset=utf-8' }));
  link.download = 'История.txt';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
historyWindow.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    event.preventDefault();
    close();
  }
});

export const effects = {
  history({ listing: text }) {
    listing = text;
    setText(story, text.replace(/\n$/, ''));
    page.openModal(historyWindow);
    story.scrollTop = story.scrollHeight;
    story.focus();
  },
};
