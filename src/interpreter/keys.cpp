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

// The OK of the panel that waits, else Next.
void pressReturn(Game& game, Screen& screen) {
    // The choice panel is asked first, so it would win over the name entry if both were shown.
    // Next is reached only when neither is.
    if (screen.panels().isChoiceShown()) {
        choiceOk(game, screen, screen.panels().checkedAnswer());
    } else if (screen.panels().isNameEntryShown()) {
        // The panel holds UTF-8, while the game keeps the player's name in Windows-1251.
        nameOk(game, screen, utf8ToCp1251(screen.panels().typedName()));
    } else {
        nextAction(game, screen);
    }
}

// The innermost view first: the card, the list, full screen.
void pressEscape(Game& game, Screen& screen) {
    // One press closes one layer: with a card over the list in full screen, three presses are
    // needed. The last branch is a toggle, so it relies on keyActs having let Escape through there
    // only while full screen is on.
    if (screen.inventory().isItemCardShown()) {
        screen.inventory().hideItemCard();
    } else if (screen.inventory().isInventoryListShown()) {
        screen.inventory().hideInventory();
    } else {
        toggleFullScreen(game, screen);
    }
}

// Relies on Answer1 to Answer4 standing next to each other in Key. Answer3 has the value 5 and
// Answer1 the value 3, so the result is 5 - 3 + 1 = 3.
int answerOf(Key key) {
    return static_cast<int>(key) - static_cast<int>(Key::Answer1) + 1;
}

}  // namespace

// Asks without changing anything. Each condition must match what pressKey does for the same key,
// since pressKey trusts this answer.
bool keyActs(Screen& screen, Key key) {
    switch (key) {
        case Key::Space:
            return screen.panels().isNextEnabled();
        case Key::Return:
            return screen.panels().isChoiceShown() || screen.panels().isNameEntryShown() ||
                   screen.panels().isNextEnabled();
        case Key::Escape:
            return screen.inventory().isItemCardShown() ||
                   screen.inventory().isInventoryListShown() || screen.modes().isFullScreen();
        case Key::Answer1:
        case Key::Answer2:
        case Key::Answer3:
        case Key::Answer4:
            return screen.panels().isChoiceShown() && screen.panels().isAnswerShown(answerOf(key));
        case Key::Inventory:
            return screen.inventory().isInventoryButtonShown();
        case Key::FullScreen:
            return true;
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return false;
}

bool pressKey(Game& game, Screen& screen, Key key) {
    // The handlers below do not repeat these checks, so nothing may be pressed before this line.
    if (!keyActs(screen, key)) return false;
    switch (key) {
        case Key::Space:
            nextAction(game, screen);
            break;
        case Key::Return:
            pressReturn(game, screen);
            break;
        case Key::Escape:
            pressEscape(game, screen);
            break;
        case Key::Answer1:
        case Key::Answer2:
        case Key::Answer3:
        case Key::Answer4:
            screen.panels().checkAnswer(answerOf(key));
            break;
        case Key::Inventory:
            inventoryButton(game, screen);
            break;
        case Key::FullScreen:
            toggleFullScreen(game, screen);
            break;
    }
    return true;
}

}  // namespace vkr
