// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A media player that prints what is done to it, in front of an optional
// real player (the program's own, on a silent audio driver), so that a file
// that cannot be played gives the same error as in the windows.

#include <memory>
#include <string>

#include "interpreter/media_player.h"

namespace vkr {

class TranscriptScreen;

class TranscriptPlayer : public MediaPlayer {
  public:
    TranscriptPlayer(TranscriptScreen& screen, std::string kind)
        : screen_(screen), kind_(std::move(kind)) {}
    void setBackend(std::unique_ptr<MediaPlayer> backend) { backend_ = std::move(backend); }

    void setFileName(const std::filesystem::path& file) override;
    void setDeviceType(DeviceType type) override;
    void open() override;
    void play(bool repeat) override;
    void stop() override;
    void rewind() override;
    bool isOpen() const override { return open_; }

  private:
    void print(const std::string& what);

    TranscriptScreen& screen_;
    std::string kind_;
    std::unique_ptr<MediaPlayer> backend_;
    bool open_ = false;
};

}  // namespace vkr
