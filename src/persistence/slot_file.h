// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A saved game: the slot file "sv1.gms" to "sv3.gms" in the scenario's
// "saves" folder. 1508 lines ended by CR LF, Windows-1251 bytes as held,
// integers in decimal; no header, version mark or checksum.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/messages.h"
#include "scenario/model.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {

struct SavedGame {
    // Written as it stands; readSlotFile gives back the position to resume at.
    int32_t tpos = 0;
    Bounded<100> reservedText;
    Bounded<200> backgroundPath;
    Bounded<200> picturePath;
    Bounded<200> musicPath;
    Bounded<20> playerName;
    // Written from the question box's one line; a load shows it as the
    // narration, not the narration that was on screen when the game was saved.
    std::string questionLine;
    std::array<std::string, kScriptLines> scriptLines;
    std::array<int32_t, kVariables> variables{};
    std::array<Item, kItems> items;
    bool operator==(const SavedGame&) const = default;
};

// What the writer makes of the longest fields, four times over: the 1000
// script lines of a script's longest, the question line of one of them.
inline constexpr TextFileKind kSlotFile{text::kSlotFileKind, std::uintmax_t(4) << 20};

// "sv1.gms" for slot 1, and so on.
std::string slotFileName(int slot);

std::string writeSlotFile(const SavedGame& game);

// The whole file is parsed before anything is returned, so a load takes
// effect whole or not at all. Past the end of the bytes come empty texts and
// zeros. An integer field that holds no integer throws InputError; a stored
// position outside script lines 0 to 999 throws FileError.
SavedGame readSlotFile(std::string_view bytes);

}  // namespace vkr
