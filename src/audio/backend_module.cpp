// SPDX-License-Identifier: GPL-2.0-or-later
// The audio back end as a module: SDL_mixer, FluidSynth and their libraries
// come into the process only when this is loaded.

#include "audio/audio.h"
#include "audio/audio_backend.h"

namespace vkr {
namespace {

class MixerBackend final : public AudioBackend {
  public:
    std::unique_ptr<MediaPlayer> makeMusicPlayer() override {
        return vkr::makeMusicPlayer(output_);
    }
    std::unique_ptr<MediaPlayer> makeSoundPlayer() override {
        return vkr::makeSoundPlayer(output_);
    }
    std::optional<std::string> problemPlaying(const std::filesystem::path& file, MediaUse use,
                                              DeviceType device) override {
        return vkr::problemPlaying(file, use, device);
    }
    void silence() override { output_.silence(); }

  private:
    AudioOutput output_;
};

}  // namespace
}  // namespace vkr

extern "C" __attribute__((visibility("default"))) vkr::AudioBackend* vkr_audio_backend() {
    // Never deleted: closing the device waits for its buffer to drain.
    static vkr::AudioBackend* const backend = new vkr::MixerBackend;
    return backend;
}
