// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher, TForm1: the scenarios of the export, when it holds several.
// It is the page's own window: choosing one starts the engine on it.

import { page } from './page.js';
import { control, listEntry } from './dom.js';
import { showBox } from './boxes.js';

const kMakerWebAddress = 'https://vkr-player.example.org';
const kMakerEmail = 'team@vkr-player.example.org';
const kAbout = [
  'Zidozi dezo vevivizedez - это новый мощный текстовый интерпретатор позволяющий создавать '
    + 'текстовые адвенчуры поддерживающие графику, звуки, само собой текст, вопросы и выбор '
    + 'вариантов ответа, служебные функции и прочее',
  'Теперь любой желающий сможет создать несложную игру даже не изучая языки программирования '
    + 'или сложные игровые редакторы!',
  `По всем вопросам обращаться на ${kMakerEmail} или посетите официальный сайт ${kMakerWebAddress}`,
];

const window1 = document.getElementById('TForm1');
const c = (name) => control(window1, name);
const list = c('ListBox1');
let chosen = -1;

function select(index) {
  chosen = index;
  [...list.children].forEach((entry, i) => entry.setAttribute('aria-selected', String(i === index)));
  if (index >= 0) {
    list.setAttribute('aria-activedescendant', list.children[index].id);
    list.children[index].scrollIntoView({ block: 'nearest' });
  }
}

export function showLauncher(scenarios, { onLoad, onOptions, onExit }) {
  c('Edit1').value = kMakerWebAddress;
  c('Edit2').value = kMakerEmail;
  list.replaceChildren(...scenarios.map((scenario, i) => {
    const entry = listEntry(scenario.folder);
    entry.id = `scenario-${i}`;
    return entry;
  }));
  document.title = ' (VKR v1.1)';
  const load = () => {
    if (chosen < 0) {
      showBox('Не выбран сценарий!');
      return;
    }
    onLoad(scenarios[chosen].folder);
  };
  list.onclick = (event) => {
    const entry = event.target.closest('li');
    if (entry) select([...list.children].indexOf(entry));
  };
  list.ondblclick = load;
  list.onkeydown = (event) => {
    const last = list.children.length - 1;
    const moves = { ArrowDown: Math.min(last, chosen + 1), ArrowUp: Math.max(0, chosen - 1), Home: 0, End: last };
    if (event.key in moves) {
      event.preventDefault();
      select(moves[event.key]);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      load();
    }
  };
  c('Button1').onclick = load;
  c('Button5').onclick = onExit;
  c('Button2').onclick = onOptions;
  c('Button3').onclick = async () => {
    for (const text of kAbout) await showBox(text);
  };
  page.showWindow('TForm1');
  list.focus();
}
