// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The title window's start, as a core operation that the windows and
// vkr-walk both call.

namespace vkr {

struct Game;
class Screen;

// The title window's "Запустить сценарий": the game window comes up and the
// script starts at tpos.
void startScenario(Game& game, Screen& screen);

}  // namespace vkr
