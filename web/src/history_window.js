// SPDX-License-Identifier: GPL-2.0-or-later
// The window «История»: the story so far, as the engine keeps it, to read
// beside the game, which goes on under it, or to save as a text file.

import { page } from './page.js';
import { control, setText } from './dom.js';

const historyWindow = document.getElementById('HistoryWindow');
const story = control(historyWindow, 'Story');
let listing = '';

function close() {
  historyWindow.hidden = true;
  page.fit();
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

// The story goes on while the window stands open: it is brought up to date
// whenever the player comes back to it, staying where it was read unless
// at its end.
historyWindow.addEventListener('pointerdown', () => {
  if (page.person) page.send('story');
});

export const effects = {
  history({ listing: text }) {
    const opening = historyWindow.hidden;
    const atEnd = story.scrollTop + story.clientHeight >= story.scrollHeight - 2;
    const place = story.scrollTop;
    listing = text;
    setText(story, text.replace(/\n$/, ''));
    page.openBeside(historyWindow);
    story.scrollTop = opening || atEnd ? story.scrollHeight : place;
    if (opening) story.focus();
  },
};
