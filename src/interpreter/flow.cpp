// SPDX-License-Identifier: GPL-2.0-or-later
// The story-flow commands: questions, the player's name, jumps, scene
// switches and the end of the program; and the two panels' OK buttons.

#include "interpreter/flow.h"

#include "interpreter/arguments.h"
#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/load.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "scenario/cp1251_literal.h"
#include "scenario/errors.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

constexpr auto kLabelCode = cp1251("мет");
constexpr std::size_t kAnswerWidth = 50;
constexpr std::size_t kFirstAnswerWidth = 999;
// Scene files whose first line switches the scene again nest one step per
// switch; a cycle of them ends here instead of exhausting the stack.
constexpr int kMaxNestedSceneSwitches = 100;

class SceneSwitchDepth {
  public:
    explicit SceneSwitchDepth(Game& game) : game_(game) {
        if (++game_.sceneSwitchDepth > kMaxNestedSceneSwitches) {
            --game_.sceneSwitchDepth;
            throw ScriptError(std::string(text::kSceneSwitchLoop));
        }
    }
    ~SceneSwitchDepth() { --game_.sceneSwitchDepth; }
    SceneSwitchDepth(const SceneSwitchDepth&) = delete;
    SceneSwitchDepth& operator=(const SceneSwitchDepth&) = delete;

  private:
    Game& game_;
};

// Answer n of the choice on line `question` as its button shows it: the
// first whole, the others cut.
std::string answerCaption(const Game& game, int32_t question, int n) {
    const std::string_view line = scriptLine(game, advance(question, n));
    return cp1251ToUtf8(line.substr(0, n == 1 ? kFirstAnswerWidth : kAnswerWidth));
}

}  // namespace

int32_t findLabel(const Game& game, std::string_view name) {
    for (int32_t i = 0; i < kScriptLines; ++i) {
        const std::string& line = game.scenario.scriptLines[static_cast<std::size_t>(i)];
        if (columns(line, 1, 3) == kLabelCode.view() &&
            equalsFoldingLatin(columns(line, 6, 17), name))
            return i;
    }
    return 0;
}

void askChoice(StepContext& c) {
    const int32_t question = c.game.interp.tpos;
    c.game.questionText = textFrom(c.line, 6);

    ChoicePanel panel;
    panel.question = cp1251ToUtf8(c.game.questionText);
    panel.answers[0] = answerCaption(c.game, question, 1);
    for (int n = 2; n <= 4; ++n) {
        const auto slot = static_cast<std::size_t>(n - 1);
        panel.shown[slot] = scriptLine(c.game, question + n) != "-";
        if (panel.shown[slot]) panel.answers[slot] = answerCaption(c.game, question, n);
    }
    c.game.history.questionAsked(panel.question);
    noteChoiceShown(c.game, panel);
    c.screen.panels().showChoice(panel);
}

void askName(StepContext& c) {
    const std::string suggested = cp1251ToUtf8(textFrom(c.line, 6));
    noteNameEntryShown(c.game, suggested);
    c.screen.panels().showNameEntry(suggested);
}

// A label on line 0 can never be reached: 0 means "not found", and it hides
// any later label of the same name. Scenarios rely on this, so it stays.
void goToLabel(StepContext& c) {
    InterpreterState& state = c.game.interp;
    state.labelJump = 0;
    state.labelJump = findLabel(c.game, columns(c.line, 6, 17));
    if (state.labelJump == 0) {
        c.screen.desktop().showMessage(std::string(text::kLabelNotFound));
        return;
    }
    state.tpos = state.labelJump;
    step(c.game, c.screen);
    c.endStep = true;
}

void goToLine(StepContext& c) {
    c.game.interp.tpos = advance(number(c.line, 6, 8), -1);
    c.screen.clock().setStepTimer(true);
}

void switchScene(StepContext& c) {
    SceneSwitchDepth depth(c.game);
    c.game.scenario.scriptFile = textFrom(c.line, 6);
    loadScript(c.game);  // replaces the line this block was given
    c.game.interp.tpos = 0;
    c.game.interp.nextp = 0;
    autosaveAfterStep(c.game);
    step(c.game, c.screen);
}

void theEnd(StepContext& c) {
    c.screen.desktop().showMessage(std::string(text::kTheEnd));
    endGame(c.game, c.screen);
}

void quit(StepContext& c) {
    endGame(c.game, c.screen);
}

void choiceOk(Game& game, Screen& screen, int checkedAnswer) {
    InterpreterState& state = game.interp;
    state.nextp = advance(state.tpos, 9);
    state.nextpok = 0;
    if (checkedAnswer < 1 || checkedAnswer > 4) {
        screen.desktop().showMessage(std::string(text::kNoChoice));
        return;
    }
    // The caption the player saw: a question reached as a condition's branch
    // counts its answers from another line than the one it was shown from.
    game.history.answerChosen(
        shownAnswer(game, checkedAnswer).value_or(answerCaption(game, state.tpos, checkedAnswer)));
    questionAnswered(game, screen);
    state.tpos = advance(state.tpos, 4 + checkedAnswer);
    screen.panels().hideChoice();
    step(game, screen);
    screen.panels().setNextEnabled(true);
    autosave(game, screen);
}

void nameOk(Game& game, Screen& screen, std::string_view typedName) {
    game.scenario.playerName = typedName;
    game.history.nameEntered(cp1251ToUtf8(game.scenario.playerName));
    questionAnswered(game, screen);
    screen.panels().hideNameEntry();
    game.interp.tpos = advance(game.interp.tpos, 1);
    screen.panels().setNextEnabled(true);
    screen.clock().setStepTimer(true);
    autosave(game, screen);
}

}  // namespace vkr
