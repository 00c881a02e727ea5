#include "interpreter/session.h"

#include <string>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "scenario/paths.h"

namespace vkr {

std::filesystem::path slotFile(const Scenario& scenario, int slot) {
    return scenarioFile(scenario, "saves\\sv" + std::to_string(slot) + ".gms");
}

bool hasSavedGame(const Scenario& scenario) {
    for (int slot = 1; slot <= 3; ++slot) {
        if (fileExists(slotFile(scenario, slot))) return true;
    }
    return false;
}

void startScenario(Game&, Screen& screen) {
    screen.leaveTitleScreen();
    screen.setStepTimer(true);
}

}  // namespace vkr
