// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A scenario's MIDI file as the desktop plays it, for the page's synthesiser:
// the page plays MIDI through FluidSynth's own MIDI-file player, which takes a
// song of 128 tracks or more for a failed load it retries without end, and
// which sends every event due at once, however many. So the page never gets
// the scenario's file: it gets the events the desktop's reader finds in it,
// written again in the one simple form that player plays safely.

#include <filesystem>
#include <optional>
#include <string>

#include "audio/midi_song.h"

namespace vkr {

// The most events the page's file holds in one millisecond: a burst of more
// (past any real song's, some hundred at its start) goes on in the
// milliseconds after. The synthesiser in WebAssembly keeps up with some 100
// notes struck a millisecond on a desktop's core, and with 256 not at all.
inline constexpr int kMostWebMidiEventsPerMillisecond = 32;

// A standard MIDI file of format 0: one track, 500 ticks a quarter note at
// 120 beats a minute, so that a tick is a millisecond; the song's events in
// its order at its times, each rounded to the millisecond and a burst
// spread as above; its end of track at the song's end, a millisecond at least.
std::string webMidiFile(const MidiSong& song);

// The file's song as the page plays it; none for a file that is no MIDI the
// desktop plays as music (the page plays none the desktop refuses). Reads
// the whole file: asked only of files that look like MIDI.
std::optional<std::string> webMidiFileOf(const std::filesystem::path& file);

}  // namespace vkr
