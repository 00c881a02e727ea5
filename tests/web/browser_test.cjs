// SPDX-License-Identifier: GPL-2.0-or-later
// The web player in Debian's headless Chromium, on the exported demo:
// - the demo's three walkthroughs through window.vkrTest.play give the
//   desktop's vkr-walk transcripts;
// - the walkthrough played by clicks and keys on the real page, in real
//   time, shows the same narrations after each act, with a save, a reload
//   of the page and a load from the title window;
// - a slot file goes from the desktop to the browser and back, and from the
//   browser to the desktop, to the same state (vkr-walk's dump);
// - the launcher's options are kept in the browser and hold in the game;
// - the accessibility tree names every control in Russian.
//   node browser_test.cjs ONE_SITE ALL_SITE SOURCE_DIR VKR_WALK WORK_DIR
// (ONE_SITE: an export of the demo «Маяк», ALL_SITE: of both demos)
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { launch, serve } = require('./browser.cjs');

const [site, allSite, source, vkrWalk, work] = process.argv.slice(2).map((arg) => path.resolve(arg));
const cases = path.join(source, 'tests/scenarios');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function actsOf(name) {
  return fs.readFileSync(path.join(cases, name, 'acts'), 'utf8');
}

function playerActs(text) {
  return text.split('\n').filter((line) => line && !line.startsWith('#'));
}

// The transcript cut at its "wait:" lines: what each act showed, the start first.
function afterEachAct(transcript) {
  const chunks = [[]];
  for (const line of transcript.split('\n')) {
    if (line.startsWith('wait: ')) chunks.push([]);
    else chunks.at(-1).push(line);
  }
  return chunks.map((lines) => lines.filter((line) => line.startsWith('narration: ')));
}

async function freshPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForFunction(() => window.vkrTest && document.querySelector('#TForm2:not([hidden])'));
  return page;
}

// The narrations a person sees, as the transcript writes them, and when the
// page last showed something the player waits on.
async function watchNarrations(page) {
  await page.evaluate(async () => {
    const player = window.vkrTest.player;
    const seen = { narrations: [], lines: [], changed: performance.now() };
    window.seen = seen;
    const show = player.engine.onEffect;
    player.engine.onEffect = (effect, engine) => {
      if (effect.e === 'narration') seen.lines = effect.text ? effect.text.split('\n') : [];
      if (effect.e === 'narrationLine') seen.lines.push(effect.line);
      if (effect.e === 'narration' || effect.e === 'narrationLine') {
        seen.narrations.push(`narration: ${seen.lines.join('\\n')}`);
      }
      if (effect.e !== 'backgroundMoved') seen.last = [...(seen.last || []).slice(-15), JSON.stringify(effect).slice(0, 120)];
      if (!['backgroundMoved', 'player', 'titleScreen', 'slotDates', 'debug'].includes(effect.e)) {
        seen.changed = performance.now();
      }
      show(effect, engine);
    };
  });
}

// Until the game waits for the player: nothing new for a while, and
// something to press. A message box a person closes, as part of the act
// that brought it.
async function settled(page) {
  for (;;) {
    await page.waitForFunction(() => {
      const quiet = performance.now() - window.seen.changed > 120;
      const can = (selector) => Boolean(document.querySelector(selector));
      return quiet && (can('#TForm3 [data-c=SpeedButton1]:not(:disabled)') || can('#TForm3 [data-c=Panel1]:not([hidden])')
        || can('#TForm3 [data-c=Panel2]:not([hidden])') || can('#modal:not([hidden])') || can('#ended:not([hidden])'));
    }, { polling: 20, timeout: 10000 });
    if (!await page.$('#box:not([hidden]) [data-c=Cancel][hidden]')) return;
    await clickOn(page, '#box [data-c=Ok]');
    await page.evaluate(() => { window.seen.changed = performance.now(); });
  }
}

async function takeNarrations(page) {
  return page.evaluate(() => window.seen.narrations.splice(0));
}

