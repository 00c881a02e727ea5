// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots of the web player on the exported demo, from the real page in
// headless Chromium: the game window in a desktop browser, and at a phone's
// size in portrait (touch, so its menu button shows), a few acts in.
//   node screenshots.cjs SITE OUT_DIR
'use strict';
const path = require('path');
const { launch, serve } = require('../../tests/web/browser.cjs');

const [site, out] = process.argv.slice(2).map((arg) => path.resolve(arg));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function shoot(browser, url, viewport, file) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector('#TForm2 [data-c=Label1]').textContent !== "Velko's Dezo Vevivizedez");
  await page.click('#TForm2 [data-c=Button1]');
  const next = '#TForm3 [data-c=SpeedButton1]:not(:disabled)';
  for (let i = 0; i < 2; ++i) {
    await page.waitForSelector(next);
    await sleep(300);
    await page.click(next);
  }
  await page.waitForSelector('#TForm3 [data-c=Panel2]:not([hidden])');
  await page.type('#TForm3 [data-c=Panel2] [data-c=Edit1]', '');
  await sleep(600);
  await page.screenshot({ path: path.join(out, file) });
  await page.close();
}

async function main() {
  const server = await serve(site);
  const browser = await launch();
  try {
    await shoot(browser, server.url, { width: 1280, height: 800 }, 'web-desktop.png');
    await shoot(browser, server.url, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      'web-phone.png');
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
