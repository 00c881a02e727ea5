// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The OK buttons of the choice and name panels, as the windows and vkr-walk
// call them.

#include <cstdint>
#include <string_view>

namespace vkr {

struct Game;
class Screen;

// The choice panel's OK (Button1): checkedAnswer is 1 to 4, or 0 when no
// answer is checked. Runs the answer's reaction line at once.
void choiceOk(Game& game, Screen& screen, int checkedAnswer);

// The name panel's OK (Button2) with the name field's text
// (Windows-1251); the line after the name line follows on the next tick.
void nameOk(Game& game, Screen& screen, std::string_view typedName);

// The line a go-to-label line whose columns 6-17 hold `name` jumps to: the
// first label line of the script with that name; 0 when there is none (a
// label on line 0 can never be jumped to).
int32_t findLabel(const Game& game, std::string_view name);

}  // namespace vkr
