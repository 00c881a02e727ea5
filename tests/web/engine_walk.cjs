// SPDX-License-Identifier: GPL-2.0-or-later
// The web player's engine (vkr-core.js) played as vkr-walk plays, for the
// golden transcripts: the work folder is copied into the engine's file
// system, the acts are handed over one by one, and what the game wrote is
// copied back, so that a second run finds it.
//   node engine_walk.cjs ENGINE_JS [--autostart] [--continue] [--autosave] [--max-steps N]
//        [--media-manifest FILE] SCENARIO_DIR ACTS_FILE
'use strict';
const fs = require('fs');
const path = require('path');

const kAutostart = 1;
const kContinue = 2;
const kAutosave = 8;

function parse(argv) {
  const options = { flags: 0, maxSteps: 100000, manifest: '' };
  const rest = [];
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--autostart') options.flags |= kAutostart;
    else if (arg === '--continue') options.flags |= kContinue;
    else if (arg === '--autosave') options.flags |= kAutosave;
    else if (arg === '--max-steps') options.maxSteps = Number(argv[++i]);
    else if (arg === '--media-manifest') options.manifest = path.resolve(argv[++i]);
    else rest.push(arg);
  }
  [options.scenario, options.acts] = rest;
  return options;
}

// Every file below `root`, as paths relative to it.
function filesBelow(root, relative = '') {
  const found = [];
  for (const entry of fs.readdirSync(path.join(root, relative))) {
    const name = path.join(relative, entry);
    if (fs.statSync(path.join(root, name)).isDirectory()) found.push(...filesBelow(root, name));
    else found.push(name);
  }
  return found;
}

// The files copied in, by path, with what they held.
function copyIn(FS, root) {
  const copied = new Map();
  for (const file of filesBelow(root)) {
    const target = path.join(root, file);
    const bytes = fs.readFileSync(fs.realpathSync(target));
    FS.mkdirTree(path.dirname(target));
    FS.writeFile(target, bytes);
    copied.set(target, bytes);
  }
  return copied;
}

// What the game wrote or changed goes back; what it left alone stays, the
// transcript among it.
function copyOut(FS, copied, folder) {
  for (const name of FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const file = path.join(folder, name);
    if (FS.isDir(FS.stat(file).mode)) {
      fs.mkdirSync(file, { recursive: true });
      copyOut(FS, copied, file);
      continue;
    }
    const bytes = FS.readFile(file);
    const before = copied.get(file);
    if (!before || !Buffer.from(bytes).equals(before)) fs.writeFileSync(file, bytes);
  }
}

async function main() {
  const [engine, ...argv] = process.argv.slice(2);
  const options = parse(argv);
  const acts = fs.readFileSync(options.acts, 'utf8').split('\n');
  const createVkrCore = require(path.resolve(engine));
  const core = await createVkrCore({
    // Handed over: node's fetch takes no file paths.
    wasmBinary: fs.readFileSync(path.resolve(engine).replace(/\.js$/, '.wasm')),
    vkrEffect() {},
    vkrNextAct: async () => (acts.length ? acts.shift() : null),
    print: () => {},
    printErr: () => {},
  });
  const work = process.cwd();
  const copied = copyIn(core.FS, work);
  if (options.manifest) {
    core.FS.mkdirTree(path.dirname(options.manifest));
    core.FS.writeFile(options.manifest, fs.readFileSync(options.manifest));
  }
  core.FS.chdir(work);
  const status = await core.ccall('vkr_play', 'number',
    ['string', 'string', 'number', 'number', 'string'],
    [path.resolve(options.scenario), options.manifest, options.flags, options.maxSteps,
      options.acts],
    { async: true });
  process.stdout.write(core.UTF8ToString(core.ccall('vkr_take_transcript', 'number', [], [])));
  copyOut(core.FS, copied, work);
  process.exitCode = status;
}

main();
