// SPDX-License-Identifier: GPL-2.0-or-later
// inventory.gmt: records of four lines whose index, count or name may be
// anything. No index may reach past the table, and every text keeps its bound.

#include "fuzz_support.h"
#include "scenario/scenario_files.h"

namespace vkr::fuzz {
namespace {

// Items a scenario loaded earlier: every field set, so that a record written
// to the wrong place shows.
std::array<Item, kItems> earlierItems() {
    std::array<Item, kItems> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].name = "item " + std::to_string(i);
        items[i].count = static_cast<int32_t>(i);
        items[i].description = "description";
        items[i].picture = "picture.bmp";
    }
    return items;
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        static const std::array<vkr::Item, vkr::kItems> before = earlierItems();
        vkr::Game game;
        game.scenario.items = before;
        guarded([&] { vkr::readInventory(asBytes(data, size), game.scenario.items); });
        checkGame(game);
    });
    return 0;
}
