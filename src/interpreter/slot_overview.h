// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the save/load window and vkr-walk tell of each slot: its name as
// the load panel shows it, and when it was saved; and the question before a
// save into a slot that holds a game.

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace vkr {

struct Game;
class Screen;

struct SlotOverview {
    std::string name;  // UTF-8: the stored name, else "Слот N"
    // The slot file's modification time; none when the slot holds no game.
    std::optional<std::chrono::system_clock::time_point> savedAt;
};

std::array<SlotOverview, 3> slotOverview(const Game& game);

// A save into a slot that holds a game asks "Перезаписать сохранение
// «NAME»?" first; true to go on (no question for an empty slot).
bool overwriteAgreed(const Game& game, Screen& screen, int slot);

}  // namespace vkr
