// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The story so far beside a saved game: "sv1.txt" to "sv3.txt" beside the
// slot files and "auto.txt" beside the autosave, in the scenario's "saves"
// folder. A text for a person to read, UTF-8, lines ended by CR LF: each
// entry a line naming its kind, its text below it with every line indented
// by two blanks, and a blank line after it:
//   Рассказ:          a text the narration box showed
//   Вопрос:           a question asked
//   Ответ:            the answer chosen
//   Имя:              a name entered
// and last the narration box's text as the game was saved:
//   На экране:        further lines appended to the box start a new entry
//   На экране (продолжение последней записи):   they go on the last entry
// Files of earlier versions, one entry a line as "narration: TEXT" with the
// lines of a text joined by "\n", are read too.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {

// A story file holds no more than this: the writer keeps within it by
// leaving out the oldest entries, and of a narration box grown past half of
// it, the text's start.
inline constexpr TextFileKind kStoryFile{text::kStoryFileKind, std::uintmax_t(16) << 20};

// The history keeps its last entries only.
inline constexpr std::size_t kHistoryLimit = 5000;

enum class HistoryKind { Narration, Question, Answer, Name };

struct HistoryEntry {
    HistoryKind kind = HistoryKind::Narration;
    std::string text;  // UTF-8; the lines of a narration joined by '\n'
    bool operator==(const HistoryEntry&) const = default;
};

struct SavedHistory {
    std::vector<HistoryEntry> entries;
    std::string narration;            // the narration box's text
    bool narrationContinues = false;  // lines appended to the box extend the last entry
    bool operator==(const SavedHistory&) const = default;
};

// "sv1.txt" for slot 1, and so on.
std::string slotHistoryFileName(int slot);

std::string writeHistoryFile(const SavedHistory& history);

// An entry of no known kind is passed over, so a damaged file loses only
// it; a byte that is no UTF-8 reads as U+FFFD; of more than kHistoryLimit
// entries the last ones are kept.
SavedHistory readHistoryFile(std::string_view bytes);

// The history beside a saved game: empty when there is none, or it cannot
// be read; one larger than kStoryFile throws FileError.
SavedHistory readHistoryBeside(const std::filesystem::path& historyFile);

}  // namespace vkr
