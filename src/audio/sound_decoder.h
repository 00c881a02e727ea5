// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sounds decoded whole into the output's format (16-bit stereo at its rate),
// away from the main thread, never past a given number of frames: recordings
// by libsndfile, MIDI by FluidSynth.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "audio/midi_song.h"
#include "audio/midi_synth.h"

namespace vkr {

struct RecordingInfo {
    std::int64_t sampleRate = 0;
    std::int64_t channels = 0;
    std::int64_t frames = 0;
};

// What libsndfile finds in the file's header; none when it cannot decode the file.
std::optional<RecordingInfo> describeRecording(const std::filesystem::path& file);

// The recording converted to the output's format, at most `mostFrames` frames of it. Decoding
// stops early, with what it has, when `cancelled` turns true or the file proves damaged.
std::vector<std::int16_t> decodeRecording(const std::filesystem::path& file, int sampleRate,
                                          std::size_t mostFrames,
                                          const std::atomic<bool>& cancelled);

// The song played once on the synthesiser, its last notes dying away, at most `mostFrames`.
std::vector<std::int16_t> renderMidi(MidiSynth& synth, MidiSong song, std::size_t mostFrames,
                                     const std::atomic<bool>& cancelled);

}  // namespace vkr
