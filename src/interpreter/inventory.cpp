// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/inventory.h"

#include <string>
#include <vector>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "interpreter/showable.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {

// Turns the scenario's item table into a list of held names, then into one item's card. The list
// is built anew each time it opens, so it shows the counts of that moment. Names go out as UTF-8,
// but a chosen entry comes back in Windows-1251 and is compared with the stored name byte for
// byte.
void inventoryButton(Game& game, Screen& screen) {
    if (screen.inventory().isInventoryListShown()) {
        screen.inventory().hideInventory();
        return;
    }
    std::vector<std::string> names;
    for (const Item& item : game.scenario.items) {
        if (!item.name.empty() && item.count > 0) names.push_back(cp1251ToUtf8(item.name));
    }
    screen.inventory().showInventoryList(names);
}

void inventoryEntryChosen(Game& game, Screen& screen, std::string_view entry) {
    for (const Item& item : game.scenario.items) {
        if (item.name.str() != entry) continue;
        // An empty picture names the scenario folder itself, which is no file.
        const auto picture = scenarioFile(game.scenario, item.picture);
        ItemCard card;
        // A missing picture still gives a card, just without one. A file that exists but cannot be
        // shown throws MediaError before the card appears.
        if (fileExists(picture)) {
            requireShowable(screen, picture, MediaUse::Picture);
            card.picture = picture;
        }
        card.count = std::string(text::kItemCountPrefix) + std::to_string(item.count);
        card.name = cp1251ToUtf8(item.name);
        card.description = cp1251ToUtf8(item.description);
        screen.inventory().showItemCard(card);
        return;
    }
}

}  // namespace vkr
