// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Readers of the scenario's table files, on bytes already read from disk.
// Conversion errors pass to the caller and end the load where they happen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/model.h"

namespace vkr {

// Considers the first 1000 lines, drops empty lines and lines starting "///"
// or "ком", stores the kept ones from index 0 and returns how many; later
// entries keep what they held.
int readScript(std::string_view bytes, std::array<std::string, kScriptLines>& lines);

// Records of four lines: head (index in columns 2-3, count in 6-11, name from
// 13), description, picture, one ignored line. 100 head reads at most.
void readInventory(std::string_view bytes, std::array<Item, kItems>& items);

// One variable per line: index in columns 1-2, value in columns 4-9.
void readVariables(std::string_view bytes, std::array<int32_t, kVariables>& variables);

// A table index outside 00-99 (only -1 to -9 fit two columns) names no
// record: such a record is read and skipped.
inline bool isTableIndex(int32_t index) {
    return index >= 0 && index < 100;
}

}  // namespace vkr
