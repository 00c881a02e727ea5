#pragma once
// The OK buttons of the choice and name panels, as the windows and vkr-walk
// call them.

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

}  // namespace vkr
