#pragma once
// The command table of the script language: every code once, in the order in
// which the step tests it, with its handler and its meaning. The step, the
// checker and vkr-walk --help all read it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "scenario/cp1251_literal.h"

namespace vkr {

struct Game;
class Screen;

// What a command block gets: the state, the seam and its script line.
struct StepContext {
    Game& game;
    Screen& screen;
    const std::string& line;
    bool endStep = false;  // the block ran a nested step that replaces this one's tail
};

using CommandHandler = void (*)(StepContext&);

enum CommandFlag : unsigned {
    kPassThrough = 1,     // passed over at once, before the command blocks
    kNoContinuation = 2,  // its continuation mark is never acted on
    kWaitsForPanel = 4,   // leaves the Next button disabled
};

// Up to three bytes of a command and their count, packed for comparison.
constexpr uint32_t packCode(std::string_view code) {
    uint32_t packed = static_cast<uint32_t>(code.size()) << 24;
    for (std::size_t i = 0; i < code.size() && i < 3; ++i) {
        packed |= static_cast<uint32_t>(static_cast<unsigned char>(code[i])) << (8 * i);
    }
    return packed;
}

template <std::size_t N>
consteval uint32_t codeOf(const char (&utf8)[N]) {
    return packCode(cp1251(utf8).view());
}

struct Command {
    std::string_view name;  // UTF-8, as an author writes it
    uint32_t code;
    CommandHandler handler;  // null: nothing to do in the command blocks
    unsigned flags;
    std::string_view meaning;
};

std::span<const Command> commandTable();

// The command of a line: columns 1-3 with A-Z folded; null when none matches.
const Command* findCommand(std::string_view line);

// The continuation mark of a line: column 4 is "н" or "д" (A-Z folded).
bool hasContinuationMark(std::string_view line);

}  // namespace vkr
