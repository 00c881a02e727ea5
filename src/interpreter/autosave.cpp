// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/autosave.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "interpreter/game.h"
#include "interpreter/save_slots.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "persistence/history_file.h"
#include "persistence/look_file.h"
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
int32_t storedPosition(const Game& game, Screen& screen) {
    const bool runsTpos = screen.clock().isStepTimerOn() || screen.panels().isChoiceShown() ||
                          screen.panels().isNameEntryShown();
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
    if (!autosaves(game)) return;
    SavedGame saved = savedGameOf(game);
    saved.tpos = storedPosition(game, screen);
    const SavedGameFiles files = autosaveFiles(game.scenario);
    try {
        makeSavesFolder(game.scenario);
        const std::string look = writeLookFile(savedLookOf(game));
        writeSavedGameFiles(files.game, saved, files.history, game.history.saved(),
                            savesAccess(game.scenario), {{autosaveLookFile(game.scenario), look}});
        game.autosave.failureReported = false;
    } catch (const std::exception& error) {
        if (game.autosave.failureReported) return;
        game.autosave.failureReported = true;
        screen.panels().reportAutosaveFailure(error.what());
    }
}

bool autosaveOn(const Game& game) {
    return game.player.autosave.value_or(true);
}

bool autosaves(const Game& game) {
    return autosaveOn(game) && game.autosave.titleOffersLoading && !game.autosave.gameEnded;
}

void endGame(Game& game, Screen& screen) {
    if (autosaves(game) && !savesFolderIsALink(game.scenario)) {
        const SavedGameFiles files = autosaveFiles(game.scenario);
        std::error_code ignored;
        for (const auto& file : {files.game, files.history, autosaveLookFile(game.scenario)})
            std::filesystem::remove(file, ignored);
    }
    game.autosave.gameEnded = true;
    game.autosave.due = false;
    screen.desktop().endProgram();
}

void autosaveAfterStep(Game& game) {
    game.autosave.due = true;
}

void writeDueAutosave(Game& game, Screen& screen) {
    if (game.autosave.due) autosave(game, screen);
}

bool canContinue(const Game& game) {
    if (!autosaves(game) || savesFolderIsALink(game.scenario)) return false;
    const auto bytes = readTextFileUpTo(autosaveFile(game.scenario), kSlotFile.largest).bytes;
    return bytes && !bytes->empty();
}

// An autosave that cannot be loaded leaves the title window to the player,
// with its error report. The window's look comes back from the file beside
// it; without one that reads, the window keeps the look it has.
bool continueGame(Game& game, Screen& screen) {
    if (!restoreSavedGameFiles(game, screen, autosaveFiles(game.scenario),
                               LoadedNarration::AsSaved)) {
        return false;
    }
    const auto bytes = readTextFileUpTo(autosaveLookFile(game.scenario), kLargestLookFile).bytes;
    if (const auto look = bytes ? readLookFile(*bytes) : std::nullopt)
        showSavedLook(game, screen, *look);
    screen.desktop().leaveTitleScreen();
    return true;
}

}  // namespace vkr
