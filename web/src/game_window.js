// SPDX-License-Identifier: GPL-2.0-or-later
// The game window, TForm3: the picture area (background, drawing layer,
// foreground, Next and inventory buttons, slide-show marks), the narration
// box, the choice and name panels, the inventory list and item card, the
// debug and listing panels. It shows what the engine tells and sends the
// player's acts; every scenario text is set as text.

import { page } from './page.js';
import { control, listEntry, setShown, setText, urlOf } from './dom.js';
import { speech } from './speech.js';
import { tell } from './announcer.js';

const window3 = document.getElementById('TForm3');
const c = (name) => control(window3, name);

const background = c('Image1');
const drawing = c('Image4');
const foreground = c('Image2');
const nextButton = c('SpeedButton1');
const inventoryButton = c('SpeedButton2');
const runningMark = c('Image5');
const pausedMark = c('Image6');
const narration = c('Memo1');
const choicePanel = c('Panel1');
const question = c('RichEdit1');
const answers = [1, 2, 3, 4].map((n) => c(`RadioButton${n}`));
const choiceOk = choicePanel.querySelector('[data-c=Button1]');
const namePanel = c('Panel2');
const nameField = namePanel.querySelector('[data-c=Edit1]');
const nameOk = namePanel.querySelector('[data-c=Button2]');
const nameLabel = namePanel.querySelector('[data-c=Label4]');
const inventoryPanel = c('Panel4');
const inventoryList = inventoryPanel.querySelector('[data-c=ListBox1]');
const itemCard = c('Panel5');
const itemPicture = c('Image3');
const debugPanel = c('Panel3');
const debugLines = ['Label1', 'Label2', 'Label7'].map((name) => debugPanel.querySelector(`[data-c=${name}]`));
const autosaveStatus = c('AutosaveStatus');
const listingPanel = c('Panel6');
const listing = c('Memo3');

const kDebugRefresh = 100;
let debugTimer = 0;

function pictureOf(file, use) {
  const entry = page.description.pictures[file];
  return entry ? urlOf(entry[use]) : null;
}

function showPicture(holder, url) {
  const img = holder.querySelector('img');
  if (url) img.src = url;
  else img.removeAttribute('src');
}

// What is new in the story goes to screen readers, and is read aloud when
// the player asked for it.
function tellStory(text) {
  tell(text);
  speech.say(text);
}

// A question or an answer as one spoken sentence.
function asSentence(text) {
  const said = text.trim();
  return !said || '.!?…'.includes(said.at(-1)) ? said : `${said}.`;
}

// A button's caption as a screen reader says it: without the arrows that
// captions draw with "<" and ">".
function spokenCaption(caption) {
  const said = caption.replace(/[<>]/g, '').trim();
  return said || caption;
}

function narrationLine(text) {
  const line = document.createElement('div');
  line.textContent = text;
  return line;
}

// The focus follows the story: to the question, the name field, or the
// narration, so that a screen reader reads on from there.
export function focusStory(leaving = null) {
  const open = (panel) => !panel.hidden && panel !== leaving;
  const target = open(choicePanel) ? question : open(namePanel) ? nameField : narration;
  target.focus({ preventScroll: true });
  // A selection left in the page is read out as the story's text selected.
  window.getSelection().removeAllRanges();
}

// A panel that goes while it holds the focus leaves it on the story, moved
// there first: a screen reader told of a focus lost would say where it fell.
function hidePanel(panel) {
  if (panel.contains(document.activeElement)) focusStory(panel);
  panel.hidden = true;
}

function goOn() {
  speech.stop();
  page.send('next');
}

function checkedAnswer() {
  const checked = choicePanel.querySelector('input:checked');
  return checked ? Number(checked.value) : 0;
}

function answerChoice() {
  speech.stop();
  page.send(`choose ${checkedAnswer()}`);
}

function giveName() {
  speech.stop();
  page.send(`name ${nameField.value}`);
}

