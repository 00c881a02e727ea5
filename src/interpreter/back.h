// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Back to the last question: the moments at which the last questions and
// name panels were shown, kept in memory, and the way back to one of them,
// which brings the game back as a load does (the same restore), with the
// narration, the drawing layer, the music and the history as they were.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "interpreter/screen.h"

namespace vkr {

struct Game;
struct QuestionMoment;  // what is kept of one moment (back.cpp)

// The panel that waited for the player at a moment.
struct WaitingPanel {
    bool asksName = false;
    ChoicePanel choice;         // unless it asks the name
    std::string suggestedName;  // when it asks the name (UTF-8)
};

struct QuestionMoments {
    static constexpr std::size_t kKept = 20;
    std::deque<std::shared_ptr<const QuestionMoment>> kept;  // the latest last
    // The game stands at the latest moment, not answered yet.
    bool atLatest = false;
    // A panel shown by the step that is running, kept once the step has ended.
    std::optional<WaitingPanel> shown;
    // Off for random play, which never goes back: a moment holds a copy of
    // the game, and keeping one at every question was most of its time.
    bool keeping = true;
};

// The choice block and the name line note the panel they show.
void noteChoiceShown(Game& game, const ChoicePanel& panel);
void noteNameEntryShown(Game& game, const std::string& suggested);
// At the end of the outermost step: the moment of a panel shown in it kept.
void keepShownQuestion(Game& game, Screen& screen);
// Answer n (1 to 4) as the choice panel waiting now shows it; nothing when
// no moment of a choice is the one the game stands at.
std::optional<std::string> shownAnswer(const Game& game, int n);
// The choice or name panel answered: the game has left that moment.
void questionAnswered(Game& game, Screen& screen);
// A loaded game has a past of its own: the moments before it are forgotten.
void forgetQuestionMoments(Game& game, Screen& screen);

// Whether there is a moment to go back to (the latest, or the one before
// it while the game stands at the latest).
bool canGoBack(const Game& game);
// "Назад к вопросу" (Ctrl+Z): the game back at that moment, waiting for
// the panel's answer; nothing when there is nowhere to go back to.
void goBackToQuestion(Game& game, Screen& screen);

}  // namespace vkr
