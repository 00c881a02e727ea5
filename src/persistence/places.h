#pragma once
// Where the program keeps its own files: the saved games and slot names of a
// scenario, and config.ini. Each of these paths is built here, once.

#include <filesystem>

#include "scenario/model.h"

namespace vkr {

// The scenario's "saves" folder.
std::filesystem::path savesFolder(const Scenario& scenario);

// The slot file of save slot 1, 2 or 3: saves/svN.gms.
std::filesystem::path slotFile(const Scenario& scenario, int slot);

// The slot names: saves/info.gmt.
std::filesystem::path slotNamesFile(const Scenario& scenario);

// config.ini in the current folder.
std::filesystem::path configFile();

}  // namespace vkr
