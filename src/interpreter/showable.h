// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether a file the script names can be shown or played, as the front end's
// media port answers it.

#include <filesystem>

#include "interpreter/screen.h"

namespace vkr {

// Throws MediaError with the port's message when the file cannot be shown
// or played as `use`.
void requireShowable(Screen& screen, const std::filesystem::path& file, MediaUse use,
                     DeviceType device = DeviceType::Automatic);

}  // namespace vkr
