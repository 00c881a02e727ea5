#include "interpreter/autosave.h"

#include <exception>

#include "interpreter/game.h"
#include "interpreter/save_slots.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "persistence/history_file.h"
#include "persistence/places.h"
#include "persistence/save_unit.h"
#include "persistence/slot_file.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// A load resumes one line after the stored position and the Next button
// that follows adds one more, so the position stored lies two lines before
// the line to run next: the one at tpos while lines follow at once or a
// panel waits (its line then runs again and shows it), else the one after.
int32_t storedPosition(const Game& game, const Screen& screen) {
    const bool runsTpos =
        screen.isStepTimerOn() || screen.isChoiceShown() || screen.isNameEntryShown();
    return advance(game.interp.tpos, runsTpos ? -2 : -1);
}

SavedGameFiles autosaveFiles(const Scenario& scenario) {
    return {autosaveFile(scenario), autosaveHistoryFile(scenario)};
}

}  // namespace

// The one place outside the guard that catches: an autosave is no act of
// the player's, and its failure must not stop the play with a box.
void autosave(Game& game, Screen& screen) {
    game.autosave.due = false;
    if (!autosaveOn(game)) return;
    SavedGame saved = savedGameOf(game);
    saved.tpos = storedPosition(game, screen);
    const SavedGameFiles files = autosaveFiles(game.scenario);
    try {
        makeSavesFolder(game.scenario);
        writeSavedGameFiles(files.game, saved, files.history, game.history.saved(),
                            savesAccess(game.scenario));
        game.autosave.failureReported = false;
    } catch (const std::exception& error) {
        if (game.autosave.failureReported) return;
        game.autosave.failureReported = true;
        screen.reportAutosaveFailure(error.what());
    }
}

bool autosaveOn(const Game& game) {
    return game.player.autosave.value_or(true);
}

void autosaveAfterStep(Game& game) {
    game.autosave.due = true;
}

void writeDueAutosave(Game& game, Screen& screen) {
    if (game.autosave.due) autosave(game, screen);
}

bool canContinue(const Game& game) {
    return autosaveOn(game) && !savesFolderIsALink(game.scenario) &&
           fileExists(autosaveFile(game.scenario));
}

// An autosave that cannot be loaded leaves the title window to the player,
// with its error report.
bool continueGame(Game& game, Screen& screen) {
    if (!loadSavedGame(game, screen, autosaveFiles(game.scenario), LoadedNarration::AsSaved))
        return false;
    screen.leaveTitleScreen();
    return true;
}

}  // namespace vkr
