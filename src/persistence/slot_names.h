// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The names of the three save slots: "info.gmt" in the scenario's "saves"
// folder, three lines of at most 30 characters, CR LF, Windows-1251.

#include <array>
#include <string>
#include <string_view>

#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {

using SlotNames = std::array<Bounded<30>, 3>;

inline constexpr std::string_view kSlotNamesFileName = "info.gmt";
// Three names, with room for what may follow them on their lines.
inline constexpr TextFileKind kSlotNamesFile{text::kSlotNamesFileKind, std::uintmax_t(64) << 10};

std::string writeSlotNames(const SlotNames& names);

// Each line gives its first 30 characters; lines missing at the end of a
// shorter file give empty names.
SlotNames readSlotNames(std::string_view bytes);

}  // namespace vkr
