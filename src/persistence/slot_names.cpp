// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/slot_names.h"

#include "persistence/field_lines.h"
#include "scenario/lines.h"

namespace vkr {

std::string writeSlotNames(const SlotNames& names) {
    std::string out;
    for (const auto& name : names)
        appendTextLine(out, name);
    return out;
}

// The loop fills the array in the order writeSlotNames walks it, so the first line becomes
// names[0]; the length limit comes from the element type of SlotNames.
SlotNames readSlotNames(std::string_view bytes) {
    LineReader in(bytes);
    SlotNames names;
    for (auto& name : names)
        name = in.field(SlotNames::value_type::bound);
    return names;
}

}  // namespace vkr
