// SPDX-License-Identifier: GPL-2.0-or-later
// The MIDI songs made to break players that the desktop plays, each in a
// scenario exported by vkr-export --web and played by clicks on the page in
// Debian's headless Chromium, a fresh browser each: as music («муз») or as a
// sound («звк»), then stopped, then a short song as the next music. Prints,
// for each: when it is first heard, whether it is still heard and the audio
// clock still runs 2 s on, how long the stop takes to silence it, how long
// the next music takes to be heard and the game's next text to show, and
// the page's renderers' peak memory and processor time. A page that stops
// answering is given up after a few seconds, its browser killed.
//   node hostile_midi.cjs VKR_EXPORT ENGINE_DIR SOURCE_DIR WORK_DIR [FILE...]
// (FILE: only the cases of these names, as tracks_300.mid)
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, serve } = require('../../tests/web/browser.cjs');
const midi = require('../../tests/web/midi_files.cjs');
const { exportMusicScenario, kScreens, tapTheSpeakers, heard } = require('../../tests/web/music_scenario.cjs');

const [vkrExport, engine, source, work] = process.argv.slice(2, 6).map((arg) => path.resolve(arg));
const only = process.argv.slice(6);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kWait = 10000;

// What the promise gives, or throws once MS have passed.
function within(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not answer ${what} within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const listen = (page) => within(heard(page), 3000, 'what it plays');

const cases = [
  ['tracks_128.mid', () => midi.songOfTracks(128, 300)],
  ['tracks_256.mid', () => midi.songOfTracks(256, 300)],
  ['tracks_300.mid', () => midi.songOfTracks(300, 300)],
  ['tracks_300.mid', () => midi.songOfTracks(300, 300), true],
  ['tracks_1024.mid', () => midi.songOfTracks(1024, 300)],
  ['tracks_1024.mid', () => midi.songOfTracks(1024, 300), true],
  ['minutes_58.mid', () => midi.song(58 * 60, 1000)],
  ['hours_3.mid', () => midi.hoursLong()],
  ['events_998000.mid', () => midi.song(499000, 1)],
  ['chord_200000.mid', () => midi.chord(200000)],
  ['chord_200000.mid', () => midi.chord(200000), true],
];

// The peak resident memory (MB) and processor seconds of the browser's renderers.
function renderers(browserPid) {
  const parents = new Map();
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      parents.set(Number(pid), Number(/PPid:\s+(\d+)/.exec(status)[1]));
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      found.push({ pid: Number(pid), peak: Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024, cpu: (Number(stat[11]) + Number(stat[12])) / 100 });
    } catch {
      // gone meanwhile
    }
  }
  const ours = found.filter(({ pid }) => {
    for (let at = pid; at; at = parents.get(at)) if (at === browserPid) return true;
    return false;
  });
  return { peak: Math.max(0, ...ours.map((r) => r.peak)), cpu: ours.reduce((sum, r) => sum + r.cpu, 0) };
}

// Milliseconds until what is heard passes the check, or null after kWait.
async function until(page, check) {
  const started = Date.now();
  while (Date.now() - started < kWait) {
    if (check(await listen(page))) return Date.now() - started;
    await sleep(50);
  }
  return null;
}

async function next(page, screen) {
  const started = Date.now();
  await within(page.click('#TForm3 [data-c=SpeedButton1]'), kWait, 'a click');
  await within(page.waitForFunction((text) => document.querySelector('#TForm3 [data-c=Memo1]').textContent.includes(text),
    { timeout: kWait, polling: 20 }, kScreens[screen]), kWait, 'the next text');
  return Date.now() - started;
}

const shown = (ms) => (ms === null ? 'never' : `${ms} ms`);

async function measure(file, bytes, asSound) {
  const where = path.join(work, `${path.basename(file, '.mid')}-${asSound ? 'sound' : 'music'}`);
  const site = path.join(where, 'site');
  exportMusicScenario({ vkrExport, engine, source, scenaries: path.join(where, 'scenaries'), site, file, bytes, asSound });
  const server = await serve(site);
  const browser = await launch();
  const pid = browser.process().pid;
  const figures = [];
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(tapTheSpeakers);
    await page.goto(server.url);
    await page.waitForSelector('#TForm2:not([hidden])');
    await page.click('#TForm2 [data-c=Button1]');
    figures.push(`heard after ${shown(await until(page, ({ level }) => level > 0.01))}`);
    const before = await listen(page);
    await sleep(2000);
    const after = await listen(page);
    figures.push(`2 s on: level ${after.level.toFixed(3)}, clock +${(after.clock - before.clock).toFixed(2)} s`);
    figures.push(`stop: text ${await next(page, 1)} ms, silent after ${shown(await until(page, ({ level }) => level < 0.001))}`);
    figures.push(`next music: text ${await next(page, 2)} ms, heard after ${shown(await until(page, ({ level }) => level > 0.01))}`);
    figures.push(`the game goes on: ${await next(page, 3)} ms`);
  } catch (error) {
    figures.push(`FAILED: ${error.message.split('\n')[0]}`);
  }
  const { peak, cpu } = renderers(pid);
  figures.push(`renderers ${Math.round(peak)} MB peak, ${cpu.toFixed(1)} s processor`);
  await within(browser.close(), 5000, 'its close').catch(() => browser.process().kill('SIGKILL'));
  await server.close();
  return figures.join('; ');
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  for (const [file, bytes, asSound] of cases.filter(([name]) => !only.length || only.includes(name))) {
    const started = Date.now();
    const line = await measure(file, bytes(), asSound);
    console.log(`${file} as ${asSound ? 'a sound' : 'music'} (${((Date.now() - started) / 1000).toFixed(1)} s): ${line}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
