// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/arguments.h"

#include "interpreter/commands.h"
#include "interpreter/screen.h"
#include "scenario/messages.h"
#include "scenario/scenario_files.h"

namespace vkr {

bool checkTableIndex(StepContext& context, int32_t index) {
    if (isTableIndex(index)) return true;
    context.screen.desktop().showMessage(std::string(text::kIndexOutOfRangeStart) +
                                         std::to_string(index) +
                                         std::string(text::kIndexOutOfRangeEnd));
    // False means the message has already been shown, so the caller only has to stop; a report of
    // its own would tell the player the same thing twice.
    return false;
}

}  // namespace vkr
