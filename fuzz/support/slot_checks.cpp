#include "slot_checks.h"

#include <optional>

#include "fuzz_support.h"
#include "interpreter/save_slots.h"
#include "persistence/places.h"
#include "scenario/paths.h"

namespace vkr::fuzz {
namespace {

std::optional<SavedGame> parsed(const std::optional<std::string>& bytes) {
    std::optional<SavedGame> game;
    if (bytes) guarded([&] { game = readSlotFile(*bytes); });
    return game;
}

void requireNoTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp") != std::string::npos || name.ends_with(".next"))
            finding("a temporary file stayed: " + name);
    }
}

}  // namespace

void loadSlotChecked(Game& game, Screen& screen) {
    const auto bytes = readFile(slotFile(game.scenario, game.saves.szslot));
    const Game before = game;
    const bool loaded = guarded([&] { loadGame(game, screen); });
    Game expected = before;
    const auto saved = parsed(bytes);
    if (loaded && saved) restoreSavedGame(expected, *saved);
    require(sameGame(game, expected), loaded ? "a loaded slot file did not give its game whole"
                                             : "a slot file that failed to load changed the game");
    checkBounds(game);
}

void saveSlotChecked(Game& game, Screen& screen) {
    const auto file = slotFile(game.scenario, game.saves.szslot);
    const auto previous = readFile(file);
    const bool saved = guarded([&] { saveGame(game, screen); });
    const auto written = readFile(file);
    if (!saved) {
        require(written == previous, "a failed save changed the previous slot file");
    } else {
        const auto back = parsed(written);
        require(back.has_value(), "a saved game that does not read back");
        SavedGame expected = savedGameOf(game);
        expected.tpos = resumedPosition(expected.tpos);
        require(*back == expected, "a saved game reads back as another game");
    }
    requireNoTemporaryFiles(file.parent_path());
}

}  // namespace vkr::fuzz
