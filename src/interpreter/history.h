// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The story so far: every text the narration box showed, each once and as it
// stood before it was replaced or cleared (the lines a script appended kept
// together), every question with the answer chosen and every name entered,
// in order; the last kHistoryLimit entries. Every change of the narration
// box goes through here, so that the record and the box agree. Texts are UTF-8.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "persistence/history_file.h"

namespace vkr {

struct Game;
class Screen;

class History {
  public:
    // The narration box's whole text replaced ("" clears it), or one more line at its end.
    void narrationSet(const std::string& text);
    // The box's text put there by a load, which brings back what the story
    // holds already: no entry of its own.
    void narrationLoaded(const std::string& text);
    void narrationAppended(const std::string& line);
    void questionAsked(const std::string& question);
    void answerChosen(const std::string& answer);
    void nameEntered(const std::string& name);

    const std::deque<HistoryEntry>& entries() const { return entries_; }
    // The narration box's text, its lines joined by '\n'.
    const std::string& narration() const { return narration_; }

    // As a saved game keeps it, and put back from there.
    SavedHistory saved() const;
    void restore(const SavedHistory& saved);

    // A moment to come back to: what was added after it is taken away again.
    struct Mark {
        uint64_t added = 0;
        std::optional<HistoryEntry> last;
        std::string narration;
        bool narrationHasLines = false;
        bool continues = false;
    };
    Mark mark() const;
    void rewind(const Mark& mark);

  private:
    void add(HistoryKind kind, std::string text);

    std::deque<HistoryEntry> entries_;
    std::string narration_;
    bool narrationHasLines_ = false;  // an empty line appended is a line
    bool continues_ = false;  // the last entry is the box's text, which appended lines extend
    uint64_t added_ = 0;      // entries added so far, those dropped at the front included
};

// The narration box set or extended, on the screen and in the history.
void showNarration(Game& game, Screen& screen, const std::string& text);
void showLoadedNarration(Game& game, Screen& screen, const std::string& text);
void appendToNarration(Game& game, Screen& screen, const std::string& line);

// The history as the window "История" shows it and its "Сохранить…" writes
// it: the entries a blank line apart, an answer or a name marked "> " and
// an answer right below its question; each line ended by '\n'.
std::string historyListing(const History& history);

}  // namespace vkr
