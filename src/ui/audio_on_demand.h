// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's music and sound players on the audio back end, which comes
// from its module the first time a player opens a file: start-up loads none
// of the media libraries. Getting ready may begin earlier, in the background,
// so that the first music of a scenario does not wait for it. Without the
// module the players stay silent and the game goes on.

#include <QString>
#include <future>
#include <memory>

#include "audio/audio_backend.h"

namespace vkr::ui {

class AudioOnDemand {
  public:
    // modulePath: the back end's module (libvkr-audio.so).
    explicit AudioOnDemand(QString modulePath);
    ~AudioOnDemand();
    AudioOnDemand(const AudioOnDemand&) = delete;
    AudioOnDemand& operator=(const AudioOnDemand&) = delete;

    MediaPlayer& music();
    MediaPlayer& sound();

    // Loads the module and opens the output in the background.
    void prepareInBackground();
    // Stops every play at once: the program ends.
    void silence();

    // The back end, loaded now if it is not yet; null without the module.
    AudioBackend* backend();

  private:
    class DeferredPlayer;

    QString modulePath_;
    std::future<AudioBackendEntry> loading_;
    bool loaded_ = false;
    AudioBackend* backend_ = nullptr;
    std::unique_ptr<DeferredPlayer> music_;
    std::unique_ptr<DeferredPlayer> sound_;
};

}  // namespace vkr::ui
