// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Saving and loading games in the three slots of a scenario, and the
// save/load window's buttons, as the windows and vkr-walk call them.

#include <array>
#include <filesystem>
#include <string>

namespace vkr {

struct Game;
struct Scenario;
struct SavedGame;
class Screen;

// What a saved game holds of the running game, and putting it back.
SavedGame savedGameOf(const Game& game);
void restoreSavedGame(Game& game, SavedGame saved);

// The scenario's "saves" folder made when it is missing; a failure shows
// in the write that follows.
void makeSavesFolder(const Scenario& scenario);

// The way a load brings a game back: the model takes the saved game, then
// the narration box shows `narration` (UTF-8), the save/load window closes,
// the game window comes up and the stored pictures and music are shown and
// started again.
void restoreAndShow(Game& game, Screen& screen, SavedGame saved, const std::string& narration);

// A saved game's file and the story so far beside it.
struct SavedGameFiles {
    std::filesystem::path game;
    std::filesystem::path history;
};
// What the narration box shows after a load: the question line the slot
// file holds, or the narration as it stood when the game was saved.
enum class LoadedNarration { QuestionLine, AsSaved };

// A saved game put back: nothing when the file is missing; the file read
// and checked whole before the game changes, so a bad file changes nothing;
// its history (none when it has no file) replaces the game's. True when the
// game was loaded. A slot's load stands between the boxes "Загружаю" and
// "Игра успешно загружена"; "Продолжить" shows none.
bool restoreSavedGameFiles(Game& game, Screen& screen, const SavedGameFiles& files,
                           LoadedNarration narration);

// Whether any of the three slots holds a saved game (the title window's
// "Загрузить сохранение" is enabled then).
bool hasSavedGame(const Scenario& scenario);

// Once a scenario has been loaded: its saves kept by an earlier version
// under its name alone moved to the key of its place (moveEarlierSaves), and
// what a save or an autosave killed half-way left in its saves folder
// finished (the next save would do it first too).
void finishInterruptedSaves(const Scenario& scenario);

// Writes the slot `szslot`, its history and the slot names (a tick of the
// timer `savegame`): all of them or, on any failure, none.
void saveGame(Game& game, Screen& screen);

// Reads the slot `szslot` and its history (a tick of the timer `loadgame`).
void loadGame(Game& game, Screen& screen);

// The save/load window: becoming active shows the stored slot names; a Save
// button (slot 1 to 3, with the three name fields' texts in Windows-1251)
// asks first when the slot holds a game, then stores the names, makes the
// saves folder (FileError, the window staying open, when it cannot) and
// arms the save; a Load button arms the load of a slot that holds a saved game.
void slotsWindowActivated(Game& game, Screen& screen);
void saveSlotChosen(Game& game, Screen& screen, int slot, const std::array<std::string, 3>& names);
void loadSlotChosen(Game& game, Screen& screen, int slot);

}  // namespace vkr
