// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/save_slots.h"

#include "interpreter/back.h"
#include "interpreter/game.h"
#include "interpreter/history.h"
#include "interpreter/screen.h"
#include "interpreter/showable.h"
#include "interpreter/slot_overview.h"
#include "persistence/history_file.h"
#include "persistence/places.h"
#include "persistence/save_unit.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/errors.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {

SavedGame savedGameOf(const Game& game) {
    const Scenario& s = game.scenario;
    SavedGame saved;
    saved.tpos = game.interp.tpos;
    saved.reservedText = s.reservedText;
    saved.backgroundPath = s.backgroundPath;
    saved.picturePath = s.picturePath;
    saved.musicPath = s.musicPath;
    saved.playerName = s.playerName;
    saved.questionLine = game.questionText;
    saved.scriptLines = s.scriptLines;
    saved.variables = s.variables;
    saved.items = s.items;
    return saved;
}

void restoreSavedGame(Game& game, SavedGame saved) {
    Scenario& s = game.scenario;
    game.interp.tpos = saved.tpos;
    s.reservedText = saved.reservedText;
    s.backgroundPath = saved.backgroundPath;
    s.picturePath = saved.picturePath;
    s.musicPath = saved.musicPath;
    s.playerName = saved.playerName;
    s.scriptLines = std::move(saved.scriptLines);
    s.variables = saved.variables;
    s.items = std::move(saved.items);
}

namespace {

// A stored picture that is gone is reported as the script's own commands
// report it, and the load goes on. True when the picture was shown.
bool showStoredPicture(Game& game, Screen& screen, const Bounded<200>& path,
                       void (GameStage::*show)(const std::filesystem::path&)) {
    if (path.empty()) return false;
    const auto file = hostPath(game.scenario, path);
    if (!fileExists(file)) {
        screen.desktop().showMessage(std::string(text::kPictureMissing));
        return false;
    }
    requireShowable(screen, file, MediaUse::Picture);
    (screen.stage().*show)(file);
    return true;
}

// With music off the stored path only becomes the player's file name:
// nothing is opened, so a missing file is no fault.
void playStoredMusic(Game& game, Screen& screen) {
    const Bounded<200>& path = game.scenario.musicPath;
    if (path.empty()) return;
    const auto file = hostPath(game.scenario, path);
    const bool playing = game.options.playMusic != 0;
    if (playing && !fileExists(file))
        return screen.desktop().showMessage(std::string(text::kMusicMissing));
    screen.media().music().setFileName(file);
    if (!playing) return;
    requireShowable(screen, file, MediaUse::Music, game.musicDevice);
    screen.media().music().open();
    screen.media().music().play(true);
}

}  // namespace

void finishInterruptedSaves(const Scenario& scenario) {
    moveEarlierSaves(scenario);
    finishInterruptedSave(savesFolder(scenario));
}

bool hasSavedGame(const Scenario& scenario) {
    if (savesFolderIsALink(scenario)) return false;
    for (int slot = 1; slot <= 3; ++slot) {
        if (fileExists(slotFile(scenario, slot))) return true;
    }
    return false;
}

// The slot file, its history and the slot names are one unit: a failure or
// a kill leaves all of them as they were or all of them new.
void saveGame(Game& game, Screen& screen) {
    screen.desktop().showMessage(std::string(text::kSaving));
    makeSavesFolder(game.scenario);
    const std::string names = writeSlotNames(game.saves.slotNames);
    writeSavedGameFiles(slotFile(game.scenario, game.saves.szslot), savedGameOf(game),
                        slotHistoryFile(game.scenario, game.saves.szslot), game.history.saved(),
                        savesAccess(game.scenario), {{slotNamesFile(game.scenario), names}});
    screen.desktop().showMessage(std::string(text::kSaved));
}

// The model takes the saved game whole; then the narration, the game
// window, the pictures and the music follow, so that a picture that cannot
// be decoded leaves a complete game behind its error report.
void restoreAndShow(Game& game, Screen& screen, SavedGame saved, const std::string& narration) {
    restoreSavedGame(game, std::move(saved));
    showLoadedNarration(game, screen, narration);
    screen.saveSlots().closeSlotsWindow();
    screen.desktop().showGameWindow();
    showStoredPicture(game, screen, game.scenario.backgroundPath, &GameStage::showBackground);
    if (showStoredPicture(game, screen, game.scenario.picturePath, &GameStage::showForeground))
        game.look.foregroundBlank = false;
    playStoredMusic(game, screen);
}

// The file and its history are read whole before the game changes.
bool restoreSavedGameFiles(Game& game, Screen& screen, const SavedGameFiles& files,
                           LoadedNarration narration) {
    if (savesFolderIsALink(game.scenario) || !fileExists(files.game)) return false;
    const auto bytes = readTextFile(files.game, kSlotFile, shownPath(files.game));
    if (!bytes)
        throw FileError(std::string(text::kSlotFileUnreadable) + " \"" + files.game.string() +
                        "\".");
    SavedGame saved = readSlotFile(*bytes);
    SavedHistory history = readHistoryBeside(files.history);
    const std::string shown = narration == LoadedNarration::AsSaved && fileExists(files.history)
                                  ? history.narration
                                  : cp1251ToUtf8(saved.questionLine);
    game.history.restore(history);
    forgetQuestionMoments(game, screen);
    restoreAndShow(game, screen, std::move(saved), shown);
    return true;
}

void loadGame(Game& game, Screen& screen) {
    const int slot = game.saves.szslot;
    screen.desktop().showMessage(std::string(text::kLoading));
    if (restoreSavedGameFiles(game, screen,
                              {slotFile(game.scenario, slot), slotHistoryFile(game.scenario, slot)},
                              LoadedNarration::QuestionLine)) {
        screen.desktop().showMessage(std::string(text::kLoaded));
    }
}

void slotsWindowActivated(Game& game, Screen& screen) {
    if (savesFolderIsALink(game.scenario)) return;
    const auto file = slotNamesFile(game.scenario);
    const auto bytes = readTextFile(file, kSlotNamesFile, shownPath(file));
    if (!bytes) return;
    game.saves.slotNames = readSlotNames(*bytes);
    std::array<std::string, 3> labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = cp1251ToUtf8(game.saves.slotNames[i]);
    screen.saveSlots().setSlotNameLabels(labels);
}

// The names are written with the slot file, by the save itself; the saves
// folder is made here, and one that cannot be made is reported while the
// window is open, as a failed write of the names would be.
void saveSlotChosen(Game& game, Screen& screen, int slot, const std::array<std::string, 3>& names) {
    if (!overwriteAgreed(game, screen, slot)) return;
    for (std::size_t i = 0; i < names.size(); ++i)
        game.saves.slotNames[i] = names[i];
    makeSavesFolder(game.scenario);
    requireFolderOf(slotNamesFile(game.scenario));
    game.saves.szslot = static_cast<uint8_t>(slot);
    screen.clock().armSaveTimer();
    screen.saveSlots().closeSlotsWindow();
}

void loadSlotChosen(Game& game, Screen& screen, int slot) {
    if (savesFolderIsALink(game.scenario) || !fileExists(slotFile(game.scenario, slot))) {
        screen.desktop().showMessage(std::string(text::kNoSlotFile));
        return;
    }
    game.saves.szslot = static_cast<uint8_t>(slot);
    screen.clock().armLoadTimer();
    screen.saveSlots().closeSlotsWindow();
}

}  // namespace vkr
