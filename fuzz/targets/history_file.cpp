// SPDX-License-Identifier: GPL-2.0-or-later
// The story beside a saved game (sv1.txt, auto.txt): read on bytes, written
// and read again, loaded with its slot and continued with the autosave.
// Only UTF-8 reaches the Screen; the entries are bounded; a slot's load
// takes its history whole, the autosave's narration as it stood.

#include "persistence/history_file.h"
#include "fuzz_support.h"
#include "interpreter/autosave.h"
#include "interpreter/save_slots.h"
#include "persistence/places.h"
#include "recording_screen.h"

namespace vkr::fuzz {
namespace {

void checkRead(const SavedHistory& read) {
    require(read.entries.size() <= kHistoryLimit, "more entries than the history keeps");
    for (const HistoryEntry& entry : read.entries)
        require(isUtf8(entry.text), "an entry that is not UTF-8");
    require(isUtf8(read.narration), "a narration that is not UTF-8");
    require(readHistoryFile(writeHistoryFile(read)) == read,
            "a history written from a read one reads as another");
}

std::vector<HistoryEntry> entriesOf(const Game& game) {
    return {game.history.entries().begin(), game.history.entries().end()};
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        const vkr::SavedHistory read = vkr::readHistoryFile(bytes);
        checkRead(read);

        scenarioFolder().clear();
        const std::string slot = vkr::writeSlotFile(vkr::SavedGame{});
        scenarioFolder().write("saves/sv1.gms", slot);
        scenarioFolder().write("saves/sv1.txt", bytes);
        scenarioFolder().write("saves/auto.gms", slot);
        scenarioFolder().write("saves/auto.txt", bytes);
        vkr::Game game;
        scenarioFolder().placeGame(game);
        RecordingScreen screen;
        game.saves.szslot = 1;
        require(guarded([&] { vkr::loadGame(game, screen); }), "a slot did not load");
        // The slot's question line is empty: its narration adds no entry.
        require(entriesOf(game) == read.entries, "a slot's history loaded as another");
        require(guarded([&] { vkr::continueGame(game, screen); }), "the autosave did not load");
        require(game.history.narration() == read.narration,
                "the autosave's narration is not the one it was saved with");
        checkGame(game);
    });
    return 0;
}
