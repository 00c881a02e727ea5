// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The interpreter step: one script line per call.

#include <cstdint>
#include <string>

namespace vkr {

struct Game;
class Screen;

// One step (a tick of the timer `obrab`): runs the line at tpos, then lets
// the next line follow at once or waits for the player.
void step(Game& game, Screen& screen);

// The Next button (SpeedButton1), also pressed by the slide show.
void nextAction(Game& game, Screen& screen);

// Line `index` of the script. Positions before the first line read as empty
// lines, which pass on at once, so a negative tpos (from "ивт" 000 or a
// negative number) walks up to line 0 and reads nothing outside the script.
const std::string& scriptLine(const Game& game, int32_t index);

// A position moved by a few lines. It saturates instead of overflowing, so a
// position far past the script (a slot file can hold any number) stays past
// it and meets the limit message rather than wrapping round to far before it.
inline int32_t advance(int32_t position, int32_t lines) {
    const int64_t moved = static_cast<int64_t>(position) + lines;
    if (moved > INT32_MAX) return INT32_MAX;
    if (moved < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(moved);
}

}  // namespace vkr
