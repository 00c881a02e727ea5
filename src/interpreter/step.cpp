// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/step.h"

#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/commands.h"
#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

const std::string kNoLine;

// The five tests run one after the other; a label jump cancels them all.
void resolveJumpState(InterpreterState& s) {
    if (s.labelJump != 0) {
        s.nextp = 0;
        s.nextpok = 0;
        s.labelJump = 0;
        s.uslznach = 0;
        s.uslnextpos = 0;
        return;
    }
    if (s.nextp != 0 && s.nextpok == 0) {
        s.tpos = s.nextp;
        s.nextpok = 1;
    }
    if (s.nextp != 0 && s.nextpok == 1) {
        s.nextp = 0;
        s.nextpok = 0;
    }
    if (s.uslznach == 1) {
        s.tpos = s.uslnextpos;
        s.uslznach = 0;
    }
    if (s.uslznach == 2) s.uslznach = 1;
    if (s.uslznach == 0 && s.uslnextpos != 0) s.uslnextpos = 0;
}

// Counts the steps running inside one another.
class StepNesting {
  public:
    explicit StepNesting(Game& game) : game_(game) { ++game_.stepDepth; }
    ~StepNesting() { --game_.stepDepth; }
    StepNesting(const StepNesting&) = delete;
    StepNesting& operator=(const StepNesting&) = delete;
    bool outermost() const { return game_.stepDepth == 1; }

  private:
    Game& game_;
};

void runLine(Game& game, Screen& screen);

}  // namespace

const std::string& scriptLine(const Game& game, int32_t index) {
    if (index < 0 || index >= kScriptLines) return kNoLine;
    return game.scenario.scriptLines[static_cast<std::size_t>(index)];
}

// What a step did is settled once the outermost one ends, nested steps and
// tails included: then the panel it showed is kept to come back to, and the
// autosave it asked for is written.
void step(Game& game, Screen& screen) {
    const StepNesting nesting(game);
    runLine(game, screen);
    if (!nesting.outermost()) return;
    keepShownQuestion(game, screen);
    writeDueAutosave(game, screen);
}

namespace {

void runLine(Game& game, Screen& screen) {
    InterpreterState& state = game.interp;
    screen.clock().setStepTimer(false);
    screen.panels().setNextEnabled(false);
    if (state.tpos > kScriptLines - 1) {
        screen.desktop().showMessage(std::string(text::kScriptLimit));
        endGame(game, screen);
        return;
    }
    if (game.lineObserver) game.lineObserver->lineRuns(game, state.tpos);

    // The command and the mark are taken once, from the line the step began on.
    const std::string& line = scriptLine(game, state.tpos);
    const Command* command = findCommand(line);
    const bool marked = hasContinuationMark(line);
    const unsigned flags = command ? command->flags : 0;

    if (flags & kPassThrough) {
        state.tpos += 1;
        screen.clock().setStepTimer(true);
    } else if (command && command->handler) {
        StepContext context{game, screen, line};
        command->handler(context);
        if (context.endStep) return;
    }

    if (marked && !(flags & kNoContinuation) && state.uslznach == 0) {
        if (state.nextp == 0 && state.labelJump == 0) state.tpos = advance(state.tpos, 1);
        screen.clock().setStepTimer(true);
    }
    resolveJumpState(state);
    if (!(flags & kWaitsForPanel)) screen.panels().setNextEnabled(true);
}

}  // namespace

void nextAction(Game& game, Screen& screen) {
    screen.panels().setNextEnabled(false);
    screen.inventory().hideInventory();
    game.interp.tpos = advance(game.interp.tpos, 1);
    step(game, screen);
}

}  // namespace vkr
