// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the music and sound players have in common.

#include <SDL_mixer.h>

#include <filesystem>
#include <memory>

#include "interpreter/media_player.h"

namespace vkr {

// File name and device type are only recorded until open().
//
// stop() and rewind() on a player that was never opened do nothing, although the
// media player they stand for raised an error there: on purpose, or a player who
// switched music off would get a stuck game at the script's first music stop.
class Player : public MediaPlayer {
  public:
    void setFileName(const std::filesystem::path& file) override { file_ = file; }
    void setDeviceType(DeviceType type) override { type_ = type; }

  protected:
    const std::filesystem::path& file() const { return file_; }
    DeviceType deviceType() const { return type_; }

  private:
    std::filesystem::path file_;
    DeviceType type_ = DeviceType::Automatic;
};

inline int loopsFor(bool repeat) {
    return repeat ? -1 : 0;
}

struct MixerMusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using MixerMusic = std::unique_ptr<Mix_Music, MixerMusicDeleter>;

// A recording SDL_mixer streams from its file while it plays. Throws MediaError with SDL_mixer's
// reason when it cannot.
MixerMusic loadMixerMusic(const std::filesystem::path& file);

}  // namespace vkr
