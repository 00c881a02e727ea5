// SPDX-License-Identifier: GPL-2.0-or-later
#include "slot_checks.h"

#include <optional>

#include "fuzz_support.h"
#include "interpreter/save_slots.h"
#include "persistence/places.h"
#include "persistence/slot_names.h"
#include "scenario/paths.h"

namespace vkr::fuzz {
namespace {

// Runs a load or a save and compares the outcome with one worked out separately from the file's
// bytes. A load is checked against a copy of the earlier game restored from the slot file, a save
// against the files before it and the game read back after it. Both use the slot that szslot holds
// on entry. parsed gives none both for absent bytes and for bytes that readSlotFile refuses.
std::optional<SavedGame> parsed(const std::optional<std::string>& bytes) {
    std::optional<SavedGame> game;
    if (bytes) guarded([&] { game = readSlotFile(*bytes); });
    return game;
}

void requireNoTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that cannot be opened sets error and ends the loop without a finding.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp") != std::string::npos) finding("a temporary file stayed: " + name);
    }
}

}  // namespace

void loadSlotChecked(Game& game, Screen& screen) {
    // Read before loadGame runs, so the expected game does not depend on what the load did.
    const auto bytes = readFile(slotFile(game.scenario, game.saves.szslot));
    const Game before = game;
    const bool loaded = guarded([&] { loadGame(game, screen); });
    Game expected = before;
    const auto saved = parsed(bytes);
    // In every other case expected stays the earlier game, even when the load ran to its end but
    // the bytes hold no readable game.
    if (loaded && saved) restoreSavedGame(expected, *saved);
    require(sameGame(game, expected), loaded ? "a loaded slot file did not give its game whole"
                                             : "a slot file that failed to load changed the game");
    checkBounds(game);
}

void saveSlotChecked(Game& game, Screen& screen) {
    const auto file = slotFile(game.scenario, game.saves.szslot);
    const auto namesFile = slotNamesFile(game.scenario);
    // Both files are read before the save, as it may replace them.
    const auto previous = readFile(file);
    const auto previousNames = readFile(namesFile);
    const bool saved = guarded([&] { saveGame(game, screen); });
    const auto written = readFile(file);
    if (!saved) {
        require(written == previous, "a failed save changed the previous slot file");
        require(readFile(namesFile) == previousNames, "a failed save changed the slot names");
    } else {
        require(readFile(namesFile) == writeSlotNames(game.saves.slotNames),
                "a save wrote other slot names");
        const auto back = parsed(written);
        // A game saved at position 10 must come back at 11; one at -1 must be refused when read.
        const std::optional<int32_t> resumed = resumedPosition(game.interp.tpos);
        if (!resumed) {
            require(!back, "a game saved outside the script reads back");
        } else {
            require(back.has_value(), "a saved game that does not read back");
            SavedGame expected = savedGameOf(game);
            // savedGameOf describes the game as it stands, so its position is moved on before the
            // comparison.
            expected.tpos = *resumed;
            require(*back == expected, "a saved game reads back as another game");
        }
    }
    requireNoTemporaryFiles(file.parent_path());
}

}  // namespace vkr::fuzz