// As the desktop's list: choosing the entry already chosen is no change.
function chooseItem(entry) {
  if (entry.getAttribute('aria-selected') === 'true') return;
  for (const other of inventoryList.children) other.setAttribute('aria-selected', String(other === entry));
  inventoryList.setAttribute('aria-activedescendant', entry.id);
  page.send(`item ${entry.textContent}`);
}

function moveInList(by) {
  const entries = [...inventoryList.children];
  if (!entries.length) return;
  const at = entries.findIndex((entry) => entry.getAttribute('aria-selected') === 'true');
  const to = Math.max(0, Math.min(entries.length - 1, at < 0 ? 0 : at + by));
  if (to !== at) chooseItem(entries[to]);
}

nextButton.addEventListener('click', goOn);
// A tap on the story goes on as Next does, unless the player is choosing text.
narration.addEventListener('click', (event) => {
  if (event.button !== 0 || nextButton.disabled) return;
  if (String(window.getSelection())) return;
  goOn();
});
inventoryButton.addEventListener('click', () => page.send('inv'));
choiceOk.addEventListener('click', answerChoice);
nameOk.addEventListener('click', giveName);
nameField.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    event.preventDefault();
    giveName();
  }
});
inventoryList.addEventListener('click', (event) => {
  const entry = event.target.closest('li');
  if (entry) chooseItem(entry);
});
inventoryList.addEventListener('keydown', (event) => {
  const moves = { ArrowDown: 1, ArrowUp: -1, Home: -1e6, End: 1e6 };
  if (!(event.key in moves)) return;
  event.preventDefault();
  moveInList(moves[event.key]);
});
c('Button4').addEventListener('click', () => page.send('listing'));
listingPanel.querySelector('[data-c=Button5]').addEventListener('click', () => page.send('listing'));
listingPanel.querySelector('[data-c=Button3]').addEventListener('click', () => hidePanel(listingPanel));

// A right click opens the menu on the pictures, the story and the debug
// panel (game_menu.js), and nothing elsewhere in the window but a field's own.
window3.addEventListener('contextmenu', (event) => {
  if (!event.target.matches('input, textarea')) event.preventDefault();
});

// "*": the debug panel and its refresh ten times a second.
export function toggleDebugPanel() {
  const show = debugPanel.hidden;
  if (show) debugPanel.hidden = false;
  else hidePanel(debugPanel);
  clearInterval(debugTimer);
  if (show && page.person) debugTimer = setInterval(() => page.send('debug'), kDebugRefresh);
}

export function gameWindowState() {
  return {
    nextEnabled: !nextButton.disabled,
    choiceShown: !choicePanel.hidden,
    nameShown: !namePanel.hidden,
    inventoryShown: !inventoryButton.hidden,
  };
}

export const controls = {
  nextButton, inventoryButton, narration, answers, choiceOk, nameField, nameOk, inventoryList,
};

function setFullScreen(on) {
  window3.classList.toggle('full', on);
  window3.style.setProperty('--w', on ? '800px' : '400px');
  window3.style.setProperty('--h', on ? '600px' : '390px');
  page.fullScreen = on;
  const root = document.documentElement;
  if (on && !document.fullscreenElement && root.requestFullscreen) {
    root.requestFullscreen().catch(() => {});
  } else if (!on && document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  }
  page.fit();
}

// Leaving the browser's full screen by its own key leaves the game's.
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement && page.fullScreen) page.send('fullscreen');
});

