#pragma once
// What the player does from the title window on, as core operations that the
// windows and vkr-walk both call.

#include <filesystem>

namespace vkr {

struct Game;
struct Scenario;
class Screen;

// The slot file of save slot 1, 2 or 3: saves/svN.gms in the scenario folder.
std::filesystem::path slotFile(const Scenario& scenario, int slot);

// Whether any of the three slots holds a saved game (the title window's
// "Загрузить сохранение" is enabled then).
bool hasSavedGame(const Scenario& scenario);

// The title window's "Запустить сценарий": the game window comes up and the
// script starts at tpos.
void startScenario(Game& game, Screen& screen);

}  // namespace vkr
