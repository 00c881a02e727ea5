// SPDX-License-Identifier: GPL-2.0-or-later
// The page as a whole: which of the main windows is shown, the modal ones
// over it, every window scaled to fit the browser window, and the engine
// the controls send their acts to.


export const page = {
  engine: null,
  description: null,
  // A person plays in real time; window.vkrTest plays as vkr-walk does.
  person: true,
  shown: null,
  modals: [],
  // The game window's own (game_window.js): the focus on the story.
  focusStory: () => {},

  send(act) {
    if (this.engine && !this.engine.ended) this.engine.send(act);
  },

  showWindow(id) {
    for (const window of document.querySelectorAll('#desk > .window')) window.hidden = window.id !== id;
    this.shown = document.getElementById(id);
    this.fit();
  },

  // A modal window or box over the others, until closed; the last opened
  // takes the keys.
  openModal(window) {
    if (!this.modals.length) this.focusBefore = document.activeElement;
    if (!this.modals.includes(window)) this.modals.push(window);
    window.hidden = false;
    document.getElementById('modal').hidden = false;
    this.fit();
  },

  closeModal(window) {
    window.hidden = true;
    this.modals = this.modals.filter((open) => open !== window);
    document.getElementById('modal').hidden = this.modals.length === 0;
    if (!this.modals.length) this.returnFocus();
  },

  // Back where the player was when the first modal window opened; in the
  // game window, on the story, which may have gone on meanwhile.
  returnFocus() {
    const before = this.focusBefore;
    if (this.shown?.id === 'TForm3') this.focusStory();
    else if (before?.isConnected && !before.closest('[hidden]')) before.focus();
  },

  get modalOpen() {
    return this.modals.length > 0;
  },

  // A window beside the game, which takes its own keys.
  openBeside(window) {
    window.hidden = false;
    this.fit();
  },

  // The shown window as large as the browser window lets it be; the modal
  // ones at the same zoom, or smaller where they would not fit.
  fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const sizeOf = (element) => [parseFloat(getComputedStyle(element).width),
      parseFloat(getComputedStyle(element).height)];
    let zoom = 1;
    if (this.shown) {
      this.shown.style.left = '';
      const [w, h] = sizeOf(this.shown);
      zoom = Math.min(width / w, height / h);
      this.shown.style.setProperty('--z', zoom);
    }
    this.zoom = zoom;
    document.documentElement.style.setProperty('--z', zoom);
    for (const dialog of document.querySelectorAll('#modal > .window, #beside > .window')) {
      if (dialog.hidden) continue;
      const [w, h] = sizeOf(dialog);
      dialog.style.setProperty('--z', Math.min(zoom, (0.96 * width) / w, (0.96 * height) / h));
    }
    this.placeBeside(width);
  },

  // Beside the shown window where the browser window has room for both,
  // side by side at a zoom both fit; over it otherwise.
  placeBeside(width) {
    for (const window of document.querySelectorAll('#beside > .window')) {
      window.style.left = '';
      if (window.hidden || !this.shown) continue;
      const main = parseFloat(getComputedStyle(this.shown).width);
      const own = parseFloat(getComputedStyle(window).width);
      const zoom = Math.min(this.zoom, width / (main + own + 16));
      if (zoom < 0.75 * this.zoom) continue;
      this.shown.style.setProperty('--z', zoom);
      window.style.setProperty('--z', zoom);
      this.shown.style.left = `${(main * zoom) / 2 + 4}px`;
      window.style.left = `${(main + 16 + own / 2) * zoom + 4}px`;
    }
  },
};
