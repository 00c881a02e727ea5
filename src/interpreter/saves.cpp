// SPDX-License-Identifier: GPL-2.0-or-later
// Saving and loading from the script: both open the save/load window; the
// work itself runs once it has closed.

#include "interpreter/families.h"
#include "interpreter/screen.h"
#include "scenario/messages.h"

namespace vkr {

void offerSave(StepContext& c) {
    if (c.screen.desktop().askOkCancel(std::string(text::kOfferSave)))
        c.screen.saveSlots().openSlotsWindow(SlotsWindowMode::Saving);
}

void openLoadWindow(StepContext& c) {
    c.screen.saveSlots().openSlotsWindow(SlotsWindowMode::Loading);
}

}  // namespace vkr
