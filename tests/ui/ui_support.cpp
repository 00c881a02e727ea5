#include "ui_support.h"

#include "tform3.h"

namespace vkr::ui::test {

bool runUntilWaiting(Program& program) {
    return QTest::qWaitFor(
        [&] { return !program.gameWindow().obrab.isActive() || program.ending(); }, 5000);
}

}  // namespace vkr::ui::test
