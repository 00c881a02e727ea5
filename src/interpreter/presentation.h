// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shake timer's tick and the colour styles, as the windows use them.

#include <cstddef>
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
inline constexpr std::size_t kStyleRows = 26;
std::span<const StyleRow> styleTable();
// The row of a control's colour: the narration box's own colours are rows
// of the table too.
std::size_t styleRowOf(std::string_view control, ColorRole role);

}  // namespace vkr
