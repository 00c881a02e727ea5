// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/media_manifest.h"
#include "media_backends.h"
#include "transcript_screen.h"

namespace vkr {

// Installs a media check on the screen that answers from its own copy of the manifest and reads
// the scenario folder afresh at each question.
void useMediaManifest(TranscriptScreen& screen, const MediaManifest& manifest) {
    screen.setMediaCheck(
        [&screen, manifest](const std::filesystem::path& file, MediaUse use, DeviceType device) {
            return manifest.problemWith(file, screen.scenarioFolder().parent_path(), use, device);
        });
}

}  // namespace vkr
