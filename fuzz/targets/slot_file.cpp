// SPDX-License-Identifier: GPL-2.0-or-later
// A slot file: read on bytes, written and read again, then loaded by the
// launcher's load timer into a game in progress and saved into another slot.
// A bad file changes nothing; a good one gives its game whole; no save is lost.

#include "fuzz_support.h"
#include "persistence/places.h"
#include "recording_screen.h"
#include "scenario/paths.h"
#include "slot_checks.h"

namespace vkr::fuzz {
namespace {

// A game in progress, every saved field set, so that a partial load shows.
Game gameInProgress() {
    Game game;
    scenarioFolder().placeGame(game);
    Scenario& s = game.scenario;
    s.scriptFile = "script.txt";
    s.title = "title";
    for (std::size_t i = 0; i < s.scriptLines.size(); ++i)
        s.scriptLines[i] = "line " + std::to_string(i);
    for (std::size_t i = 0; i < s.variables.size(); ++i)
        s.variables[i] = static_cast<int32_t>(i) - 50;
    for (Item& item : s.items) {
        item.name = "name";
        item.count = 7;
        item.description = "description";
        item.picture = "picture.bmp";
    }
    s.playerName = "player";
    s.backgroundPath = "background";
    s.picturePath = "picture";
    s.musicPath = "music";
    s.reservedText = "reserved";
    game.interp = {12, 21, 0, 2, 14, 0};
    game.questionText = "question";
    return game;
}

void checkRoundTrip(const SavedGame& read) {
    checkBounds(read);
    const std::string written = writeSlotFile(read);
    const std::optional<int32_t> resumed = resumedPosition(read.tpos);
    SavedGame expected = read;
    expected.tpos = resumed.value_or(read.tpos);
    bool same = false;
    const bool readBack = guarded([&] { same = readSlotFile(written) == expected; });
    if (!resumed) {
        // Read at the script's last line, a game resumes past it.
        require(!readBack, "a slot file stored past the script was read");
        return;
    }
    require(readBack, "a slot file written from a read one does not read");
    require(same, "a slot file written from a read one reads as another game");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        guarded([&] { checkRoundTrip(vkr::readSlotFile(bytes)); });

        scenarioFolder().clear();
        scenarioFolder().write("saves/sv1.gms", bytes);
        static const vkr::Game before = gameInProgress();
        vkr::Game game = before;
        RecordingScreen screen;
        game.saves.szslot = 1;
        loadSlotChecked(game, screen);
        game.saves.szslot = 2;
        saveSlotChecked(game, screen);
        const auto kept = vkr::readFile(vkr::slotFile(game.scenario, 1));
        require(kept && *kept == bytes, "saving slot 2 changed slot 1");
        checkGame(game);
    });
    return 0;
}
