// SPDX-License-Identifier: GPL-2.0-or-later
// The web player's figures in Debian's headless Chromium, in one run:
// - WebAssembly and script gzipped, as a server sends them (each file
//   compressed on its own);
// - the first narration: from the navigation to the local server to the
//   story shown, «Запустить сценарий» pressed as soon as the title window
//   has its texts; a fresh browser context (nothing cached) each time,
//   median of RUNS;
// - lines per second of 1000 lines that let the next follow, at the 3 ms
//   tick, in real time.
//   node measure.cjs DEMO_SITE LINES_SITE [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve } = require('../../tests/web/browser.cjs');

const [demo, lines] = process.argv.slice(2, 4).map((arg) => path.resolve(arg));
const runs = Number(process.argv[4] || 10);

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

// Presses start once the title window has its texts, and notes when the
// first narration is painted (the frame after it came).
function pressStartAndTime() {
  window.addEventListener('DOMContentLoaded', () => {
    const title = document.querySelector('#TForm2 [data-c=Label1]');
    const initial = title.textContent;
    const story = document.querySelector('#TForm3 [data-c=Memo1]');
    new MutationObserver((changes, observer) => {
      if (title.textContent === initial) return;
      observer.disconnect();
      window.titleAt = performance.now();
      document.querySelector('#TForm2 [data-c=Button1]').click();
    }).observe(title, { childList: true, characterData: true, subtree: true });
    new MutationObserver((changes, observer) => {
      if (!story.textContent) return;
      observer.disconnect();
      requestAnimationFrame(() => { window.narrationAt = performance.now(); });
    }).observe(story, { childList: true, subtree: true });
  });
}

async function firstNarration(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(pressStartAndTime);
  await page.goto(url);
  await page.waitForFunction(() => window.narrationAt, { polling: 10 });
  const figures = await page.evaluate(() => ({ title: window.titleAt, narration: window.narrationAt }));
  await context.close();
  return figures;
}

async function lineRate(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector('#TForm2 [data-c=Label1]').textContent === 'Замер');
  const ms = await page.evaluate(() => new Promise((resolve) => {
    const player = window.vkrTest.player;
    const show = player.engine.onEffect;
    player.engine.onEffect = (effect, engine) => {
      show(effect, engine);
      if (effect.e === 'narration' && effect.text === 'Конец') resolve(performance.now() - started);
    };
    const started = performance.now();
    document.querySelector('#TForm2 [data-c=Button1]').click();
  }));
  await page.close();
  // From the start button to the last line, as the desktop's figure counts.
  return 1000 * 1000 / ms;
}

async function main() {
  const engine = gzipped(path.join(demo, 'vkr-core.wasm')) + gzipped(path.join(demo, 'vkr-core.js'));
  const page = gzipped(path.join(demo, 'player.js'));
  const demoServer = await serve(demo);
  const linesServer = await serve(lines);
  const browser = await launch();
  try {
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await firstNarration(browser, demoServer.url));
    const rates = [];
    for (let i = 0; i < 3; ++i) rates.push(await lineRate(browser, linesServer.url));
    console.log(`engine (vkr-core.wasm and vkr-core.js) gzipped: ${(engine / 1024).toFixed(1)} KB`);
    console.log(`page script (player.js) gzipped: ${(page / 1024).toFixed(1)} KB`);
    console.log(`WebAssembly and script together gzipped: ${((engine + page) / 1024).toFixed(1)} KB`);
    console.log(`title window with its texts, median of ${runs}: ${median(times.map((t) => t.title)).toFixed(0)} ms`);
    console.log(`first narration shown after the navigation, median of ${runs}: ${median(times.map((t) => t.narration)).toFixed(0)} ms`
      + ` (${Math.min(...times.map((t) => t.narration)).toFixed(0)} to ${Math.max(...times.map((t) => t.narration)).toFixed(0)} ms)`);
    console.log(`lines per second at the 3 ms tick, median of 3: ${median(rates).toFixed(0)}/s`);
  } finally {
    await browser.close();
    await demoServer.close();
    await linesServer.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
