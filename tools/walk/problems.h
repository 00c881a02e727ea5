// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How the authors' tools rate what the player meets: an error where the game
// stops or cannot go on as written, a warning where it goes on oddly.

#include <string_view>

namespace vkr {

enum class Severity { None, Warning, Error };

// A message box or error dialog the program shows: the script problems it
// reports itself; None for a script's own text.
Severity severityOfMessage(std::string_view text);

}  // namespace vkr