export const effects = {
  gameWindow() {
    window3.classList.add('started');
    page.showWindow('TForm3');
    document.getElementById('menuButton').hidden = !matchMedia('(any-pointer: coarse)').matches;
    focusStory();
  },
  nextEnabled({ on }) {
    nextButton.disabled = !on;
  },
  narration({ text }) {
    narration.replaceChildren(...(text ? text.split('\n').map(narrationLine) : []));
    narration.scrollTop = 0;
    if (text) tellStory(text.split('\n').join(' '));
  },
  narrationLine({ line }) {
    narration.append(narrationLine(line));
    narration.scrollTop = narration.scrollHeight;
    tellStory(line);
  },
  choice({ question: text, answers: captions, shown }) {
    setText(question, text);
    captions.forEach((caption, i) => {
      setText(answers[i].querySelector('span'), caption);
      answers[i].querySelector('input').checked = false;
      setShown(answers[i], shown[i]);
    });
    choicePanel.hidden = false;
    focusStory();
    const spoken = [asSentence(`Вопрос: ${text}`)];
    captions.forEach((caption, i) => {
      if (shown[i]) spoken.push(asSentence(`Ответ ${i + 1}: ${caption}`));
    });
    tellStory(spoken.join(' '));
  },
  choiceHidden() {
    hidePanel(choicePanel);
  },
  answerTicked({ n }) {
    const input = answers[n - 1].querySelector('input');
    input.checked = true;
    input.focus({ preventScroll: true });
  },
  nameEntry({ suggested }) {
    nameField.value = suggested;
    namePanel.hidden = false;
    focusStory();
    tellStory(`${nameLabel.textContent} ${suggested}`);
  },
  nameEntryHidden() {
    hidePanel(namePanel);
  },
  autosaveFailed({ text }) {
    setText(autosaveStatus, text);
    autosaveStatus.title = text;
  },
  inventory({ names }) {
    inventoryPanel.hidden = false;
    itemCard.hidden = true;
    inventoryList.removeAttribute('aria-activedescendant');
    inventoryList.replaceChildren(...names.map((name, i) => {
      const entry = listEntry(name);
      entry.id = `item-${i}`;
      return entry;
    }));
    // The arrow keys go through the list at once.
    inventoryList.focus({ preventScroll: true });
  },
  itemCard({ picture, count, name, description }) {
    showPicture(itemPicture, picture ? pictureOf(picture, 'image') : 'pictures/placeholder.png');
    setText(c('Label5'), count);
    setText(c('Label6'), name);
    setText(c('Memo2'), description);
    itemCard.hidden = false;
    tellStory(`${name}. ${count}. ${description}`);
  },
  itemCardHidden() {
    hidePanel(itemCard);
  },
  inventoryHidden() {
    hidePanel(inventoryPanel);
    hidePanel(itemCard);
  },
  inventoryButton({ shown }) {
    setShown(inventoryButton, shown);
  },
  background({ file }) {
    showPicture(background, pictureOf(file, 'image'));
  },
  foreground({ file }) {
    showPicture(foreground, pictureOf(file, 'foreground'));
  },
  foregroundCleared() {
    showPicture(foreground, null);
  },
  backgroundMoved({ dx, dy }) {
    background.style.translate = `${dx}px ${dy}px`;
  },
  drawing(effect, engine) {
    const context = drawing.getContext('2d');
    if (effect.blank) {
      context.clearRect(0, 0, drawing.width, drawing.height);
      return;
    }
    const size = effect.width * effect.height * 4;
    const bytes = new Uint8ClampedArray(engine.core.HEAPU8.buffer, effect.pixels, size).slice();
    context.putImageData(new ImageData(bytes, effect.width, effect.height), 0, 0);
  },
  nextCaption({ text }) {
    setText(nextButton, text);
    nextButton.setAttribute('aria-label', spokenCaption(text));
  },
  narrationColor({ css }) {
    narration.style.backgroundColor = css;
  },
  narrationTextColor({ css }) {
    narration.style.color = css;
  },
  narrationFont({ face, fallback }) {
    narration.style.fontFamily = `"${face}", "${fallback}", sans-serif`;
  },
  controlColor({ control: name, role, css }) {
    const element = window3.querySelector(`[data-c="${name}"]`);
    if (!element) return;
    element.style[role === 'background' ? 'backgroundColor' : 'color'] = css;
  },
  slideShowMark({ mark }) {
    setShown(runningMark, mark === 'running');
    setShown(pausedMark, mark === 'paused');
  },
  fullScreen({ on }) {
    setFullScreen(on);
  },
  debug({ lines }) {
    lines.forEach((line, i) => {
      setText(debugLines[i], line);
      debugLines[i].title = line;
    });
  },
  listing({ lines }) {
    listing.value = lines.join('\n');
    listingPanel.hidden = false;
  },
};

export function transparentButtons(on) {
  window3.classList.toggle('flat', on);
}
