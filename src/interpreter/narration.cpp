// SPDX-License-Identifier: GPL-2.0-or-later
// The narration commands: the narration box's text, set or extended.

#include <string>

#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/history.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Carries out the narration commands by taking the text from position 6 of the script line and
// converting it to UTF-8. The text then goes to showNarration to set the box or to
// appendToNarration to extend it.
std::string narrationText(const StepContext& c) {
    return cp1251ToUtf8(textFrom(c.line, 6));
}

// Player name Anna and text "Hello" give "Anna: Hello".
std::string playerSays(const StepContext& c) {
    return cp1251ToUtf8(c.game.scenario.playerName.str()) + ": " + narrationText(c);
}

}  // namespace

void setNarrationText(StepContext& c) {
    showNarration(c.game, c.screen, narrationText(c));
}
void clearNarration(StepContext& c) {
    // Clearing is setting an empty text, so it takes the same route as any other narration.
    showNarration(c.game, c.screen, {});
}
void appendNarrationLine(StepContext& c) {
    appendToNarration(c.game, c.screen, narrationText(c));
}
void sayNarration(StepContext& c) {
    showNarration(c.game, c.screen, playerSays(c));
}
void sayNarrationLine(StepContext& c) {
    appendToNarration(c.game, c.screen, playerSays(c));
}

}  // namespace vkr
