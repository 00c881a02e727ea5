// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/drawing_layer.h"

#include <algorithm>
#include <cstdlib>

#include "scenario/appearance.h"

namespace vkr {
namespace {

// A shape's box with its corners in order; the right and bottom edges are
// outside it, as in the Windows drawing interface.
struct Box {
    int left, top, right, bottom;
    Box(int x1, int y1, int x2, int y2)
        : left(std::min(x1, x2)),
          top(std::min(y1, y2)),
          right(std::max(x1, x2)),
          bottom(std::max(y1, y2)) {}
    // A box from 5 to 5 holds no pixel, one from 5 to 6 is a single pixel wide.
    bool empty() const { return right - left < 1 || bottom - top < 1; }
};

}  // namespace

std::vector<uint32_t> DrawingLayer::shownPixels() const {
    std::vector<uint32_t> shown(pixels_.size());
    if (pixels_.empty()) return shown;
    // On a fresh bitmap this is white, so the white inside of a filled shape is see-through as
    // well. A shape whose pen covers the bottom-left pixel makes the pen's colour the see-through
    // one.
    const uint32_t seeThrough = rgbOfColor(pixel(0, kHeight - 1));
    std::transform(pixels_.begin(), pixels_.end(), shown.begin(), [seeThrough](uint32_t value) {
        const uint32_t rgb = rgbOfColor(value);
        return rgb == seeThrough ? 0u : 0xFF000000u | rgb;
    });
    return shown;
}

void DrawingLayer::clear() {
    content_ = Content::Blank;
    pixels_.clear();
}

// A bitmap that is not whole is none: the blank picture.
void DrawingLayer::restore(Content content, std::vector<uint32_t> pixels) {
    const bool whole = pixels.size() == static_cast<std::size_t>(kWidth) * kHeight;
    // Keeps the rule that pixels_ has all 401 x 300 values exactly while the content is a bitmap;
    // pixel() and plot() index it without looking at its size.
    content_ = content == Content::Bitmap && !whole ? Content::Blank : content;
    pixels_ = content_ == Content::Bitmap ? std::move(pixels) : std::vector<uint32_t>();
}

void DrawingLayer::prepareBitmap() {
    if (content_ == Content::Bitmap) return;
    pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, kWhite);
    content_ = Content::Bitmap;
}

void DrawingLayer::plot(int x, int y, uint32_t color) {
    // Shapes may reach outside the bitmap. Without the x test, x = 401 in row 0 would land on the
    // first pixel of row 1.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    pixels_[static_cast<std::size_t>(y * kWidth + x)] = color;
}

void DrawingLayer::setPixel(int x, int y, uint32_t color) {
    prepareBitmap();
    plot(x, y, color);
}

void DrawingLayer::line(int x1, int y1, int x2, int y2, uint32_t pen) {
    prepareBitmap();
    // Bresenham from the start point up to, not including, the end point.
    const long dx = std::labs(static_cast<long>(x2) - x1);
    const long dy = -std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // From (0,0) to (3,1) the error starts at 3 - 1 = 2, and the pixels set are (0,0), (1,0) and
    // (2,1). Both tests below use the same doubled error, so one pass can step in x and y
    // together.
    long error = dx + dy;
    long x = x1;
    long y = y1;
    while (x != x2 || y != y2) {
        plot(static_cast<int>(x), static_cast<int>(y), pen);
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void DrawingLayer::rectangle(int x1, int y1, int x2, int y2, uint32_t pen, bool filled) {
    // Done before the empty test, so even a shape without pixels turns a blank layer into a white
    // bitmap.
    prepareBitmap();
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    // Only the loop range is cut to the bitmap. The border test keeps the box's real edges, so a
    // side lying outside is not drawn along the bitmap's rim.
    const int lastX = std::min(box.right - 1, kWidth - 1);
    const int lastY = std::min(box.bottom - 1, kHeight - 1);
    for (int y = std::max(box.top, 0); y <= lastY; ++y) {
        for (int x = std::max(box.left, 0); x <= lastX; ++x) {
            const bool border =
                x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1;
            if (border) {
                plot(x, y, pen);
            } else if (filled) {
                plot(x, y, kWhite);
            }
        }
    }
}

void DrawingLayer::ellipse(int x1, int y1, int x2, int y2, uint32_t pen, bool filled) {
    prepareBitmap();
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    // A pixel lies inside when its centre lies within the ellipse that
    // touches the outer edges of the box's first and last pixels.
    const double cx = (box.left + box.right - 1) / 2.0;
    const double cy = (box.top + box.bottom - 1) / 2.0;
    // For a box from 0 to 4, cx is 1.5 and rx is 2, which puts pixels 0 and 3 at -0.75 and 0.75.
    // Empty boxes have returned already, so neither radius can be zero.
    const double rx = (box.right - box.left) / 2.0;
    const double ry = (box.bottom - box.top) / 2.0;
    const auto inside = [&](int x, int y) {
        if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const int firstY = std::max(box.top, 0);
    const int lastY = std::min(box.bottom - 1, kHeight - 1);
    const int firstX = std::max(box.left, 0);
    const int lastX = std::min(box.right - 1, kWidth - 1);
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            if (!inside(x, y)) continue;
            // The pen goes where at least one of the four direct neighbours is outside the
            // ellipse. Neighbours beyond the bitmap are judged by the same formula, so a cut-off
            // ellipse gets no outline along the cut.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge) {
                plot(x, y, pen);
            } else if (filled) {
                plot(x, y, kWhite);
            }
        }
    }
}

}  // namespace vkr