// One of vkr-walk's acts as a person does it: a click, a key, typing.
async function byHand(page, act, count) {
  const [name, ...rest] = act.split(' ');
  const argument = rest.join(' ');
  const game = (c) => `#TForm3 [data-c=${c}]`;
  switch (name) {
    case 'next':
      if (count % 3 === 0) {
        await page.focus(game('Memo1'));
        await page.keyboard.press('Space');
      } else if (count % 3 === 1) {
        await clickOn(page, game('SpeedButton1'));
      } else {
        await clickOn(page, game('Memo1'));
      }
      return;
    case 'name':
      await clickOn(page, '#TForm3 [data-c=Panel2] [data-c=Edit1]', { clickCount: 3 });
      await page.keyboard.type(argument);
      await page.keyboard.press('Enter');
      return;
    case 'choose':
      if (count % 2) {
        await clickOn(page, game(`RadioButton${argument}`));
        await clickOn(page, '#TForm3 [data-c=Panel1] [data-c=Button1]');
      } else {
        await page.keyboard.press(argument);
        await page.keyboard.press('Enter');
      }
      return;
    case 'inv':
      await clickOn(page, game('SpeedButton2'));
      return;
    case 'item':
      await page.evaluate((text) => [...document.querySelectorAll('#TForm3 [data-c=ListBox1] li')]
        .find((li) => li.textContent === text).setAttribute('data-test', 'chosen'), argument);
      await clickOn(page, '[data-test=chosen]');
      await page.evaluate(() => document.querySelector('[data-test=chosen]').removeAttribute('data-test'));
      return;
    case 'ok':
      await clickOn(page, '#box [data-c=Ok]');
      return;
    case 'save':
      await clickOn(page, `#TForm4 [data-c=Button${4 + Number(argument)}]`);
      return;
    case 'load':
      await clickOn(page, `#TForm4 [data-c=Button${1 + Number(argument)}]`);
      return;
    case 'close':
      await clickOn(page, '#TForm4 [data-c=Button1]');
      return;
    case 'time':
      await sleep(Number(argument));
      return;
    default:
      throw new Error(`no hand for ${act}`);
  }
}

