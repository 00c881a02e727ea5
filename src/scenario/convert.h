// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The two conversions by which every field text becomes a value.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vkr {

// Leading blanks, an optional sign, then decimal digits or a hexadecimal
// number after "$", "x", "X", "0x" or "0X"; nothing may follow.
std::optional<int32_t> parseInteger(std::string_view text);

// parseInteger, or ConversionError "'text' is not a valid integer value".
int32_t toInteger(std::string_view text);

// A colour name (any letter case) or an integer; colours are 0x00BBGGRR,
// system colours 0xFF000000 plus their index.
std::optional<uint32_t> parseColor(std::string_view text);
uint32_t toColor(std::string_view text);

// Colour names with their values, in the order of the colour list.
struct ColorName {
    std::string_view name;
    uint32_t value;
};
extern const ColorName kColorNames[52];

}  // namespace vkr
