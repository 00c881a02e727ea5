// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/appearance.h"

#include <array>

namespace vkr {
namespace {

// Turns the colours and font names of a scenario into what a front end can draw. A colour takes
// one of two paths in rgbOfColor: its top bit selects a lookup in the system colour table,
// otherwise its bytes are put in the opposite order. Font names are looked up by whole name in a
// second fixed table. Both lookups fall back to a usable value instead of an error.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// The desktop's system colours, in their index order (a standard light scheme).
constexpr std::array<uint32_t, 31> kSystemColors = {
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219),
    rgb(240, 240, 240), rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(180, 180, 180), rgb(244, 247, 252),
    rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255), rgb(240, 240, 240),
    rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),
    rgb(255, 255, 225), rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234),
    rgb(215, 228, 242), rgb(0, 120, 215),   rgb(240, 240, 240),
};

struct FaceMapping {
    std::string_view windowsFace;
    std::string_view standIn;
};
constexpr FaceMapping kFaces[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},  {"MS Shell Dlg 2", "Liberation Sans"},
    {"Arial", "Liberation Sans"},         {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},        {"MS Serif", "Liberation Serif"},
    {"Georgia", "Liberation Serif"},      {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},       {"Lucida Console", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
};

// Touches A to Z alone, so the result does not depend on the process locale.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

uint32_t rgbOfColor(uint32_t value) {
    // Bits 8 to 30 play no part once the top bit is set: 0xFF00000F gives index 15 and so
    // 0xF0F0F0.
    if (value & 0x80000000u) {
        const uint32_t index = value & 0xFF;
        return index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    // The lowest byte is red and moves to the top: 0x0000FF becomes 0xFF0000. Bits 24 to 30 are
    // dropped.
    return rgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::string_view standInFace(std::string_view windowsFace) {
    for (const FaceMapping& mapping : kFaces) {
        if (sameIgnoringAsciiCase(windowsFace, mapping.windowsFace)) return mapping.standIn;
    }
    return windowsFace;
}

}  // namespace vkr
