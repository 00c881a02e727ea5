// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The audio back end as the player sees it: a module of its own, loaded the
// first time a script plays music or a sound, so that none of the media
// libraries is loaded at start-up. Plain C++, no SDL.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "interpreter/media_player.h"

namespace vkr {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // SDL_mixer has a single music stream: make one music player at a time.
    virtual std::unique_ptr<MediaPlayer> makeMusicPlayer() = 0;
    virtual std::unique_ptr<MediaPlayer> makeSoundPlayer() = 0;
    // Why a player of `use` (music or sound) set to `device` would fail to
    // open the file, in the words of its error; none when it would open it.
    virtual std::optional<std::string> problemPlaying(const std::filesystem::path& file,
                                                      MediaUse use, DeviceType device) = 0;
    // Stops every play at once, for a program that ends now: nothing is
    // heard afterwards, and nothing waits for the device to drain.
    virtual void silence() = 0;
};

// The module's one exported function: the process's back end, its output
// opened on the first call (MediaError when not even a silent one opens).
// It is never closed: the device goes with the process, which so never
// waits for the device's buffer at exit.
using AudioBackendEntry = AudioBackend* (*)();
inline constexpr const char* kAudioBackendEntry = "vkr_audio_backend";

}  // namespace vkr
