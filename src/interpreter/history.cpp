// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/history.h"

#include "interpreter/game.h"
#include "interpreter/screen.h"

namespace vkr {
namespace {

// Records the story's texts, questions and replies while tracking what the narration box holds.
// New entries pass through add(), which drops the oldest beyond the limit and ends the run of
// appended lines; the narration methods switch that run on again afterwards. The functions taking
// a Screen update the history first and the panel second.
bool isReply(HistoryKind kind) {
    return kind == HistoryKind::Answer || kind == HistoryKind::Name;
}

}  // namespace

void History::add(HistoryKind kind, std::string text) {
    entries_.push_back({kind, std::move(text)});
    ++added_;
    if (entries_.size() > kHistoryLimit) entries_.pop_front();
    continues_ = false;
}

// A text the box shows already is no new one.
void History::narrationSet(const std::string& text) {
    if (text == narration_) return;
    narrationLoaded(text);
    // Clearing the box adds no entry, but it has ended the run, so the next appended line starts a
    // new entry.
    if (text.empty()) return;
    add(HistoryKind::Narration, text);
    continues_ = true;
}

void History::narrationLoaded(const std::string& text) {
    if (text == narration_) return;
    narration_ = text;
    narrationHasLines_ = !text.empty();
    continues_ = false;
}

// Appended lines go on the text they follow, unless something else came in
// between: then they start an entry of their own, so that the order holds.
void History::narrationAppended(const std::string& line) {
    // The flag decides, not the text: after one empty line the text is still "", yet a following
    // "a" must give "\na".
    if (narrationHasLines_) narration_ += '\n';
    narration_ += line;
    narrationHasLines_ = true;
    if (continues_) {
        entries_.back().text += '\n' + line;
        return;
    }
    add(HistoryKind::Narration, line);
    continues_ = true;
}

void History::questionAsked(const std::string& question) {
    add(HistoryKind::Question, question);
}
void History::answerChosen(const std::string& answer) {
    add(HistoryKind::Answer, answer);
}
void History::nameEntered(const std::string& name) {
    add(HistoryKind::Name, name);
}

SavedHistory History::saved() const {
    return {{entries_.begin(), entries_.end()}, narration_, continues_};
}

void History::restore(const SavedHistory& saved) {
    entries_.assign(saved.entries.begin(), saved.entries.end());
    while (entries_.size() > kHistoryLimit)
        entries_.pop_front();
    added_ = entries_.size();
    narration_ = saved.narration;
    narrationHasLines_ = !narration_.empty();
    // narrationAppended() extends the last entry without checking it, so the saved flag counts
    // only when that entry exists and is narration.
    continues_ = saved.narrationContinues && !entries_.empty() &&
                 entries_.back().kind == HistoryKind::Narration;
}

History::Mark History::mark() const {
    Mark mark{added_, std::nullopt, narration_, narrationHasLines_, continues_};
    // A copy is needed because lines appended later change this entry in place.
    if (!entries_.empty()) mark.last = entries_.back();
    return mark;
}

void History::rewind(const Mark& mark) {
    // With 10 added at the mark and 13 now, three entries go. Counting additions rather than the
    // list's size keeps this right after old entries were dropped at the front.
    for (uint64_t extra = added_ > mark.added ? added_ - mark.added : 0;
         extra > 0 && !entries_.empty(); --extra) {
        entries_.pop_back();
    }
    // So much was added since that nothing older is left; the marked entry alone comes back.
    if (mark.last && entries_.empty()) {
        entries_.push_back(*mark.last);
    } else if (mark.last) {
        // Overwriting takes away lines appended since the mark.
        entries_.back() = *mark.last;
    }
    added_ = mark.added;
    narration_ = mark.narration;
    narrationHasLines_ = mark.narrationHasLines;
    continues_ = mark.continues;
}

void showNarration(Game& game, Screen& screen, const std::string& text) {
    game.history.narrationSet(text);
    screen.panels().setNarration(text);
}

void showLoadedNarration(Game& game, Screen& screen, const std::string& text) {
    game.history.narrationLoaded(text);
    screen.panels().setNarration(text);
}

void appendToNarration(Game& game, Screen& screen, const std::string& line) {
    game.history.narrationAppended(line);
    screen.panels().appendNarration(line);
}

std::string historyListing(const History& history) {
    std::string out;
    HistoryKind previous = HistoryKind::Narration;
    for (const HistoryEntry& entry : history.entries()) {
        // A question, its answer and then a name come out as "Q\n> A\n\n> N\n".
        const bool underQuestion =
            entry.kind == HistoryKind::Answer && previous == HistoryKind::Question;
        if (!out.empty() && !underQuestion) out += '\n';
        if (isReply(entry.kind)) out += "> ";
        out += entry.text;
        out += '\n';
        previous = entry.kind;
    }
    return out;
}

}  // namespace vkr