// A click where a person clicks: the failure names the control.
async function clickOn(page, selector, options) {
  try {
    await page.click(selector, options);
  } catch (error) {
    const state = await page.evaluate(() => `focus ${document.activeElement?.outerHTML.slice(0, 80)}, `
      + `modal ${!document.getElementById('modal').hidden}`);
    throw new Error(`${selector}: ${error.message} (${state})`);
  }
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}: ${error.stack || error}`);
  }
}

function vkrWalkOn(folder, acts, { saves = {} } = {}) {
  const copy = path.join(work, `walk-${Date.now()}-${Math.random().toString(36).slice(2)}`);
  fs.cpSync(path.join(source, 'scenaries', folder), path.join(copy, 'scenaries', folder), { recursive: true, dereference: true });
  fs.rmSync(path.join(copy, 'scenaries', folder, 'saves'), { recursive: true, force: true });
  if (Object.keys(saves).length) fs.mkdirSync(path.join(copy, 'scenaries', folder, 'saves'));
  for (const [slot, bytes] of Object.entries(saves)) {
    fs.writeFileSync(path.join(copy, 'scenaries', folder, 'saves', `sv${slot}.gms`), bytes);
  }
  fs.writeFileSync(path.join(copy, 'acts'), acts);
  fs.chmodSync(copy, 0o700);
  let out;
  try {
    out = execFileSync(vkrWalk, [path.join(copy, 'scenaries', folder), path.join(copy, 'acts')],
      { cwd: copy, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: copy } });
  } catch (error) {
    out = error.stdout;
  }
  const slotFile = path.join(copy, 'scenaries', folder, 'saves', 'sv1.gms');
  return { out, slot: fs.existsSync(slotFile) ? fs.readFileSync(slotFile) : null };
}

// The transcript as expected; else the difference, as diff shows it.
function sameAs(transcript, expectedFile) {
  if (transcript === fs.readFileSync(expectedFile, 'utf8')) return;
  const actual = path.join(work, `${path.basename(path.dirname(expectedFile))}.actual`);
  fs.writeFileSync(actual, transcript);
  let difference = '';
  try {
    execFileSync('diff', ['-u', expectedFile, actual], { encoding: 'utf8' });
  } catch (error) {
    difference = error.stdout.split('\n').slice(0, 40).join('\n');
  }
  assert.fail(`the transcript differs from ${expectedFile}:\n${difference}`);
}

function dumpOf(transcript) {
  const lines = transcript.split('\n');
  const at = lines.findIndex((line) => line.startsWith('state: '));
  assert.ok(at >= 0, `a dump in ${transcript.slice(-400)}`);
  return lines.slice(at).filter((line) => /^(state|player|var|item) /.test(line)).join('\n');
}

// The acts of a walkthrough up to the first line that starts so, that line included.
function actsUpTo(text, prefix) {
  const lines = text.split('\n');
  return `${lines.slice(0, lines.findIndex((line) => line.startsWith(prefix)) + 1).join('\n')}\n`;
}

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const server = await serve(site);
  const allServer = await serve(allSite);
  const browser = await launch();
  try {
    for (const name of ['demo_walkthrough', 'demo_pier', 'demo_no_load']) {
      await check(`${name} through window.vkrTest.play equals vkr-walk`, async () => {
        const page = await freshPage(browser, server.url);
        const transcript = await page.evaluate((acts) => window.vkrTest.play(acts), actsOf(name));
        const status = await page.evaluate(() => window.vkrTest.status);
        sameAs(`${transcript}exit: ${status}\n`, path.join(cases, name, 'expected'));
        await page.close();
      });
    }

    await check('the walkthrough by clicks and keys, with a save, a reload and a load', async () => {
      const acts = playerActs(actsOf('demo_walkthrough'));
      const expected = afterEachAct(fs.readFileSync(path.join(cases, 'demo_walkthrough/expected'), 'utf8'));
      const page = await freshPage(browser, server.url);
      await watchNarrations(page);
      await clickOn(page, '#TForm2 [data-c=Button1]');
      await settled(page);
      assert.deepStrictEqual(await takeNarrations(page), expected[0], 'the start');
      const saved = acts.indexOf('save 1');
      const loaded = acts.indexOf('load 1');
      for (let i = 0; i < acts.length; ++i) {
        if (i > saved && i <= loaded) continue;
        if (i === loaded + 1) {
          // Left after the save and come back: the title window, the slot loaded.
          await page.reload();
          await page.waitForFunction(() => window.vkrTest && !document.querySelector('#TForm2 [data-c=Button2]').disabled);
          await watchNarrations(page);
          await clickOn(page, '#TForm2 [data-c=Button2]');
          await page.waitForSelector('#TForm4:not([hidden])');
          await clickOn(page, '#TForm4 [data-c=Button2]');
          await settled(page);
          assert.deepStrictEqual(await takeNarrations(page), expected[loaded + 1], 'the load shows what the game\'s own load shows');
        }
        await byHand(page, acts[i], i);
        await settled(page).catch(async (error) => {
          const last = await page.evaluate(() => window.seen.last.join('\n'));
          throw new Error(`after act ${i + 1}, ${acts[i]}: ${error.message}; the last effects:\n${last}`);
        });
        const state = await page.evaluate(() => `focus ${document.activeElement?.outerHTML.slice(0, 80)}; the last effects:\n${window.seen.last.join('\n')}`);
        assert.deepStrictEqual(await takeNarrations(page), expected[i + 1], `after act ${i + 1}, ${acts[i]}, ${state}`);
      }
      await page.waitForSelector('#ended:not([hidden])');
      await page.close();
    });

    await check('a slot file from the browser loads on the desktop, and back, to the same state', async () => {
      const folder = 'Маяк';
      const toSave = `${actsUpTo(actsOf('demo_walkthrough'), 'save 1')}dump\n`;
      const toLoad = `${actsUpTo(actsOf('demo_no_load'), 'close').replace(/close\n$/, 'load 1\n')}dump\n`;
      // The browser saves, the desktop loads what the page downloads.
      const page = await freshPage(browser, server.url);
      const played = await page.evaluate((acts) => window.vkrTest.play(acts), toSave);
      const desktop = vkrWalkOn(folder, toSave);
      assert.strictEqual(dumpOf(played), dumpOf(desktop.out), 'the same game saved');
      const downloads = path.join(work, 'downloads');
      fs.rmSync(downloads, { recursive: true, force: true });
      fs.mkdirSync(downloads);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.evaluate(() => { document.getElementById('TForm4').hidden = false; document.getElementById('modal').hidden = false; });
      await clickOn(page, '#TForm4 [data-c=DownloadButton]');
      await clickOn(page, '#slotMenu [data-slot="1"]');
      const file = path.join(downloads, 'sv1.gms');
      for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await sleep(50);
      const fromBrowser = fs.readFileSync(file);
      // The same file but for the folder above scenaries, which a slot names.
      const unplaced = (bytes) => bytes.toString('latin1').replace(/^.*scenaries\\/gm, 'scenaries\\');
      assert.strictEqual(unplaced(fromBrowser), unplaced(desktop.slot), 'the browser writes the desktop\'s slot file');
      const loadedOnDesktop = vkrWalkOn(folder, toLoad, { saves: { 1: fromBrowser } });
      const loadedOwn = vkrWalkOn(folder, toLoad, { saves: { 1: desktop.slot } });
      assert.strictEqual(dumpOf(loadedOnDesktop.out), dumpOf(loadedOwn.out), 'the desktop loads it as its own');
      await page.close();

      // The desktop's slot file put into a slot on the title window, loaded in
      // the browser, saved again there: the desktop loads it to the same state.
      const person = await freshPage(browser, server.url);
      const [chooser] = await Promise.all([
        person.waitForFileChooser(),
        person.click('#TForm2 [data-c=UploadButton]').then(() => person.click('#slotMenu [data-slot="2"]')),
      ]);
      const upload = path.join(work, 'sv1.gms');
      fs.writeFileSync(upload, desktop.slot);
      await chooser.accept([upload]);
      await person.waitForFunction(() => !document.querySelector('#TForm2 [data-c=Button2]').disabled);
      await clickOn(person, '#TForm2 [data-c=Button2]');
      await person.waitForSelector('#TForm4:not([hidden])');
      await watchNarrations(person);
      await clickOn(person, '#TForm4 [data-c=Button3]');
      await settled(person);
      for (const act of ['next', 'choose 3', 'ok', 'save 3']) {
        await byHand(person, act, 1);
        await settled(person);
      }
      const personCdp = await person.createCDPSession();
      await personCdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await clickOn(person, '#TForm3 [data-c=Memo1]', { button: 'right' });
      await clickOn(person, '#PopupMenu1 [data-c=DownloadSlot]');
      await clickOn(person, '#slotMenu [data-slot="3"]');
      const third = path.join(downloads, 'sv3.gms');
      for (let i = 0; i < 100 && !fs.existsSync(third); ++i) await sleep(50);
      const loadedBack = vkrWalkOn(folder, toLoad, { saves: { 1: fs.readFileSync(third) } });
      assert.strictEqual(dumpOf(loadedBack.out), dumpOf(loadedOwn.out), 'uploaded as it was');
      await person.close();
    });

    await check('the launcher\'s options are kept in the browser and hold in the game', async () => {
      const page = await browser.newPage();
      await page.goto(allServer.url);
      await page.waitForSelector('#TForm1:not([hidden])');
      await clickOn(page, '#TForm1 [data-c=Button2]');
      await clickOn(page, '#TForm5 [data-c=CheckBox1]');
      await clickOn(page, '#TForm5 [data-c=CheckBox4]');
      await clickOn(page, '#TForm5 [data-c=Button3]');
      await page.reload();
      await page.waitForSelector('#TForm1:not([hidden])');
      await clickOn(page, '#TForm1 [data-c=ListBox1] li');
      await clickOn(page, '#TForm1 [data-c=Button1]');
      await page.waitForFunction(() => document.querySelector('#TForm2 [data-c=Label1]').textContent === 'Маяк на мысу');
      await watchNarrations(page);
      await page.evaluate(() => {
        const player = window.vkrTest.player;
        const show = player.engine.onEffect;
        window.played = [];
        player.engine.onEffect = (effect, engine) => {
          if (effect.e === 'player') window.played.push(`${effect.kind} ${effect.op}`);
          show(effect, engine);
        };
      });
      await clickOn(page, '#TForm2 [data-c=Button1]');
      await settled(page);
      const seen = await page.evaluate(() => ({
        played: window.played, flat: document.getElementById('TForm3').classList.contains('flat'),
      }));
      assert.deepStrictEqual(seen.played.filter((op) => op.startsWith('music')), ['music file'], 'no music opened');
      assert.ok(seen.played.includes('sound play'), 'the sound still plays');
      assert.ok(seen.flat, 'the buttons transparent');
      await page.close();
    });

    await check('the accessibility tree names every control in Russian', async () => {
      const page = await browser.newPage();
      await page.goto(allServer.url);
      await page.waitForSelector('#TForm1:not([hidden])');
      const cdp = await page.createCDPSession();
      const unnamed = new Set();
      const controls = new Set(['button', 'checkbox', 'radio', 'textbox', 'listbox', 'menuitem',
        'menuitemcheckbox', 'menuitemradio', 'combobox', 'slider', 'spinbutton', 'log', 'article', 'dialog',
        'alertdialog', 'radiogroup', 'img', 'image', 'group']);
      const look = async (where) => {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        for (const node of nodes) {
          if (node.ignored || !controls.has(node.role?.value)) continue;
          const name = node.name?.value || '';
          if (!/[А-Яа-яЁё]/.test(name)) unnamed.add(`${where}: ${node.role.value} «${name}»`);
        }
      };
      await look('launcher');
      await clickOn(page, '#TForm1 [data-c=ListBox1] li');
      await clickOn(page, '#TForm1 [data-c=Button1]');
      await page.waitForSelector('#TForm2 [data-c=Label1]:not(:empty)');
      await look('title window');
      await watchNarrations(page);
      await clickOn(page, '#TForm2 [data-c=Button1]');
      await settled(page);
      // Up to the first question, which names its answers.
      for (const [i, act] of playerActs(actsOf('demo_walkthrough')).slice(0, 5).entries()) {
        await byHand(page, act, i);
        await settled(page);
      }
      await clickOn(page, '#TForm3 [data-c=Image4]', { button: 'right' });
      await clickOn(page, '#PopupMenu1 [data-c=N4]');
      await look('pop-up menu');
      await page.keyboard.press('Escape');
      await page.evaluate(() => {
        for (const panel of document.querySelectorAll('#TForm3 .panel:not([data-c=Panel2])')) panel.hidden = false;
        for (const mark of document.querySelectorAll('#TForm3 [data-c=Image5], #TForm3 [data-c=SpeedButton2]')) mark.hidden = false;
      });
      await look('game window');
      await page.evaluate(() => { document.getElementById('HistoryWindow').hidden = false; });
      await look('HistoryWindow');
      for (const id of ['TForm4', 'TForm5', 'box']) {
        await page.evaluate((window) => {
          document.getElementById('modal').hidden = false;
          for (const dialog of document.querySelectorAll('#modal > .window')) dialog.hidden = dialog.id !== window;
          for (const panel of document.querySelectorAll('#TForm4 .slotpanel')) panel.hidden = false;
        }, id);
        await look(id);
      }
      assert.deepStrictEqual([...unnamed], []);
      await page.close();
    });
  } finally {
    await browser.close();
    await server.close();
    await allServer.close();
  }
  const failed = results.filter((passed) => !passed).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
