#pragma once
// What the music and sound players do with a file before the mixer sees it.

#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/media_player.h"

namespace vkr {

// The file's bytes, once they have been found playable: not larger than
// kLargestMediaFile (refused before anything is read), not empty, and, when
// they are MIDI or the MIDI sequencer is asked for, a song FluidSynth can
// play. Throws MediaError naming the file otherwise.
std::vector<char> readPlayableMedium(const std::filesystem::path& file, DeviceType type);

// Throws MediaError: the file cannot be played, for this reason.
[[noreturn]] void failToPlay(const std::filesystem::path& file, const std::string& reason);

}  // namespace vkr
