// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The launcher's save and load timers, run with the checks that no bad slot
// file half-changes a game and no save is ever lost.

namespace vkr {
struct Game;
class Screen;
}  // namespace vkr

namespace vkr::fuzz {

// loadGame over slot szslot: afterwards the game is either the one the
// file holds or, when the load failed, exactly the game before it.
void loadSlotChecked(Game& game, Screen& screen);

// saveGame into slot szslot: afterwards the slot file reads back as the
// game and info.gmt holds the slot names, or, when the save failed, both
// are the files they were; no temporary file stays.
void saveSlotChecked(Game& game, Screen& screen);

}  // namespace vkr::fuzz
