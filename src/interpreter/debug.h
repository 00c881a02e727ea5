// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the debug panel shows of the interpreter: the step line, the script
// line and the state line (UTF-8).

#include <array>
#include <string>

namespace vkr {

struct Game;

std::array<std::string, 3> debugLines(const Game& game);

}  // namespace vkr
