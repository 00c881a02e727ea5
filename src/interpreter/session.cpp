// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/session.h"

#include "interpreter/screen.h"

namespace vkr {

// Takes the title screen away, then arms the step timer that runs the script.
void startScenario(Game&, Screen& screen) {
    screen.desktop().leaveTitleScreen();
    screen.clock().setStepTimer(true);
}

}  // namespace vkr
