// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading a command's arguments from its fixed columns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/convert.h"
#include "scenario/text.h"

namespace vkr {

struct StepContext;

// The integer in columns first..last, converted without trimming.
inline int32_t number(std::string_view line, std::size_t first, std::size_t last) {
    return toInteger(columns(line, first, last));
}

// An index field or a condition's operand: the integer reduced to 8 bits.
inline int32_t lowByte(std::string_view line, std::size_t first, std::size_t last) {
    return number(line, first, last) & 0xFF;
}

// An index outside 00-99 (a byte reaches 255) never reaches the tables: the
// player is told, as of any script problem the program finds itself, and
// the command leaves its target alone. True when the index is usable.
bool checkTableIndex(StepContext& context, int32_t index);

}  // namespace vkr
