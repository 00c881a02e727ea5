// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing on the drawing layer: one pixel, line, rectangle or ellipse a line.

#include "interpreter/arguments.h"
#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/screen.h"

namespace vkr {

// Turns one drawing line of the script into a change of the drawing layer, then hands the layer to
// the stage. The code in columns 6-7 picks the shape, and each filled shape shares a call with its
// outline twin.
void draw(StepContext& c) {
    const std::string_view code = columns(c.line, 6, 7);
    DrawingLayer& layer = c.game.drawing;
    if (code == "00") {
        layer.clear();
        c.screen.stage().showDrawing(layer);
        return;
    }
    const bool known = code == "01" || code == "02" || code == "03" || code == "04" ||
                       code == "05" || code == "06";
    // An unknown code leaves before any field is converted, with layer and stage untouched.
    if (!known) return;

    // Every field is converted before anything is drawn.
    const int x1 = number(c.line, 9, 12);
    const int y1 = number(c.line, 14, 17);
    if (code == "01") {
        // A pixel has no second point, so its colour starts at column 19 instead of 29.
        const uint32_t color = toColor(columns(c.line, 19, 38));
        layer.setPixel(x1, y1, color);
    } else {
        const int x2 = number(c.line, 19, 22);
        const int y2 = number(c.line, 24, 27);
        const uint32_t pen = toColor(columns(c.line, 29, 48));
        if (code == "02") layer.line(x1, y1, x2, y2, pen);
        if (code == "03" || code == "04") layer.rectangle(x1, y1, x2, y2, pen, code == "04");
        if (code == "05" || code == "06") layer.ellipse(x1, y1, x2, y2, pen, code == "06");
    }
    c.screen.stage().showDrawing(layer);
}

}  // namespace vkr
