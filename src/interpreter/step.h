#pragma once
// The interpreter step: one script line per call.

#include <cstdint>
#include <string>

namespace vkr {

struct Game;
class Screen;

// One step (the game window's `obrabTimer`): runs the line at tpos, then lets
// the next line follow at once or waits for the player.
void obrabTimer(Game& game, Screen& screen);

// The Next button (`SpeedButton1Click`), also pressed by the slide show.
void nextAction(Game& game, Screen& screen);

// Line `index` of the script. Positions before the first line read as empty
// lines, which pass on at once, so a negative tpos (from "ивт" 000 or a
// negative number) walks up to line 0 and reads nothing outside the script.
const std::string& scriptLine(const Game& game, int32_t index);

// 32-bit arithmetic on interpreter positions that wraps instead of overflowing.
inline int32_t addWrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace vkr
