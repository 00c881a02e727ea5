// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shake timer's tick and the colour styles, as the windows use them.

#include <cstdint>
#include <span>
#include <string_view>

#include "interpreter/screen.h"

namespace vkr {

struct Game;

// One tick of the shake (the timer `quake`): four numbers from the shared
// generator move the background picture about its home position; the last
// tick puts it back and stops the timer.
void shakeTick(Game& game, Screen& screen);

// One row of the style table: what the light ("0") and the dark ("1") style
// set, in the order they set it.
struct StyleRow {
    std::string_view control;
    ColorRole role;
    uint32_t light;
    uint32_t dark;
};
std::span<const StyleRow> styleTable();

}  // namespace vkr
