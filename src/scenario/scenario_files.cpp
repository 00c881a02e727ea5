// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/scenario_files.h"

#include "scenario/convert.h"
#include "scenario/cp1251_literal.h"
#include "scenario/lines.h"

namespace vkr {
namespace {

// Turns the bytes of a scenario's script, inventory and variable tables into the model's fixed
// arrays. Each reader walks the text through its own LineReader for a bounded number of reads.
// readScript and firstLineTooLong share isDroppedAtLoad, so they agree on which lines count. The
// bytes must be Windows-1251 by now: the word below is matched as three bytes.
constexpr auto kCommentWord = cp1251("ком");

bool isDroppedAtLoad(std::string_view line) {
    if (line.empty()) return true;
    // Only the first three bytes decide, so "команда" is dropped as well.
    const std::string_view start = line.substr(0, 3);
    return start == "///" || start == kCommentWord.view();
}

}  // namespace

int readScript(std::string_view bytes, std::array<std::string, kScriptLines>& lines) {
    LineReader reader(bytes);
    int kept = 0;
    for (int read = 0; read < kScriptLines; ++read) {
        const std::string_view line = reader.line();
        if (isDroppedAtLoad(line)) continue;
        lines[static_cast<std::size_t>(kept++)].assign(line);
    }
    return kept;
}

std::optional<int> firstLineTooLong(std::string_view bytes) {
    LineReader reader(bytes);
    for (int read = 1; read <= kScriptLines; ++read) {
        const std::string_view line = reader.line();
        // Dropped lines still advance the count, so the result is a line number in the file, not
        // an index into the stored script.
        if (!isDroppedAtLoad(line) && line.size() > kLongestScriptLine) return read;
    }
    return std::nullopt;
}

void readInventory(std::string_view bytes, std::array<Item, kItems>& items) {
    LineReader reader(bytes);
    for (int read = 0; read < kItems; ++read) {
        const std::string_view head = reader.field(255);
        if (head.empty()) continue;
        const int32_t index = toInteger(columns(head, 2, 3));
        // With an index outside the table the pointer stays null, but the record's lines are still
        // consumed, which keeps the next head aligned.
        Item* item = isTableIndex(index) ? &items[static_cast<std::size_t>(index)] : nullptr;
        if (item) item->name = columns(head, 13, 255);
        const int32_t count = toInteger(columns(head, 6, 11));
        if (item) item->count = count;
        const std::string_view description = reader.field(200);
        if (item) item->description = description;
        const std::string_view picture = reader.field(200);
        if (item) item->picture = picture;
        reader.line();
    }
}

void readVariables(std::string_view bytes, std::array<int32_t, kVariables>& variables) {
    LineReader reader(bytes);
    for (int read = 0; read < kVariables; ++read) {
        const std::string_view line = reader.field(255);
        if (line.empty()) continue;
        const int32_t index = toInteger(columns(line, 1, 2));
        // Converted before the index is checked, so a malformed value ends the load even in a
        // skipped record.
        const int32_t value = toInteger(columns(line, 4, 9));
        if (isTableIndex(index)) variables[static_cast<std::size_t>(index)] = value;
    }
}

}  // namespace vkr
