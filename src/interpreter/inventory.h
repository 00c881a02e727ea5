// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The inventory button and the list's entries, as the windows and vkr-walk
// call them.

#include <string_view>

namespace vkr {

struct Game;
class Screen;

// The inventory button (SpeedButton2): opens the list of the items
// held (a name and a count above 0), or closes the list and the card.
void inventoryButton(Game& game, Screen& screen);

// Choosing an entry of the list (ListBox1, its text in Windows-1251): the
// card of the first item of that name, whatever its count.
void inventoryEntryChosen(Game& game, Screen& screen, std::string_view entry);

}  // namespace vkr
