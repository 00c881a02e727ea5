// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the music and sound players find of a file before any decoder or
// synthesiser sees it.

#include <filesystem>
#include <optional>
#include <string>

#include "audio/midi_song.h"
#include "interpreter/media_player.h"

namespace vkr {

struct CheckedMedium {
    std::filesystem::path file;
    std::optional<MidiSong> song;  // when the file is MIDI: what plays
};

// The file, found playable for `use` with `device`: not larger than kLargestMediaFile
// (refused before anything is read), not empty; MIDI (always, with the MIDI sequencer)
// within the MIDI limits and, as music, three hours long at most; a recording of a sample
// rate and channels within the limits; as a sound, one libsndfile decodes, ten minutes long at
// most. Throws MediaError naming the file otherwise.
CheckedMedium checkMedium(const std::filesystem::path& file, MediaUse use, DeviceType device);

// Throws MediaError: the file cannot be played, for this reason.
[[noreturn]] void failToPlay(const std::filesystem::path& file, const std::string& reason);

}  // namespace vkr
