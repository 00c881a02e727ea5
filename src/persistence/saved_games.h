#pragma once
// Saving and loading games in the three slots of a scenario, the save/load
// window's buttons, and the options kept in config.ini.

#include <array>
#include <filesystem>
#include <string>

namespace vkr {

struct Game;
struct Options;
struct SavedGame;
class Screen;

// What a saved game holds of the running game, and putting it back.
SavedGame savedGameOf(const Game& game);
void restoreSavedGame(Game& game, SavedGame saved);

// The launcher's `savegame` tick: writes the slot `szslot`. The previous
// slot file survives any failure.
void savegameTimer(Game& game, Screen& screen);

// The launcher's `loadgame` tick: reads the slot `szslot`. The file is read
// and checked whole before the game changes, so a bad file changes nothing.
void loadgameTimer(Game& game, Screen& screen);

// The save/load window: becoming active shows the stored slot names; a Save
// button (slot 1 to 3, with the three name fields' texts in Windows-1251)
// stores the names and arms the save; a Load button arms the load of a slot
// that holds a saved game.
void slotsWindowActivated(Game& game, Screen& screen);
void saveSlotChosen(Game& game, Screen& screen, int slot, const std::array<std::string, 3>& names);
void loadSlotChosen(Game& game, Screen& screen, int slot);

// config.ini in the current folder: read into the options when it exists
// (false when it does not), and written from them.
std::filesystem::path configFile();
bool loadOptions(Options& options);
void saveOptions(const Options& options);

}  // namespace vkr
