// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_decoders.h"

#include <cstdlib>
#include <memory>

#include "audio/audio.h"
#include "pictures/picture_loader.h"

namespace vkr::check {
namespace {

// Wraps the program's picture loader and its music and sound players as functions of a path; both
// kinds of player share one AudioOutput, made on first use.
AudioOutput& silentOutput() {
    // Statics of a function are initialised in order, so the driver is chosen before AudioOutput
    // is constructed; the 1 overrides a value already set.
    static const bool silent = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    static AudioOutput output;
    (void)silent;
    return output;
}

// Opening is what fails for a file that does not play.
void open(std::unique_ptr<MediaPlayer> player, const std::filesystem::path& file) {
    player->setFileName(file);
    player->setDeviceType(DeviceType::Automatic);
    player->open();
}

}  // namespace

MediaDecoders programDecoders() {
    MediaDecoders decoders;
    decoders.picture = [](const std::filesystem::path& file) { loadPicture(file); };
    decoders.music = [](const std::filesystem::path& file) {
        open(makeMusicPlayer(silentOutput()), file);
    };
    decoders.sound = [](const std::filesystem::path& file) {
        open(makeSoundPlayer(silentOutput()), file);
    };
    return decoders;
}

}  // namespace vkr::check
