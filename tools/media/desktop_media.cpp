// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop_media.h"

#include <cstdlib>

#include "audio/audio.h"
#include "pictures/picture_loader.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {

// Tries a file with the program's own picture loader or audio player and hands back the error
// text, if there is one.
AudioOutput& silentAudioOutput() {
    // Statics are initialised in order and once, so SDL's driver variable is set before the output
    // is constructed.
    static const bool silent = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    static AudioOutput output;
    (void)silent;
    return output;
}

std::optional<std::string> desktopProblemWith(const std::filesystem::path& file, MediaUse use,
                                              DeviceType device,
                                              const std::filesystem::path& scenarioFolder) {
    if (use != MediaUse::Picture) {
        silentAudioOutput();
        return problemPlaying(file, use, device);
    }
    try {
        loadPicture(file, nameInScenario(file, scenarioFolder));
    } catch (const MediaError& error) {
        return error.what();
    }
    return std::nullopt;
}

}  // namespace vkr
