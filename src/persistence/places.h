#pragma once
// Where the program keeps its own files: the saved games, their histories,
// the autosave and the slot names of a scenario, and config.ini. Each of
// these paths is built here, once.

#include <filesystem>

#include "scenario/model.h"

namespace vkr {

// The scenario's "saves" folder.
std::filesystem::path savesFolder(const Scenario& scenario);

// The slot file of save slot 1, 2 or 3: saves/svN.gms.
std::filesystem::path slotFile(const Scenario& scenario, int slot);

// The story so far beside slot 1, 2 or 3: saves/svN.txt.
std::filesystem::path slotHistoryFile(const Scenario& scenario, int slot);

// The autosave, in the slot file's format, and the story so far beside it:
// saves/auto.gms and saves/auto.txt.
std::filesystem::path autosaveFile(const Scenario& scenario);
std::filesystem::path autosaveHistoryFile(const Scenario& scenario);

// The slot names: saves/info.gmt.
std::filesystem::path slotNamesFile(const Scenario& scenario);

// config.ini in the current folder.
std::filesystem::path configFile();

}  // namespace vkr
