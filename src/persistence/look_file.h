// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The look of the game window beside the autosave: "auto.look" in the
// scenario's "saves" folder, which a slot file cannot hold. UTF-8, one
// "key=value" a line, ended by CR LF:
//   next=TEXT                      the Next button's caption, when a script set it
//   font=FACE                      the narration's font, when a script set it
//   inventory button=0|1
//   foreground=shown|blank
//   colour CONTROL ROLE=NUMBER     a colour of the style table a script set
//                                  (ROLE: background or text)
//   drawing=none|blank|bitmap
//   pixels=N*RRGGBB ...            a bitmap's colours row by row, in runs of
//                                  N pixels of one colour value (hexadecimal)

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vkr {

struct SavedLook {
    enum class Drawing { None, Blank, Bitmap };
    static constexpr std::size_t kDrawingPixels = 401 * 300;

    std::map<std::string, uint32_t> colors;    // "Memo1 background": the colour value
    std::optional<std::string> nextCaption;    // Windows-1251
    std::optional<std::string> narrationFont;  // Windows-1251
    bool inventoryButtonShown = false;
    bool foregroundBlank = true;
    Drawing drawing = Drawing::None;
    std::vector<uint32_t> pixels;  // kDrawingPixels of them for a bitmap
    bool operator==(const SavedLook&) const = default;
};

// The most a look file holds, a drawing of pixels all unlike their
// neighbours with room to spare; a larger one is no look of the program's.
inline constexpr std::uintmax_t kLargestLookFile = std::uintmax_t(4) << 20;

std::string writeLookFile(const SavedLook& look);

// None for a file that is damaged: a line of a known key whose value does
// not read, or a bitmap whose runs are not its pixels exactly. Lines of
// other keys are passed over.
std::optional<SavedLook> readLookFile(std::string_view bytes);

}  // namespace vkr
