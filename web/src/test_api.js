// SPDX-License-Identifier: GPL-2.0-or-later
// window.vkrTest: vkr-walk's acts played through the page's own controls
// (Next, an answer ticked and OK, a name typed, the menu's entries, keys, the
// slots window's buttons, a box's OK and Отмена) on a fresh engine in its
// test mode, which plays exactly as vkr-walk does; the transcript is
// vkr-walk's. An act that no control can take now goes to the engine as it
// stands, which answers it as vkr-walk would (a check, the time, a bad act).

import { page } from './page.js';
import { Engine, fetchScenario, kAutosave, kAutostart, kContinue } from './engine.js';
import { controls as game } from './game_window.js';
import { controls as title } from './title_window.js';
import { controls as slots } from './slots_window.js';
import { entries as menu } from './game_menu.js';
import { boxButtons, isBoxOpen } from './boxes.js';

const kKeys = { Space: ' ', Return: 'Enter', Escape: 'Escape', 1: '1', 2: '2', 3: '3', 4: '4', I: 'i', F11: 'F11' };

const shown = (element) => !element.hidden && !element.closest('[hidden]');
const usable = (element) => shown(element) && !element.disabled;

function click(element) {
  element.click();
  return true;
}

function type(field, text) {
  field.focus();
  field.value = text;
  field.dispatchEvent(new Event('input', { bubbles: true }));
}

function pressKey(name) {
  if (!(name in kKeys)) return false;
  document.body.focus();
  document.body.dispatchEvent(new KeyboardEvent('keydown', { key: kKeys[name], bubbles: true, cancelable: true }));
  return true;
}

// The control an act stands for, worked; false when none can take it now.
function throughControls(act) {
  const space = act.indexOf(' ');
  const name = space < 0 ? act : act.slice(0, space);
  const argument = space < 0 ? '' : act.slice(space + 1);
  switch (name) {
    case 'next': return usable(game.nextButton) && click(game.nextButton);
    case 'choose': {
      const n = Number(argument);
      if (!shown(game.choiceOk) || !/^[0-4]$/.test(argument) || (n > 0 && !shown(game.answers[n - 1]))) return false;
      if (n > 0) game.answers[n - 1].querySelector('input').click();
      return click(game.choiceOk);
    }
    case 'name':
      if (!shown(game.nameOk)) return false;
      type(game.nameField, argument);
      return click(game.nameOk);
    case 'inv': return click(game.inventoryButton);
    case 'item': {
      const entry = [...game.inventoryList.children].find((li) => li.textContent === argument);
      return Boolean(entry) && shown(game.inventoryList) && click(entry);
    }
    case 'slideshow': return click(menu.slideShow);
    case 'interval': return Boolean(menu.interval(argument)) && click(menu.interval(argument));
    case 'fullscreen': return click(menu.fullScreen);
    case 'back': return !menu.back.disabled && click(menu.back);
    case 'history': return click(menu.history);
    case 'key': return pressKey(argument);
    case 'save': return /^[1-3]$/.test(argument) && usable(slots.saveButtons[argument - 1]) && click(slots.saveButtons[argument - 1]);
    case 'load': return /^[1-3]$/.test(argument) && usable(slots.loadButtons[argument - 1]) && click(slots.loadButtons[argument - 1]);
    case 'close': return usable(slots.closeButton) && click(slots.closeButton);
    case 'ok': return isBoxOpen() && click(boxButtons().ok);
    case 'cancel': return isBoxOpen() && usable(boxButtons().cancel) && click(boxButtons().cancel);
    case 'start': return !argument && usable(title.start) && click(title.start);
    case 'continue': return usable(title.continueButton) && click(title.continueButton);
    case 'loadgame': return usable(title.loadButton) && click(title.loadButton);
    case 'exit': return usable(title.exit) && click(title.exit);
    default: return false;
  }
}

// "slotname N TEXT" is typed into the save panel's field; the window tells
// the engine the names typed when a save button is pressed, as the desktop's
// recording does.
function typedSlotName(act) {
  const found = /^slotname ([1-3]) ?(.*)$/.exec(act);
  if (!found || !shown(slots.saveButtons[0])) return false;
  type(slots.nameFields[found[1] - 1], found[2]);
  return true;
}

function perform(engine, line) {
  const act = line.replace(/\r$/, '');
  if (!act || act.startsWith('#')) {
    engine.send(act);
    return;
  }
  if (typedSlotName(act)) return;
  const before = engine.acts.sent;
  throughControls(act);
  if (engine.acts.sent === before) engine.send(act);
}

async function play(actsText, options = {}) {
  const description = page.description;
  const folder = options.folder || description.autostart || description.scenarios[0].folder;
  const flags = (options.autostart ? kAutostart : 0) | (options.continue ? kContinue : 0)
    | (options.autosave ? kAutosave : 0);
  page.engine?.abandon();
  page.person = false;
  page.resetWindows();
  const engine = await new Engine(page.dispatch).load();
  await engine.prepare(folder, await fetchScenario(description, folder), false);
  if (options.slots) {
    for (const [slot, bytes] of Object.entries(options.slots)) {
      engine.FS.writeFile(`${engine.savesFolder}/sv${slot}.gms`, new Uint8Array(bytes));
    }
  }
  page.engine = engine;
  let finished = false;
  const status = engine.play(flags, options.actsName || 'stdin').finally(() => {
    finished = true;
  });
  const lines = actsText.split('\n');
  if (lines.at(-1) === '') lines.pop();
  for (const line of lines) {
    await Promise.race([engine.acts.whenIdle(), status]);
    if (finished) break;
    perform(engine, line);
  }
  await Promise.race([engine.acts.whenIdle(), status]);
  engine.acts.close();
  vkrTest.status = await status;
  return engine.takeTranscript();
}

// player: the page's own state, for the tests that watch it.
export const vkrTest = { play, status: null, player: page };
