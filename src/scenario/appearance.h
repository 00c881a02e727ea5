// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How the colours and fonts a scenario names look on any front end.

#include <cstdint>
#include <string_view>

namespace vkr {

// A colour value (0x00BBGGRR, or 0xFF000000 plus a system colour's index) as
// 0xRRGGBB: the desktop's system colours in a standard light scheme, an
// unknown one black.
uint32_t rgbOfColor(uint32_t value);

// The face of the same widths that stands in for a face of Windows (compared
// without regard to ASCII case), or the face itself when none does.
std::string_view standInFace(std::string_view windowsFace);

}  // namespace vkr
