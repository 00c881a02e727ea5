// SPDX-License-Identifier: GPL-2.0-or-later
// MIDI music in Debian's headless Chromium, on a scenario exported by
// vkr-export --web and played by clicks: a song of 300 tracks (one the
// desktop plays; given as it was to FluidSynth's own MIDI-file player, it
// stopped the page's audio for good) is heard past its end, as music
// repeats; «осм» silences it, the next «муз» is heard, and the game goes on.
//   node music_test.cjs VKR_EXPORT ENGINE_DIR SOURCE_DIR WORK_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { launch, serve } = require('./browser.cjs');
const { songOfTracks } = require('./midi_files.cjs');
const { exportMusicScenario, kScreens, tapTheSpeakers, heard } = require('./music_scenario.cjs');

const [vkrExport, engine, source, work] = process.argv.slice(2).map((arg) => path.resolve(arg));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A step of the game must show within this; the hang it guards against is for good.
const kBound = 5000;

// Until what is heard passes the check, within kBound.
async function until(page, what, check) {
  const started = Date.now();
  let last;
  while (Date.now() - started < kBound) {
    last = await heard(page);
    if (check(last)) return last;
    await sleep(100);
  }
  throw new Error(`${what}: not within ${kBound} ms (level ${last.level}, clock ${last.clock} s)`);
}

async function next(page, screen) {
  await page.click('#TForm3 [data-c=SpeedButton1]');
  await page.waitForFunction((text) => document.querySelector('#TForm3 [data-c=Memo1]').textContent.includes(text),
    { timeout: kBound, polling: 50 }, kScreens[screen]);
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  const site = path.join(work, 'site');
  exportMusicScenario({ vkrExport, engine, source, scenaries: path.join(work, 'scenaries'), site,
    file: 'tracks_300.mid', bytes: songOfTracks(300, 300) });
  const server = await serve(site);
  const browser = await launch();
  const name = 'a song of 300 tracks repeats past its end, «осм» stops it, the next «муз» plays, the game goes on';
  const started = Date.now();
  let passed = false;
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.evaluateOnNewDocument(tapTheSpeakers);
    await page.goto(server.url);
    await page.waitForSelector('#TForm2:not([hidden])');
    await page.click('#TForm2 [data-c=Button1]');
    await page.waitForSelector('#TForm3:not([hidden])');
    const first = await until(page, 'the song of 300 tracks is heard', ({ level }) => level > 0.05);
    // The song is 0.3 s long: a second and a half on it has started over five times.
    await sleep(1500);
    const after = await heard(page);
    assert.ok(after.clock > first.clock + 1, `the audio clock goes on (${first.clock} s, then ${after.clock} s)`);
    assert.ok(after.level > 0.05, `heard past its end (level ${after.level})`);
    await next(page, 1);
    await until(page, '«осм» silences it', ({ level }) => level < 0.001);
    await next(page, 2);
    await until(page, 'the next «муз» is heard', ({ level }) => level > 0.05);
    await next(page, 3);
    passed = true;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    console.log(`FAIL ${name}: ${error.stack || error}`);
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`${passed ? 1 : 0} passed, ${passed ? 0 : 1} failed`);
  process.exitCode = passed ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
