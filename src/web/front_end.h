// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the page adds to vkr-walk's act engine when a person plays: the title
// window and the slots' dates told to the page, and the page's own acts.

#include "walk.h"

namespace vkr::web {

class PageFrontEnd final : public WalkFrontEnd {
  public:
    void titleShown(const Game& game) override;
    void slotsShown(const Game& game) override;
    void errorReported(const std::string& text) override;
    // "exit" (the page is left: the game is autosaved and ends), "autosave"
    // (the page is hidden), "story" (the story so far for the window
    // «История»), "option NAME VALUE" (an option set and written to
    // config.ini: playMusic, playSound, safeSound; autosave, speech).
    bool perform(const std::string& act, Game& game, Screen& screen) override;
};

}  // namespace vkr::web
