// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the page adds to vkr-walk's act engine when a person plays: the title
// window and the slots' dates told to the page, and the page's own acts.

#include <string>

#include "persistence/options.h"
#include "walk.h"

namespace vkr::web {

// An option of the options window (playMusic, playSound, safeSound,
// validateVersions, transparentButtons) or of config.ini's [player]
// section (autosave, speech) set and written; false for no such option.
bool setOption(Options& options, PlayerSettings& player, const std::string& name, bool on);
// The options and the player's settings as the page's options window shows
// them, a JSON object of 0 and 1.
std::string optionsJson(const Options& options, const PlayerSettings& player);

class PageFrontEnd final : public WalkFrontEnd {
  public:
    void titleShown(const Game& game) override;
    void slotsShown(const Game& game) override;
    void errorReported(const std::string& text) override;
    // "exit" (the page is left: the game is autosaved and ends), "autosave"
    // (the page is hidden), "story" (the story so far for the window
    // «История»), "options" (the options and settings in force, for the
    // options window), "debug" (the debug panel's lines), "listing" (its
    // listing), "option NAME VALUE" (an option set and written, as
    // setOption).
    bool perform(const std::string& act, Game& game, Screen& screen) override;
};

}  // namespace vkr::web
