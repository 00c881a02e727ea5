// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/window_look.h"

#include <algorithm>
#include <iterator>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "persistence/look_file.h"
#include "scenario/messages.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Keeps the window's look in two places at once, the screen and the record in game.look, so that
// an earlier look can be brought back. The change functions write both, and showLook compares the
// record with a target and sends the screen only the differences. savedLookOf and showSavedLook
// turn the record and the drawing layer into their saved form and back, the latter by way of
// showLook. An unset entry stands for the look the window was made with.
constexpr uint32_t kMaroon = 0x000080;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;
constexpr std::string_view kWindowFont = "MS Sans Serif";

// A colour of the table as the window was made: the light style's, but for
// the debug heading's maroon and the Next and inventory buttons' captions,
// which the options make white (flat buttons) or black.
uint32_t madeColor(const Game& game, std::size_t row) {
    const StyleRow& made = styleTable()[row];
    if (made.control == "Label3") return kMaroon;
    // The option is read at each call, so what an unset row stands for follows transparentButtons
    // instead of a stored colour.
    if (made.control == "SpeedButton1" || made.control == "SpeedButton2")
        return game.options.transparentButtons ? kWhite : kBlack;
    return made.light;
}

// Resolves an unset row to its made colour, so that showLook finds no difference between a row
// never set and one set to the very colour it was made with.
uint32_t shownColor(const Game& game, const WindowLook& look, std::size_t row) {
    return look.colors[row].value_or(madeColor(game, row));
}

// The record holds Windows-1251 and the stage takes UTF-8, so the conversion happens here, on the
// way to the screen.
std::string shownCaption(const WindowLook& look) {
    return look.nextCaption ? cp1251ToUtf8(*look.nextCaption)
                            : std::string(text::kNextButtonAtStart);
}

std::string shownFont(const WindowLook& look) {
    return look.narrationFont ? cp1251ToUtf8(*look.narrationFont) : std::string(kWindowFont);
}

// "Memo1 background", as the file beside the autosave names a colour.
std::string colorName(const StyleRow& row) {
    // This text is the key in SavedLook::colors, built alike for writing and for looking up; a
    // change to its form would leave colours saved earlier unmatched.
    return std::string(row.control) + (row.role == ColorRole::Background ? " background" : " text");
}

// Read in both directions: savedLookOf goes from content to drawing, and showSavedLook goes back
// and uses the row it finds without testing for the end, so each SavedLook::Drawing value needs a
// row here.
constexpr std::pair<DrawingLayer::Content, SavedLook::Drawing> kDrawings[] = {
    {DrawingLayer::Content::None, SavedLook::Drawing::None},
    {DrawingLayer::Content::Blank, SavedLook::Drawing::Blank},
    {DrawingLayer::Content::Bitmap, SavedLook::Drawing::Bitmap},
};
static_assert(SavedLook::kDrawingPixels == DrawingLayer::kWidth * DrawingLayer::kHeight);

}  // namespace

// The record must change along with the control: showLook trusts it to say what the screen shows,
// and would skip a colour changed on the screen alone.
void changeStyleColor(Game& game, Screen& screen, std::size_t styleRow, uint32_t color) {
    const StyleRow& row = styleTable()[styleRow];
    game.look.colors[styleRow] = color;
    screen.stage().setControlColor(row.control, row.role, color);
}

void changeNarrationColor(Game& game, Screen& screen, ColorRole role, uint32_t color) {
    // The narration's colours are recorded in the Memo1 rows of the style table, though the stage
    // sets them through calls of their own.
    game.look.colors[styleRowOf("Memo1", role)] = color;
    if (role == ColorRole::Background) {
        screen.stage().setNarrationColor(color);
    } else {
        screen.stage().setNarrationTextColor(color);
    }
}

void changeNextCaption(Game& game, Screen& screen, const std::string& caption) {
    game.look.nextCaption = caption;
    screen.stage().setNextCaption(cp1251ToUtf8(caption));
}

void changeNarrationFont(Game& game, Screen& screen, const std::string& face) {
    game.look.narrationFont = face;
    screen.stage().setNarrationFont(cp1251ToUtf8(face));
}

void changeInventoryButton(Game& game, Screen& screen, bool shown) {
    game.look.inventoryButtonShown = shown;
    screen.inventory().setInventoryButtonVisible(shown);
}

// A foreground picture the target did not clear is the one the restore
// showed from its path, if any.
void showLook(Game& game, Screen& screen, const WindowLook& target) {
    // Copied because game.look is overwritten below while the old foreground state is still
    // needed.
    const WindowLook shown = game.look;
    for (std::size_t i = 0; i < kStyleRows; ++i) {
        const uint32_t color = shownColor(game, target, i);
        // Even when the screen needs no change, the record still takes the target's entry, set or
        // unset, at the end.
        if (color == shownColor(game, shown, i)) continue;
        const StyleRow& row = styleTable()[i];
        screen.stage().setControlColor(row.control, row.role, color);
    }
    if (shownCaption(target) != shownCaption(shown))
        screen.stage().setNextCaption(shownCaption(target));
    if (shownFont(target) != shownFont(shown)) screen.stage().setNarrationFont(shownFont(target));
    if (target.inventoryButtonShown != shown.inventoryButtonShown)
        screen.inventory().setInventoryButtonVisible(target.inventoryButtonShown);
    if (target.foregroundBlank && !shown.foregroundBlank) screen.stage().clearForeground();
    game.look = target;
    // Blank if either look was. With the target not blank and the shown look blank, nothing here
    // puts a picture up, so the record stays blank; with the target blank, the line above has
    // cleared it.
    game.look.foregroundBlank = target.foregroundBlank || shown.foregroundBlank;
}

SavedLook savedLookOf(const Game& game) {
    SavedLook saved;
    for (std::size_t i = 0; i < kStyleRows; ++i) {
        // Unset rows are left out, so they come back unset and again take whatever colour
        // madeColor gives then.
        if (game.look.colors[i]) saved.colors[colorName(styleTable()[i])] = *game.look.colors[i];
    }
    saved.nextCaption = game.look.nextCaption;
    saved.narrationFont = game.look.narrationFont;
    saved.inventoryButtonShown = game.look.inventoryButtonShown;
    saved.foregroundBlank = game.look.foregroundBlank;
    for (const auto& [content, drawing] : kDrawings) {
        if (content == game.drawing.content()) saved.drawing = drawing;
    }
    saved.pixels = game.drawing.pixels();
    return saved;
}

// Colours of controls the table does not name are passed over.
void showSavedLook(Game& game, Screen& screen, const SavedLook& saved) {
    WindowLook target;
    for (std::size_t i = 0; i < kStyleRows; ++i) {
        const auto found = saved.colors.find(colorName(styleTable()[i]));
        if (found != saved.colors.end()) target.colors[i] = found->second;
    }
    target.nextCaption = saved.nextCaption;
    target.narrationFont = saved.narrationFont;
    target.inventoryButtonShown = saved.inventoryButtonShown;
    target.foregroundBlank = saved.foregroundBlank;
    showLook(game, screen, target);
    const auto content =
        std::find_if(std::begin(kDrawings), std::end(kDrawings), [&](const auto& pair) {
            return pair.second == saved.drawing;
        })->first;
    // Kind and pixels must both match before the redraw is skipped, since equal pixels alone do
    // not tell one kind of content from another.
    if (content == game.drawing.content() && saved.pixels == game.drawing.pixels()) return;
    game.drawing.restore(content, saved.pixels);
    screen.stage().showDrawing(game.drawing);
}

}  // namespace vkr
