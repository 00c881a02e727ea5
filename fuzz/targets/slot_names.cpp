// SPDX-License-Identifier: GPL-2.0-or-later
// info.gmt, the names of the three save slots: read on bytes, written and read
// again, shown by the save/load window, and written by its Save button and
// the save with the fuzzed lines typed into the name fields.

#include "persistence/slot_names.h"
#include "fuzz_support.h"
#include "interpreter/save_slots.h"
#include "recording_screen.h"
#include "scenario/lines.h"
#include "scenario/paths.h"

namespace vkr::fuzz {
namespace {

// Three lines of the input as the player might type them, of any length.
std::array<std::string, 3> typedNames(std::string_view bytes) {
    LineReader lines(bytes);
    std::array<std::string, 3> names;
    for (auto& name : names)
        name = lines.line();
    return names;
}

void checkSaveButton(Game& game, Screen& screen, std::string_view bytes) {
    const std::array<std::string, 3> typed = typedNames(bytes);
    if (!guarded([&] { saveSlotChosen(game, screen, 3, typed); })) return;
    SlotNames expected;
    for (std::size_t i = 0; i < typed.size(); ++i)
        expected[i] = typed[i];
    require(game.saves.slotNames == expected, "the Save button kept other names");
    require(game.saves.szslot == 3, "the Save button chose another slot");
    // The names are written with the slot file, by the save.
    require(guarded([&] { saveGame(game, screen); }), "the save after the Save button failed");
    const auto written = readFile(scenarioFolder().scenarioPath() / "saves" / "info.gmt");
    require(written && readSlotNames(*written) == expected, "info.gmt reads back other names");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        const vkr::SlotNames names = vkr::readSlotNames(bytes);
        for (const auto& name : names)
            require(name.str().size() <= 30, "a slot name past 30");
        require(vkr::readSlotNames(vkr::writeSlotNames(names)) == names,
                "slot names written and read again differ");

        scenarioFolder().clear();
        scenarioFolder().write("saves/info.gmt", bytes);
        vkr::Game game;
        scenarioFolder().placeGame(game);
        RecordingScreen screen;
        guarded([&] { vkr::slotsWindowActivated(game, screen); });
        require(game.saves.slotNames == names, "the save/load window shows other names");
        checkSaveButton(game, screen, bytes);
        checkGame(game);
    });
    return 0;
}
