// SPDX-License-Identifier: GPL-2.0-or-later
// A folder that vkr-export --web wrote, loaded into its engine as the page
// loads it (export.json's files: those marked text with their bytes, every
// other one empty; the media manifest), and one scenario of it played with
// vkr-walk's acts; prints the transcript and ends with the game's status.
//   node play_export.cjs EXPORT_DIR FOLDER ACTS_FILE
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [site, folder, actsFile] = process.argv.slice(2);
  const description = JSON.parse(fs.readFileSync(path.join(site, 'export.json'), 'utf8'));
  const acts = fs.readFileSync(actsFile, 'utf8').split('\n');
  const createVkrCore = require(path.resolve(site, 'vkr-core.js'));
  const core = await createVkrCore({
    // Handed over: node's fetch takes no file paths.
    wasmBinary: fs.readFileSync(path.join(site, 'vkr-core.wasm')),
    vkrEffect() {},
    vkrNextAct: async () => (acts.length ? acts.shift() : null),
    print: () => {},
    printErr: () => {},
  });
  for (const file of description.files) {
    const target = '/' + file.path;
    core.FS.mkdirTree(path.posix.dirname(target));
    core.FS.writeFile(target, file.text ? fs.readFileSync(path.join(site, file.path)) : new Uint8Array());
  }
  core.FS.writeFile('/media-manifest.txt', fs.readFileSync(path.join(site, 'media-manifest.txt')));
  const status = await core.ccall('vkr_play', 'number', ['string', 'string', 'number', 'number'],
    ['/scenaries/' + folder, '/media-manifest.txt', 0, 100000], { async: true });
  process.stdout.write(core.UTF8ToString(core.ccall('vkr_take_transcript', 'number', [], [])));
  process.stdout.write(`exit: ${status}\n`);
}

main();
