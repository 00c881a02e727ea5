// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/slot_overview.h"

#include <filesystem>
#include <system_error>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "persistence/places.h"
#include "persistence/slot_names.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// Gathers each slot's name and save time, and asks before a save replaces a slot that holds a
// game. The question is built from the same overview the window shows, so both judge a slot
// occupied by the modification time of its file.
std::optional<std::chrono::system_clock::time_point> savedAt(const std::filesystem::path& file) {
    if (!fileExists(file)) return std::nullopt;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    // By the two clocks' distance now: the web build's libc++ has no file_clock::to_sys.
    const auto since = written - std::filesystem::file_time_type::clock::now();
    // A file written 60 seconds ago gives since = -60 s, hence the system clock's now less 60 s.
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

}  // namespace

std::array<SlotOverview, 3> slotOverview(const Game& game) {
    // When the saves folder is a link, neither the names nor the slot files are read: each slot
    // gets its default name and no time, so overwriteAgreed asks nothing.
    const bool refused = savesFolderIsALink(game.scenario);
    // Names too many to be the program's are none: the save/load window says so.
    const auto stored =
        refused ? std::nullopt
                : readTextFileUpTo(slotNamesFile(game.scenario), kSlotNamesFile.largest).bytes;
    const auto names = stored ? std::optional(readSlotNames(*stored)) : std::nullopt;
    std::array<SlotOverview, 3> overview;
    for (std::size_t i = 0; i < overview.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        overview[i].name = names ? cp1251ToUtf8((*names)[i])
                                 : std::string(text::kSlotNameAtStart) + std::to_string(slot);
        if (!refused) overview[i].savedAt = savedAt(slotFile(game.scenario, slot));
    }
    return overview;
}

bool overwriteAgreed(const Game& game, Screen& screen, int slot) {
    // Slots count from 1 to 3, so slot 1 reads element 0.
    const SlotOverview chosen = slotOverview(game)[static_cast<std::size_t>(slot - 1)];
    if (!chosen.savedAt) return true;
    return screen.desktop().askOkCancel(std::string(text::kOverwriteStart) + chosen.name +
                                        std::string(text::kOverwriteEnd));
}

}  // namespace vkr
