// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/debug.h"

#include "interpreter/game.h"
#include "interpreter/step.h"
#include "scenario/messages.h"
#include "scenario/text.h"

namespace vkr {

std::array<std::string, 3> debugLines(const Game& game) {
    const InterpreterState& s = game.interp;
    // Past line 999 (the limit message is open) or before line 0 there is no
    // line to show; the label says so instead of reading outside the script.
    const bool inScript = s.tpos >= 0 && s.tpos < kScriptLines;
    const std::string line =
        inScript ? cp1251ToUtf8(scriptLine(game, s.tpos)) : std::string(text::kDebugOutsideScript);
    return {
        std::string(text::kDebugStep) + std::to_string(s.tpos),
        std::string(text::kDebugLine) + line,
        "tpos-" + std::to_string(s.tpos) + ", nextp-" + std::to_string(s.nextp) + ", nextpok-" +
            std::to_string(s.nextpok) + ", szslot-" + std::to_string(game.saves.szslot) +
            ", uslznach-" + std::to_string(s.uslznach) + ", uslnextpos-" +
            std::to_string(s.uslnextpos),
    };
}

}  // namespace vkr
