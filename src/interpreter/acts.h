// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The acts of a player, as a recording of the play writes them and vkr-walk
// reads them: one per line, a name and, for some, an argument after a blank.
// The windows' recorder, vkr-walk's reader and its --help all read this
// table.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vkr {

enum class ActKind : uint8_t {
    Next,
    Choose,
    Name,
    Inventory,
    Item,
    SlideShow,
    Interval,
    FullScreen,
    Time,
    Back,
    History,
    Slots,
    Ok,
    Cancel,
    Save,
    Load,
    SlotName,
    Close,
    Dump,
    Key,
    Zoom,
    Expect,
    ExpectVar,
    ExpectItem,
    SetVar,
    SetItem,
    Start,
    Continue,
    LoadGame,
    Exit,
};

struct Act {
    ActKind kind;
    std::string_view name;
    std::string_view argument;  // what follows the name, as --help shows it; empty: nothing
    std::string_view help;      // English, its lines joined by '\n'
};

std::span<const Act> actTable();
const Act& actOf(ActKind kind);

// The line of an act: its name, then a blank and the argument when the act
// takes one (also an empty one: "name " for an empty name).
std::string actLine(ActKind kind, std::string_view argument = {});

struct ActLine {
    ActKind kind;
    std::string argument;  // the text after the name and one blank, possibly empty
};

// The act a line names; nothing when it names none, or gives an argument to
// an act that takes none.
std::optional<ActLine> readActLine(std::string_view line);

}  // namespace vkr
