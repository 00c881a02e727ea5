// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Keyboard play in the game window, as the windows and vkr-walk both press
// the keys: the same rules whether a player or a walkthrough presses them.

namespace vkr {

struct Game;
class Screen;

enum class Key {
    Space,    // "ДАЛЕЕ>>>" when it is enabled
    Return,   // the shown panel's OK, else "ДАЛЕЕ>>>"
    Escape,   // closes the item card, then the inventory list, then full screen
    Answer1,  // ticks an answer of the choice panel
    Answer2,
    Answer3,
    Answer4,
    Inventory,   // the inventory button, when it is shown
    FullScreen,  // the menu's "Полный экран"
};

// Whether the key does something now.
bool keyActs(Screen& screen, Key key);
// Presses a key: false when it does nothing now.
bool pressKey(Game& game, Screen& screen, Key key);

}  // namespace vkr
