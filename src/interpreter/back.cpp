// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/back.h"

#include <utility>

#include "interpreter/game.h"
#include "interpreter/save_slots.h"
#include "persistence/slot_file.h"

namespace vkr {

// A moment is filled once by keepShownQuestion and then held as const, so going back to it twice
// finds the same state. The members beside the saved game are put back separately by
// goBackToQuestion.
struct QuestionMoment {
    SavedGame game;  // what a load restores
    InterpreterState interp;
    std::string questionText;
    History::Mark history;
    std::shared_ptr<const DrawingLayer> drawing;
    WindowLook look;
    WaitingPanel panel;
};

namespace {

bool sameDrawing(const DrawingLayer& a, const DrawingLayer& b) {
    return a.content() == b.content() && a.pixels() == b.pixels();
}

// The drawing layer is large and seldom changes between questions: a moment
// shares the one before it when it is the same.
std::shared_ptr<const DrawingLayer> keptDrawing(const Game& game) {
    const auto& kept = game.moments.kept;
    // Only the latest moment is compared: drawings A, A, B, A need three copies, not two.
    if (!kept.empty() && sameDrawing(*kept.back()->drawing, game.drawing))
        return kept.back()->drawing;
    return std::make_shared<const DrawingLayer>(game.drawing);
}

// To be called after each change of the kept moments or of atLatest, since canGoBack depends on
// both and the menu entry would otherwise lag behind.
void tellWhetherBackIsPossible(const Game& game, Screen& screen) {
    screen.modes().setGoBackEnabled(canGoBack(game));
}

void showPanel(Screen& screen, const WaitingPanel& panel) {
    if (panel.asksName) {
        screen.panels().showNameEntry(panel.suggestedName);
    } else {
        screen.panels().showChoice(panel.choice);
    }
    screen.panels().setNextEnabled(false);
}

// What the load's restore leaves as it stands: the window's look (a cleared
// foreground picture with it), the drawing layer, music that was not playing.
void showTheRest(Game& game, Screen& screen, const QuestionMoment& moment) {
    showLook(game, screen, moment.look);
    if (!sameDrawing(game.drawing, *moment.drawing)) {
        game.drawing = *moment.drawing;
        screen.stage().showDrawing(game.drawing);
    }
    if (game.scenario.musicPath.empty() && screen.media().music().isOpen()) {
        screen.media().music().stop();
        screen.media().music().rewind();
    }
}

}  // namespace

// The panel is only noted here. The snapshot waits for keepShownQuestion, so that it holds the
// game as the finished step left it.
void noteChoiceShown(Game& game, const ChoicePanel& panel) {
    game.moments.shown = WaitingPanel{false, panel, {}};
}

void noteNameEntryShown(Game& game, const std::string& suggested) {
    game.moments.shown = WaitingPanel{true, {}, suggested};
}

void keepShownQuestion(Game& game, Screen& screen) {
    QuestionMoments& moments = game.moments;
    if (!moments.shown) return;
    // The note is dropped even when nothing is kept, so that it cannot pass for a panel of a later
    // step.
    if (!moments.keeping) return moments.shown.reset();
    auto moment = std::make_shared<QuestionMoment>();
    moment->game = savedGameOf(game);
    moment->interp = game.interp;
    moment->questionText = game.questionText;
    moment->history = game.history.mark();
    moment->drawing = keptDrawing(game);
    moment->look = game.look;
    moment->panel = std::move(*moments.shown);
    // Moving the panel out leaves the optional engaged; without the reset, the next step's end
    // would keep the same question again.
    moments.shown.reset();
    moments.kept.push_back(std::move(moment));
    // Each call adds one moment, so dropping one is enough: the 21st question pushes out the
    // first.
    if (moments.kept.size() > QuestionMoments::kKept) moments.kept.pop_front();
    moments.atLatest = true;
    tellWhetherBackIsPossible(game, screen);
}

std::optional<std::string> shownAnswer(const Game& game, int n) {
    const QuestionMoments& moments = game.moments;
    // Once the question is answered, the latest moment stays kept but its panel no longer waits,
    // so its answers must not be given out.
    if (!moments.atLatest || moments.kept.empty()) return std::nullopt;
    const WaitingPanel& panel = moments.kept.back()->panel;
    if (panel.asksName) return std::nullopt;
    return panel.choice.answers[static_cast<std::size_t>(n - 1)];
}

// The moment itself stays, as the place to go back to. With one moment kept, canGoBack turns from
// false (1 > 1) to true (1 > 0).
void questionAnswered(Game& game, Screen& screen) {
    game.moments.atLatest = false;
    tellWhetherBackIsPossible(game, screen);
}

void forgetQuestionMoments(Game& game, Screen& screen) {
    game.moments = {};
    tellWhetherBackIsPossible(game, screen);
}

bool canGoBack(const Game& game) {
    const QuestionMoments& moments = game.moments;
    return moments.kept.size() > (moments.atLatest ? 1u : 0u);
}

// The panel comes up before the pictures, so that one that cannot be
// decoded leaves the game waiting for its answer behind the error report.
void goBackToQuestion(Game& game, Screen& screen) {
    QuestionMoments& moments = game.moments;
    if (!canGoBack(game)) return;
    // While a question waits, the latest moment is that question itself, so it goes and the one
    // before it is restored. After an answer the latest moment is the question just answered, and
    // it is restored without a pop. canGoBack has made sure that one remains.
    if (moments.atLatest) moments.kept.pop_back();
    const std::shared_ptr<const QuestionMoment> moment = moments.kept.back();
    moments.atLatest = true;
    moments.shown.reset();
    // An autosave still due was asked for by the play now being undone.
    game.autosave.due = false;
    tellWhetherBackIsPossible(game, screen);

    // With the timer stopped, no further script line runs behind the panel that is about to wait.
    screen.clock().setStepTimer(false);
    screen.inventory().hideInventory();
    screen.panels().hideChoice();
    screen.panels().hideNameEntry();
    // The history must be rewound before restoreAndShow below, which is given the narration taken
    // from it.
    game.history.rewind(moment->history);
    game.interp = moment->interp;
    game.questionText = moment->questionText;
    showPanel(screen, moment->panel);
    restoreAndShow(game, screen, moment->game, game.history.narration());
    showTheRest(game, screen, *moment);
}

}  // namespace vkr
