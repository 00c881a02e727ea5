// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the game window, as on the desktop: Space and Enter go on (or
// answer, or give the name), 1 to 4 tick an answer, I the inventory, Escape
// closes the card, the list, then full screen, F11 full screen, Ctrl+Z back
// to the question, Ctrl+H the story so far, "*" the debug panel. No key acts
// while a box is open; a field that takes typing and a focused button keep
// their own keys.

import { page } from './page.js';
import { toggleDebugPanel } from './game_window.js';
import { closeMenu, goBack, isMenuOpen, openHistory } from './game_menu.js';

const kPlayKeys = {
  ' ': 'Space', Enter: 'Return', Escape: 'Escape', 1: '1', 2: '2', 3: '3', 4: '4',
  i: 'I', I: 'I', 'ш': 'I', 'Ш': 'I', F11: 'F11',
};

function takesTyping(element) {
  return element && (element.matches('input:not([type=radio]):not([type=checkbox]), textarea, select')
    || element.isContentEditable);
}

// The key of keyboard play an event stands for, if any.
export function playKeyOf(event) {
  if (event.altKey || event.metaKey || event.ctrlKey) return null;
  return kPlayKeys[event.key] || null;
}

function gameKeys(event) {
  const game = document.getElementById('TForm3');
  if (game.hidden || page.modalOpen) return;
  // A window beside the game takes its own keys.
  if (event.target.closest?.('#beside')) return;
  if (isMenuOpen()) return;
  if (event.key === '*') toggleDebugPanel();
  if (event.ctrlKey && !event.altKey && (event.key === 'z' || event.key === 'я' || event.code === 'KeyZ')) {
    event.preventDefault();
    goBack();
    return;
  }
  if (event.ctrlKey && !event.altKey && (event.key === 'h' || event.key === 'р' || event.code === 'KeyH')) {
    event.preventDefault();
    openHistory();
    return;
  }
  const target = event.target;
  if (takesTyping(target)) return;
  const key = playKeyOf(event);
  if (!key) return;
  if ((key === 'Space' || key === 'Return') && target.matches?.('button')) return;
  if (key === 'Space' && target.matches?.('input[type=radio]')) return;
  event.preventDefault();
  page.send(`key ${key}`);
}

document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && isMenuOpen()) {
    closeMenu();
    return;
  }
  gameKeys(event);
});
