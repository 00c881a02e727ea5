// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the audio targets share: the file each input is played from.

#include <filesystem>
#include <string_view>

#include "interpreter/media_player.h"

namespace vkr::fuzz {

// Writes the input to this process's medium file (removed when the run ends) and gives its path.
const std::filesystem::path& writeMedium(std::string_view bytes);

inline constexpr DeviceType kDeviceTypes[] = {DeviceType::Automatic, DeviceType::MidiSequencer};

}  // namespace vkr::fuzz
