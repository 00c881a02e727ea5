// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Readers of the scenario's table files, on bytes already read from disk.
// Conversion errors pass to the caller and end the load where they happen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/messages.h"
#include "scenario/model.h"
#include "scenario/paths.h"

namespace vkr {

// No command reads a script line past this column.
inline constexpr std::size_t kLongestScriptLine = 1004;

// The most each file holds of what is read from it: the title file's 14
// lines and the tables' 100 records, with room to spare for what follows on
// their lines; the script's 1000 lines of the longest a line can use, even
// as UTF-8 of four bytes a character.
inline constexpr TextFileKind kTitleFile{text::kTitleFileKind, std::uintmax_t(64) << 10};
inline constexpr TextFileKind kScriptFile{text::kScriptFileKind, std::uintmax_t(4) << 20};
inline constexpr TextFileKind kInventoryFile{text::kInventoryFileKind, std::uintmax_t(1) << 20};
inline constexpr TextFileKind kVariablesFile{text::kVariablesFileKind, std::uintmax_t(1) << 20};
static_assert(kScriptFile.largest >= kScriptLines * (kLongestScriptLine * 4 + 2) + 3);

// Considers the first 1000 lines, drops empty lines and lines starting "///"
// or "ком", stores the kept ones from index 0 and returns how many; later
// entries keep what they held.
int readScript(std::string_view bytes, std::array<std::string, kScriptLines>& lines);

// The first line, counted from 1, that readScript would keep and that is
// longer than kLongestScriptLine; none when there is none.
std::optional<int> firstLineTooLong(std::string_view bytes);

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
