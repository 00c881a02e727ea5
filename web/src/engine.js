// SPDX-License-Identifier: GPL-2.0-or-later
// The engine: the desktop's core in WebAssembly (vkr-core.js, .wasm), given
// the scenario's files in its file system and played to its end, telling
// the page every effect and taking the page's acts.

import { ActPipe } from './acts.js';
import { urlOf } from './dom.js';

export const kAutostart = 1;
export const kContinue = 2;
export const kPersonPlays = 4;
export const kAutosave = 8;

// A frame that comes late runs no more than this many milliseconds of
// timers: the desktop's timers do not catch up on ticks they missed either.
const kLongestFrame = 100;
const kManifest = '/media-manifest.txt';
const kPlayerFolder = '/player';

let compiled = null;
const fileBytes = new Map();

// Compiled once: a test's fresh engine takes the same module.
function compiledEngine() {
  if (!compiled) {
    compiled = WebAssembly.compileStreaming(fetch('vkr-core.wasm')).catch(async () => {
      const bytes = await (await fetch('vkr-core.wasm')).arrayBuffer();
      return WebAssembly.compile(bytes);
    });
  }
  return compiled;
}

async function fetchBytes(path) {
  if (!fileBytes.has(path)) {
    fileBytes.set(path, fetch(urlOf(path)).then(async (answer) => {
      if (!answer.ok) throw new Error(`«${path}»: ${answer.status} ${answer.statusText}`);
      return new Uint8Array(await answer.arrayBuffer());
    }));
  }
  return fileBytes.get(path);
}

export async function readExport() {
  const answer = await fetch('export.json');
  if (!answer.ok) throw new Error(`export.json: ${answer.status}`);
  return answer.json();
}

// What a scenario's folder needs in the engine's file system, fetched all at
// once: the files marked text with their bytes, the others empty (the core
// only asks whether they exist), and the media manifest.
export function fetchScenario(description, folder) {
  const prefix = `scenaries/${folder}/`;
  const files = description.files.filter((file) => file.path.startsWith(prefix));
  return Promise.all([
    Promise.all(files.map(async (file) => ({
      path: file.path,
      bytes: file.text ? await fetchBytes(file.path) : new Uint8Array(),
    }))),
    fetchBytes('media-manifest.txt').catch(() => null),
  ]);
}

export class Engine {
  // onEffect(effect, engine) is told every effect in order.
  constructor(onEffect) {
    this.onEffect = onEffect;
    this.acts = new ActPipe();
    this.core = null;
    this.person = false;
    this.folder = '';
    this.syncing = Promise.resolve();
    this.syncWanted = false;
    this.kept = [];
  }

  async load() {
    const module = await compiledEngine();
    this.core = await window.createVkrCore({
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
        return {};
      },
      vkrEffect: (json) => this.onEffect(JSON.parse(json), this),
      vkrNextAct: () => this.acts.next(),
      print() {},
      printErr() {},
    });
    return this;
  }

  get FS() {
    return this.core.FS;
  }

  // A folder kept in IndexedDB. Its file system type has no syncfs of its
  // own: the engine's fsync would then wait for IndexedDB inside a step,
  // which the engine cannot (it waits only for acts); the page syncs the
  // folder itself after the acts that may write.
  keep(folder) {
    const FS = this.FS;
    FS.mkdirTree(folder);
    FS.mount({ ...this.core.IDBFS, syncfs: undefined }, {}, folder);
    this.kept.push(FS.lookupPath(folder).node.mount);
  }

  // A person's options: config.ini in a folder kept in IndexedDB, the
  // engine's current folder.
  async keepOptions() {
    this.keep(kPlayerFolder);
    await this.sync(true);
  }

  // The scenario's files written in; a person's saves kept in IndexedDB, a
  // database for each scenario.
  async prepare(folder, [files, manifest], person) {
    const FS = this.FS;
    this.folder = folder;
    this.person = person;
    for (const file of files) {
      const target = `/${file.path}`;
      FS.mkdirTree(target.slice(0, target.lastIndexOf('/')));
      FS.writeFile(target, file.bytes);
    }
    if (manifest) FS.writeFile(kManifest, manifest);
    this.manifest = manifest ? kManifest : '';
    FS.mkdirTree(kPlayerFolder);
    if (person) {
      this.keep(this.savesFolder);
      await this.sync(true);
    } else {
      FS.mkdirTree(this.savesFolder);
    }
    FS.chdir(kPlayerFolder);
  }

  get savesFolder() {
    return `/scenaries/${this.folder}/saves`;
  }

  // Played to the end: the walk's exit status. actsName names the acts in
  // the transcript's failures, as vkr-walk names its acts file.
  play(flags, actsName = 'stdin') {
    if (this.person) {
      this.startClock();
      this.acts.onAct((act) => {
        if (!act.startsWith('time ')) this.syncSoon();
      });
    }
    this.started = true;
    return this.core.ccall('vkr_play', 'number', ['string', 'string', 'number', 'number', 'string'],
      [`/scenaries/${this.folder}`, this.manifest, flags, 100000, actsName], { async: true })
      .finally(() => {
        this.ended = true;
        if (this.person) this.sync(false);
      });
  }

  send(act) {
    this.acts.send(act);
  }

  // A person's time: each animation frame lets the milliseconds since the
  // last one pass, while the engine waits for nothing else.
  startClock() {
    const started = performance.now();
    let passed = 0;
    const frame = (now) => {
      if (this.ended) return;
      const elapsed = Math.floor(now - started);
      if (this.acts.idle && elapsed - passed >= 1) {
        const ms = Math.min(elapsed - passed, kLongestFrame);
        passed = elapsed;
        this.acts.send(`time ${ms}`);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // Left without a word: a person's game that a test replaces.
  abandon() {
    this.ended = true;
    this.onEffect = () => {};
  }

  // The saves and config.ini to IndexedDB (false) or from it (true), one
  // folder and one sync at a time.
  sync(populate) {
    for (const mount of this.kept) {
      this.syncing = this.syncing.then(() => new Promise((resolve) => {
        this.core.IDBFS.syncfs(mount, populate, () => resolve());
      }));
    }
    return this.syncing;
  }

  // Once the engine waits again after an act that may have written: one
  // sync for the acts that come together.
  syncSoon() {
    if (this.syncWanted) return;
    this.syncWanted = true;
    this.acts.whenIdle().then(() => {
      this.syncWanted = false;
      this.sync(false);
    });
  }

  takeTranscript() {
    return this.core.UTF8ToString(this.core.ccall('vkr_take_transcript', 'number', [], []));
  }

  // Before a game runs: the options config.ini holds, and one changed.
  options() {
    return JSON.parse(this.core.UTF8ToString(this.core.ccall('vkr_options', 'number', [], [])));
  }

  setOption(name, on) {
    this.core.ccall('vkr_set_option', 'number', ['string', 'number'], [name, on ? 1 : 0]);
    return this.sync(false);
  }

}
