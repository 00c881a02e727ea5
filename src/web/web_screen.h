// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The web player's Screen: every port of vkr-walk's transcript screen, which
// keeps what the player sees and writes the transcript, and each effect also
// told to the page, which shows it.

#include <memory>

#include "interpreter/screen.h"

namespace vkr {
class TranscriptScreen;
}

namespace vkr::web {

class WebScreen {
  public:
    explicit WebScreen(TranscriptScreen& transcript);
    ~WebScreen();

    Screen& screen() { return screen_; }

  private:
    class Ports;
    std::unique_ptr<Ports> ports_;
    OneObjectScreen screen_;
};

}  // namespace vkr::web
