// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The look of the game window as the script made it: the colours of the
// style table (which the narration box's own colours are rows of), the Next
// button's caption, the narration's font, whether the inventory button is
// shown and whether the foreground picture was cleared. The commands keep
// this record as they change the window, so that going back to a question
// and "Продолжить" can bring back the look of their moment; the drawing
// layer is kept beside it (Game::drawing). A slot's load leaves the look as
// it is, and so the record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "interpreter/presentation.h"

namespace vkr {

struct Game;
class Screen;
struct SavedLook;

struct WindowLook {
    // By the rows of the style table; none: as the window was made.
    std::array<std::optional<uint32_t>, kStyleRows> colors{};
    std::optional<std::string> nextCaption;    // Windows-1251; none: "ДАЛЕЕ>>>"
    std::optional<std::string> narrationFont;  // Windows-1251; none: the window's own
    bool inventoryButtonShown = false;
    bool foregroundBlank = true;  // none shown yet, or cleared
    bool operator==(const WindowLook&) const = default;
};

// The changes the commands make, on the screen and in the record.
void changeStyleColor(Game& game, Screen& screen, std::size_t styleRow, uint32_t color);
void changeNarrationColor(Game& game, Screen& screen, ColorRole role, uint32_t color);
void changeNextCaption(Game& game, Screen& screen, const std::string& caption);
void changeNarrationFont(Game& game, Screen& screen, const std::string& face);
void changeInventoryButton(Game& game, Screen& screen, bool shown);

// The window brought from the look it shows to `target`: only what differs
// is changed. The record is `target` afterwards.
void showLook(Game& game, Screen& screen, const WindowLook& target);

// As the file beside the autosave keeps it (the drawing layer with it), and
// brought back from there.
SavedLook savedLookOf(const Game& game);
void showSavedLook(Game& game, Screen& screen, const SavedLook& saved);

}  // namespace vkr
