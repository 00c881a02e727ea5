// SPDX-License-Identifier: GPL-2.0-or-later
// The web player's engine played by a person, in real time: the title
// window waits for its button, a step takes the 3 ms tick as time passes, a
// message box waits for its OK and a confirmation for its answer, Next and an
// answer run their first line at once.
//   node play_mode.cjs ENGINE_JS SCENARIES_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const kPersonPlays = 4;

// What the engine told the page after each act, and the acts to come.
const script = [
  ['time 10', (seen) => assert.deepStrictEqual(kinds(seen), ['titleScreen'])],
  ['start', (seen) => assert.ok(!kinds(seen).includes('narration'), 'a step waits for its tick')],
  ['time 2', (seen) => assert.ok(!kinds(seen).includes('narration'))],
  ['time 1', (seen) => assert.deepStrictEqual(texts(seen), ['Первая строка.'])],
  ['time 6', (seen) => assert.deepStrictEqual(texts(seen), ['Вторая строка.', 'Третья строка.'])],
  ['time 3', (seen) => assert.deepStrictEqual(texts(seen), ['Окно сообщения.'])],
  ['time 500', (seen) => assert.deepStrictEqual(texts(seen), [], 'the box holds the story')],
  // The page's own acts go on beside a box.
  ['options', (seen) => assert.deepStrictEqual(kinds(seen), ['options'])],
  ['ok', (seen) => assert.ok(kinds(seen).includes('nextEnabled'))],
  ['next', (seen) => assert.deepStrictEqual(texts(seen), ['Четвёртая строка.'])],
  // The page's own acts: the story so far, the options, the debug panel.
  ['story', (seen) => assert.match(only(seen, 'history').listing, /Четвёртая строка\./)],
  ['option playSound 0', (seen) => assert.deepStrictEqual(kinds(seen), [])],
  ['options', (seen) => assert.strictEqual(only(seen, 'options').values.playSound, 0)],
  ['debug', (seen) => assert.match(only(seen, 'debug').lines[0], /^Шаг: \d+$/)],
  // A confirmation waits for one answer, time passing meanwhile.
  ['next', (seen) => assert.deepStrictEqual(texts(seen), ['Сохранить игру.'])],
  ['time 100', (seen) => assert.deepStrictEqual(kinds(seen), [])],
  ['ok', (seen) => assert.ok(kinds(seen).includes('slotsWindow'))],
  ['close', (seen) => assert.ok(kinds(seen).includes('slotsWindowClosed'))],
  ['next', (seen) => assert.deepStrictEqual(texts(seen), ['Куда?'])],
  ['choose 1', (seen) => assert.deepStrictEqual(texts(seen), ['Налево.'])],
  // The answer's line runs off the end of the script, a line per tick.
  ['next', (seen) => assert.deepStrictEqual(texts(seen), [])],
  ['time 2000', (seen) => assert.deepStrictEqual(texts(seen), [])],
  ['time 1000', (seen) => assert.deepStrictEqual(texts(seen),
    ['Ошибка сценария. Программа будет завершена.'])],
  ['ok', (seen) => assert.deepStrictEqual(kinds(seen).slice(-1), ['end'])],
];

// The one effect of that kind.
function only(seen, kind) {
  const found = seen.filter((effect) => effect.e === kind);
  assert.strictEqual(found.length, 1, `one ${kind} effect in ${JSON.stringify(seen)}`);
  return found[0];
}

function kinds(seen) {
  return seen.map((effect) => effect.e);
}

// The texts shown: narration, lines, a question, a box.
function texts(seen) {
  return seen.flatMap((effect) => {
    if (effect.e === 'narration') return [effect.text];
    if (effect.e === 'narrationLine') return [effect.line];
    if (effect.e === 'choice') return [effect.question];
    if (effect.e === 'message' || effect.e === 'confirm') return [effect.text];
    return [];
  });
}

function copyIn(FS, from, to) {
  for (const name of fs.readdirSync(from)) {
    const source = path.join(from, name);
    const target = path.join(to, name);
    if (fs.statSync(source).isDirectory()) {
      FS.mkdirTree(target);
      copyIn(FS, source, target);
    } else {
      FS.writeFile(target, fs.readFileSync(source));
    }
  }
}

async function main() {
  const [engine, scenaries] = process.argv.slice(2);
  let seen = [];
  let step = -1;
  const createVkrCore = require(path.resolve(engine));
  const core = await createVkrCore({
    wasmBinary: fs.readFileSync(path.resolve(engine).replace(/\.js$/, '.wasm')),
    vkrEffect: (json) => seen.push(JSON.parse(json)),
    vkrNextAct: async () => {
      if (step >= 0) script[step][1](seen);
      seen = [];
      step += 1;
      return step < script.length ? script[step][0] : null;
    },
    print: () => {},
    printErr: () => {},
  });
  core.FS.mkdirTree('/scenaries');
  copyIn(core.FS, scenaries, '/scenaries');
  const status = await core.ccall('vkr_play', 'number', ['string', 'string', 'number', 'number'],
    ['/scenaries/game', '', kPersonPlays, 100000], { async: true });
  script[script.length - 1][1](seen);
  assert.strictEqual(step, script.length - 1, 'the game ended after the last act');
  assert.strictEqual(status, 0);
  console.log(`played ${script.length} acts in real time`);
}

main().catch((error) => {
  console.error(error.message);
  process.exitCode = 1;
});
