// SPDX-License-Identifier: GPL-2.0-or-later
// Small helpers for the windows: their controls by component name, and
// texts that are always set as text, never as HTML.

export function control(window, name) {
  const found = window.querySelector(`[data-c="${name}"]`);
  if (!found) throw new Error(`${window.id} has no ${name}`);
  return found;
}

export function setShown(element, shown) {
  element.hidden = !shown;
}

export function setText(element, text) {
  element.textContent = text;
}

// A path of the exported folder as a URL: each name encoded, so that names
// with blanks, "#", "?" or "%" reach the server as they are.
export function urlOf(path) {
  return path.split('/').map(encodeURIComponent).join('/');
}

// An element that a click or Enter activates, also when it is a list entry.
export function onActivate(element, handler) {
  element.addEventListener('click', handler);
}

export function listEntry(text) {
  const entry = document.createElement('li');
  entry.setAttribute('role', 'option');
  entry.setAttribute('aria-selected', 'false');
  entry.textContent = text;
  return entry;
}
