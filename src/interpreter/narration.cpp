// The narration commands: the narration box's text, set or extended.

#include <string>

#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "scenario/text.h"

namespace vkr {
namespace {

std::string narrationText(const StepContext& c) {
    return cp1251ToUtf8(textFrom(c.line, 6));
}

std::string playerSays(const StepContext& c) {
    return cp1251ToUtf8(c.game.scenario.playerName.str()) + ": " + narrationText(c);
}

}  // namespace

void setNarrationText(StepContext& c) {
    c.screen.setNarration(narrationText(c));
}
void clearNarration(StepContext& c) {
    c.screen.setNarration({});
}
void appendNarrationLine(StepContext& c) {
    c.screen.appendNarration(narrationText(c));
}
void sayNarration(StepContext& c) {
    c.screen.setNarration(playerSays(c));
}
void sayNarrationLine(StepContext& c) {
    c.screen.appendNarration(playerSays(c));
}

}  // namespace vkr
