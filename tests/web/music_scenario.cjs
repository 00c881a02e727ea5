// SPDX-License-Identifier: GPL-2.0-or-later
// A scenario that plays one MIDI file, exported by vkr-export --web, and
// what the page sends to the speakers: for the browser test of MIDI music
// and the measurement of the hostile songs.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { songOfTracks } = require('./midi_files.cjs');

// Texts the game shows, one a screen: while FILE plays, once it is stopped,
// while the next music plays, and after it.
const kScreens = ['Играет первая.', 'Остановлена.', 'Играет другая песня.', 'Игра идёт дальше.'];

// A scenario «Музыка» in SCENARIES that plays BYTES, as FILE, as music
// («муз», repeating) or as a sound («звк», once), then stops it and plays a
// short song as music; an export of it, with the page of SOURCE/web and the
// engine of ENGINE, in SITE.
function exportMusicScenario({ vkrExport, engine, source, scenaries, site, file, bytes, asSound = false }) {
  const folder = path.join(scenaries, 'Музыка');
  const lines = (text) => `${text.join('\r\n')}\r\n`;
  fs.mkdirSync(path.join(folder, 'music'), { recursive: true });
  fs.writeFileSync(path.join(folder, 'title.gmt'), lines(['Музыка', 'clWhite', '1.0', 'clWhite', 'Проба', '', '',
    'clSilver', 'music.txt', '0', '0', '1.1', '2', '3']));
  fs.writeFileSync(path.join(folder, 'music.txt'), lines([
    `${asSound ? 'звкн' : 'музн'} music\\${file}`,
    `тек  ${kScreens[0]}`,
    asSound ? 'осзн' : 'осмн',
    `тек  ${kScreens[1]}`,
    'музн music\\next.mid',
    `тек  ${kScreens[2]}`,
    `тек  ${kScreens[3]}`,
  ]));
  fs.writeFileSync(path.join(folder, 'music', file), bytes);
  fs.writeFileSync(path.join(folder, 'music', 'next.mid'), songOfTracks(1, 200));
  execFileSync(vkrExport, ['--web', folder, site, '--engine', engine, '--page', path.join(source, 'web')],
    { stdio: ['ignore', 'ignore', 'pipe'] });
}

// Before the page's scripts: every node the page connects to the speakers
// is also connected to one analyser of its context.
function tapTheSpeakers() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function connectAndTap(target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      if (!window.vkrTap) {
        window.vkrTap = target.context.createAnalyser();
        window.vkrTap.fftSize = 32768;
      }
      connect.call(this, window.vkrTap);
    }
    return connect.call(this, target, ...rest);
  };
}

// The loudest sample of the last 0.7 s sent to the speakers, and the audio
// context's clock, which stops when its audio thread does.
function heard(page) {
  return page.evaluate(() => {
    if (!window.vkrTap) return { level: 0, clock: 0 };
    const samples = new Float32Array(window.vkrTap.fftSize);
    window.vkrTap.getFloatTimeDomainData(samples);
    return { level: samples.reduce((most, x) => Math.max(most, Math.abs(x)), 0), clock: window.vkrTap.context.currentTime };
  });
}

module.exports = { exportMusicScenario, kScreens, tapTheSpeakers, heard };
