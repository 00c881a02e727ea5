// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop's answer to whether a file can be shown or played: the
// program's own picture decoders and audio players, run without a window.
// vkr-walk, vkr-check and vkr-export ask it; the windows ask the same
// decoders through their modules.

#include <filesystem>
#include <optional>
#include <string>

#include "interpreter/media_player.h"

namespace vkr {

class AudioOutput;

// The program's sound output on SDL's silent driver, opened on first use:
// the tools play nothing aloud.
AudioOutput& silentAudioOutput();

// The message the player would see, or none when the file shows or plays.
// Pictures are named as the script names them, relative to scenarioFolder.
// Opens the silent output the first time music or a sound is asked about.
std::optional<std::string> desktopProblemWith(const std::filesystem::path& file, MediaUse use,
                                              DeviceType device,
                                              const std::filesystem::path& scenarioFolder);

}  // namespace vkr
