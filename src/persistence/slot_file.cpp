// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/slot_file.h"

#include <cstddef>

#include "persistence/field_lines.h"
#include "scenario/errors.h"
#include "scenario/lines.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

// Room for every line end and number, so that the text is built in one allocation.
std::size_t sizeEstimate(const SavedGame& game) {
    constexpr std::size_t kLines = 8 + kScriptLines + kVariables + 4 * kItems;
    constexpr std::size_t kNumberWidth = 11;
    std::size_t size = kLines * kLineEnd.size() + (1 + kVariables + kItems) * kNumberWidth;
    size += game.reservedText.str().size() + game.backgroundPath.str().size() +
            game.picturePath.str().size() + game.musicPath.str().size() +
            game.playerName.str().size() + game.questionLine.size();
    for (const auto& line : game.scriptLines)
        size += line.size();
    for (const auto& item : game.items) {
        size += item.name.str().size() + item.description.str().size() + item.picture.str().size();
    }
    return size;
}

template <std::size_t N>
void readText(LineReader& in, Bounded<N>& text) {
    text = in.field(N);
}

// The lowest position an autosave stores, two lines before the first.
constexpr int32_t kLowestStoredPosition = -2;

// The saved line after the stored one. Kept because scenarios rely on it: a
// loaded game resumes two lines after the stored one once Next is pressed,
// and authors write their save points for that; an autosave at a scene's
// first line stores a position one or two lines before it. A position
// further outside the script would leave the game running through empty
// lines for ever, so the file is refused as damaged.
int32_t resumePosition(int32_t stored) {
    if (stored < kLowestStoredPosition || stored > kScriptLines - 1) {
        throw FileError(std::string(text::kBadSlotPositionStart) + std::to_string(stored) +
                        std::string(text::kBadSlotPositionEnd));
    }
    return stored + 1;
}

}  // namespace

std::string slotFileName(int slot) {
    return "sv" + std::to_string(slot) + ".gms";
}

std::string writeSlotFile(const SavedGame& game) {
    std::string out;
    out.reserve(sizeEstimate(game));
    appendIntegerLine(out, game.tpos);
    appendTextLine(out, game.reservedText);
    appendTextLine(out, game.backgroundPath);
    appendTextLine(out, game.picturePath);
    appendTextLine(out, game.musicPath);
    appendTextLine(out, game.playerName);
    appendTextLine(out, game.questionLine);
    // The question box's text ends with a line break, which leaves line 8 empty.
    appendTextLine(out, "");
    for (const auto& line : game.scriptLines)
        appendTextLine(out, line);
    for (const int32_t value : game.variables)
        appendIntegerLine(out, value);
    for (const auto& item : game.items) {
        appendTextLine(out, item.name);
        appendIntegerLine(out, item.count);
        appendTextLine(out, item.description);
        appendTextLine(out, item.picture);
    }
    return out;
}

SavedGame readSlotFile(std::string_view bytes) {
    LineReader in(bytes);
    SavedGame game;
    game.tpos = resumePosition(in.numberToken(LineReader::Separators::Blanks));
    readText(in, game.reservedText);
    readText(in, game.backgroundPath);
    readText(in, game.picturePath);
    readText(in, game.musicPath);
    readText(in, game.playerName);
    game.questionLine = in.line();
    // The writer puts the question box's line break on line 8; taking it as
    // such keeps saved script line k at entry k. Reading it as entry 0 moved
    // the script down one line at every load and lost its line 999.
    in.line();
    for (auto& line : game.scriptLines)
        line = in.line();
    for (int32_t& value : game.variables)
        value = in.numberToken(LineReader::Separators::Blanks);
    for (auto& item : game.items) {
        readText(in, item.name);
        item.count = in.numberToken(LineReader::Separators::Blanks);
        readText(in, item.description);
        readText(in, item.picture);
    }
    return game;
}

}  // namespace vkr
