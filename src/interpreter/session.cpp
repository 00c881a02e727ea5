#include "interpreter/session.h"

#include "interpreter/screen.h"

namespace vkr {

void startScenario(Game&, Screen& screen) {
    screen.leaveTitleScreen();
    screen.setStepTimer(true);
}

}  // namespace vkr
