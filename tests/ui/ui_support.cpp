// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui_support.h"

#include "game_window.h"

namespace vkr::ui::test {

// Runs the event loop until the step timer stops or the program ends, five seconds at most.
bool runUntilWaiting(Program& program) {
    return QTest::qWaitFor([&] { return !program.timers().obrab.isActive() || program.ending(); },
                           5000);
}

}  // namespace vkr::ui::test
