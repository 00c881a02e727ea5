// SPDX-License-Identifier: GPL-2.0-or-later
// The web player: reads export.json, starts the engine on the scenario (or
// shows the launcher when the export holds several), hands every effect to
// the window that shows it, and keeps a person's game saved as the page is
// hidden or left.

import { page } from './page.js';
import { Engine, fetchScenario, kAutostart, kPersonPlays, readExport } from './engine.js';
import { effects as boxEffects, showBox } from './boxes.js';
import { effects as gameEffects, focusStory } from './game_window.js';
import { effects as menuEffects, showSettings } from './game_menu.js';
import { effects as titleEffects, showTitleWindow } from './title_window.js';
import { effects as slotsEffects } from './slots_window.js';
import { effects as optionsEffects, openOptionsWindow } from './options_window.js';
import { effects as historyEffects } from './history_window.js';
import { effects as audioEffects, stopAll } from './audio.js';
import { showLauncher } from './launcher.js';
import { vkrTest } from './test_api.js';
import './keys.js';

page.focusStory = focusStory;

const handlers = {};
for (const table of [boxEffects, gameEffects, menuEffects, titleEffects, slotsEffects,
  optionsEffects, historyEffects, audioEffects]) {
  for (const [name, handler] of Object.entries(table)) (handlers[name] ||= []).push(handler);
}

page.dispatch = (effect, engine) => {
  for (const handler of handlers[effect.e] || []) handler(effect, engine);
  if (effect.e === 'gameWindow' && page.person) showSettings();
  if (effect.e === 'end') gameEnded();
  if (effect.e === 'titleScreen') page.titleShown = true;
  if (effect.e === 'gameWindow') page.gameShown = true;
};

function gameEnded() {
  stopAll();
  for (const window of [...page.modals]) page.closeModal(window);
  if (page.person) {
    page.showWindow('ended');
    document.getElementById('ended').querySelector('[data-c=Again]').focus();
  }
}

// The windows as they are before any game, for a test's fresh engine.
page.resetWindows = () => {
  for (const window of [...page.modals]) page.closeModal(window);
  for (const panel of document.querySelectorAll('#TForm3 .panel')) panel.hidden = true;
  stopAll();
};

// «Перезагрузить программу»: the page anew, nothing saved.
page.restart = () => {
  page.leaving = true;
  window.location.reload();
};

async function playScenario(folder, flags, files) {
  const engine = page.engine;
  if (!(flags & kAutostart)) showTitleWindow();
  await engine.prepare(folder, await files, true);
  await engine.play(flags | kPersonPlays);
  // An auto-start that found nothing to start leaves the player at the launcher.
  if (flags & kAutostart && !page.titleShown && page.person) {
    page.engine = await new Engine(page.dispatch).load();
    await page.engine.keepOptions();
    launcher(page.description);
  }
}

function launcher(description) {
  showLauncher(description.scenarios, {
    onLoad: (folder) => playScenario(folder, 0, fetchScenario(description, folder)),
    onOptions: openOptionsWindow,
    onExit: () => page.showWindow('ended'),
  });
}

// A person's game is autosaved when the page is hidden, and ends when it is left.
function keepSaved() {
  const running = () => page.person && page.engine?.started && !page.engine.ended && !page.leaving;
  document.addEventListener('visibilitychange', async () => {
    // As the game window closes: the title window has nothing to keep.
    if (document.visibilityState !== 'hidden' || !running() || !page.gameShown) return;
    page.send('autosave');
    await page.engine.acts.whenIdle();
    page.engine.sync(false);
  });
  window.addEventListener('pagehide', () => {
    if (running()) page.send('exit');
  });
}

async function start() {
  window.vkrTest = vkrTest;
  window.addEventListener('resize', () => page.fit());
  document.getElementById('ended').querySelector('[data-c=Again]')
    .addEventListener('click', () => window.location.reload());
  const description = await readExport();
  page.description = description;
  const only = description.autostart || (description.scenarios.length === 1 ? description.scenarios[0].folder : null);
  const files = only ? fetchScenario(description, only) : null;
  page.engine = await new Engine(page.dispatch).load();
  await page.engine.keepOptions();
  document.getElementById('loading').remove();
  keepSaved();
  if (only) playScenario(only, description.autostart ? kAutostart : 0, files);
  else launcher(description);
}

start().catch((error) => {
  document.getElementById('loading')?.remove();
  showBox(`Игру не запустить: ${error.message}`, { caption: 'Error' });
});
