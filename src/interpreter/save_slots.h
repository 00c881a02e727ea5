#pragma once
// Saving and loading games in the three slots of a scenario, and the
// save/load window's buttons, as the windows and vkr-walk call them.

#include <array>
#include <string>

namespace vkr {

struct Game;
struct Scenario;
struct SavedGame;
class Screen;

// What a saved game holds of the running game, and putting it back.
SavedGame savedGameOf(const Game& game);
void restoreSavedGame(Game& game, SavedGame saved);

// Whether any of the three slots holds a saved game (the title window's
// "Загрузить сохранение" is enabled then).
bool hasSavedGame(const Scenario& scenario);

// Writes the slot `szslot` and then the slot names (a tick of the timer
// `savegame`): both or, on any failure, neither. Removes what interrupted
// saves of the scenario left behind first.
void saveGame(Game& game, Screen& screen);

// Reads the slot `szslot` (a tick of the timer `loadgame`). The file is read
// and checked whole before the game changes, so a bad file changes nothing.
void loadGame(Game& game, Screen& screen);

// The save/load window: becoming active shows the stored slot names; a Save
// button (slot 1 to 3, with the three name fields' texts in Windows-1251)
// takes the names for the save and arms it; a Load button arms the load of
// a slot that holds a saved game.
void slotsWindowActivated(Game& game, Screen& screen);
void saveSlotChosen(Game& game, Screen& screen, int slot, const std::array<std::string, 3>& names);
void loadSlotChosen(Game& game, Screen& screen, int slot);

}  // namespace vkr
