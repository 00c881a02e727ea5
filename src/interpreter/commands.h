// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command table of the script language: every code once, in the order in
// which the step tests it, with its handler, its meaning, what it is to the
// tools that read scripts without playing them, and its columns. The step,
// the checker, the language server and vkr-walk --help all read it.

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

// What a command is to the tools: where it can lead the story, which file
// it names, whether it asks the player. Each code has one.
enum class CommandKind : uint8_t {
    Plain,        // does its work; the story goes on with the next line
    Comment,      // a comment line or an empty one
    Label,        // a label line, the target of a go-to-label line
    GoToLabel,    // jumps to a label
    GoToLine,     // jumps to a line by its number
    SceneSwitch,  // switches to another script file
    Background,   // names a picture: the background
    Foreground,   // names a picture: the foreground
    Music,        // names a music file
    Sound,        // names a sound file
    Question,     // asks a question with answers
    NameEntry,    // asks for the player's name
    Condition,    // lets one of the next two lines run
    End,          // ends the program
};

// A field of a command's line: columns first..last (last 0: to the line's
// end), and what an author writes there, in Russian.
struct CommandField {
    int first;
    int last;
    std::string_view what;
};

struct Command {
    std::string_view name;  // UTF-8, as an author writes it
    uint32_t code;
    CommandHandler handler;  // null: nothing to do in the command blocks
    unsigned flags;
    CommandKind kind;
    std::string_view meaning;  // English, for vkr-walk --help
    std::string_view help;     // Russian, for authors' editors
    std::span<const CommandField> fields;
};

std::span<const Command> commandTable();

// The command of a line: columns 1-3 with A-Z folded; null when none matches.
const Command* findCommand(std::string_view line);

// The kind of a line's command; Plain for a line that is no command.
CommandKind kindOf(std::string_view line);

// The first command of a kind.
const Command& commandOfKind(CommandKind kind);

// A command's code as script lines hold it (Windows-1251).
std::string codeBytes(const Command& command);

// The continuation mark of a line: column 4 is "н" or "д" (A-Z folded).
bool hasContinuationMark(std::string_view line);

}  // namespace vkr
