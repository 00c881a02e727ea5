// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The manifest of a scenario's media as the desktop's decoders see it.

#include <filesystem>
#include <vector>

#include "interpreter/media_manifest.h"

namespace vkr {

// Asks the desktop's decoders about every file of the scenario folders (their
// saves apart) as a picture, as music and as a sound on either device, and
// notes every answer that is a problem, named below the folder that holds
// the scenario folders.
MediaManifest manifestOf(const std::vector<std::filesystem::path>& scenarioFolders);

}  // namespace vkr
