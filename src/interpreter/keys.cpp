// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/keys.h"

#include "interpreter/flow.h"
#include "interpreter/game.h"
#include "interpreter/inventory.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "scenario/text.h"

namespace vkr {
namespace {

bool pressNext(Game& game, Screen& screen) {
    if (!screen.panels().isNextEnabled()) return false;
    nextAction(game, screen);
    return true;
}

// The OK of the panel that waits, else Next.
bool pressReturn(Game& game, Screen& screen) {
    if (screen.panels().isChoiceShown()) {
        choiceOk(game, screen, screen.panels().checkedAnswer());
        return true;
    }
    if (screen.panels().isNameEntryShown()) {
        nameOk(game, screen, utf8ToCp1251(screen.panels().typedName()));
        return true;
    }
    return pressNext(game, screen);
}

bool tickAnswer(Screen& screen, int answer) {
    if (!screen.panels().isChoiceShown() || !screen.panels().isAnswerShown(answer)) return false;
    screen.panels().checkAnswer(answer);
    return true;
}

// The innermost view first: the card, the list, full screen.
bool pressEscape(Game& game, Screen& screen) {
    if (screen.inventory().isItemCardShown()) {
        screen.inventory().hideItemCard();
    } else if (screen.inventory().isInventoryListShown()) {
        screen.inventory().hideInventory();
    } else if (screen.modes().isFullScreen()) {
        toggleFullScreen(game, screen);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool pressKey(Game& game, Screen& screen, Key key) {
    switch (key) {
        case Key::Space:
            return pressNext(game, screen);
        case Key::Return:
            return pressReturn(game, screen);
        case Key::Escape:
            return pressEscape(game, screen);
        case Key::Answer1:
        case Key::Answer2:
        case Key::Answer3:
        case Key::Answer4:
            return tickAnswer(screen, static_cast<int>(key) - static_cast<int>(Key::Answer1) + 1);
        case Key::Inventory:
            if (!screen.inventory().isInventoryButtonShown()) return false;
            inventoryButton(game, screen);
            return true;
        case Key::FullScreen:
            toggleFullScreen(game, screen);
            return true;
    }
    return false;
}

}  // namespace vkr
