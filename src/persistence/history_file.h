#pragma once
// The story so far beside a saved game: "sv1.txt" to "sv3.txt" beside the
// slot files and "auto.txt" beside the autosave, in the scenario's "saves"
// folder. UTF-8, one entry a line ended by CR LF, "kind: text", with the
// lines of a text joined by "\n" (and "\" written as "\\"):
//   narration: TEXT      a text the narration box showed
//   question: TEXT       a question asked
//   answer: TEXT         the answer chosen
//   name: TEXT           a name entered
// and last the narration box's text as the game was saved:
//   shown: TEXT          further lines appended to the box start a new entry
//   shown, continued: TEXT   they go on the last entry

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

// Lines of no known kind are passed over, so a damaged file loses only
// them; a byte that is no UTF-8 reads as U+FFFD; of more than kHistoryLimit
// entries the last ones are kept.
SavedHistory readHistoryFile(std::string_view bytes);

// The history beside a saved game: empty when there is none, or it cannot
// be read; one larger than kStoryFile throws FileError.
SavedHistory readHistoryBeside(const std::filesystem::path& historyFile);

}  // namespace vkr
