// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/drawing_layer.h"

#include <gtest/gtest.h>

#include <array>

namespace vkr {
namespace {

// Checks the drawing layer pixel by pixel: which points lines, rectangles and ellipses cover, what
// filling wipes, and what clearing leaves. Most tests draw on a fresh layer and then read single
// pixels or use drawnBounds, which measures everything that is not white. Colours go in with red
// in the lowest byte; the last test checks the swapped order and the transparency of the pixels
// handed out for display.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kWhite = DrawingLayer::kWhite;

// The box of the pixels that are not white.
struct Bounds {
    // The start values lie outside the 401 x 300 layer, so the first drawn pixel replaces them
    // all. On a blank layer they stay as they are and count is 0.
    int left = 1000, top = 1000, right = -1, bottom = -1;
    int count = 0;
};

Bounds drawnBounds(const DrawingLayer& layer) {
    Bounds b;
    for (int y = 0; y < DrawingLayer::kHeight; ++y) {
        for (int x = 0; x < DrawingLayer::kWidth; ++x) {
            // White drawn on purpose is not counted either, so shapes measured this way need
            // another colour.
            if (layer.pixel(x, y) == kWhite) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    }
    return b;
}

TEST(DrawingLayer, StartsWithoutAPictureAndCreatesAWhiteBitmapOnFirstUse) {
    DrawingLayer layer;
    EXPECT_EQ(layer.content(), DrawingLayer::Content::None);
    layer.setPixel(5, 5, kRed);
    ASSERT_EQ(layer.content(), DrawingLayer::Content::Bitmap);
    // The bitmap is 401 pixels wide, not 400, so the last column is x = 400.
    EXPECT_EQ(layer.pixels().size(), 401u * 300u);
    EXPECT_EQ(layer.pixel(5, 5), kRed);
    EXPECT_EQ(drawnBounds(layer).count, 1);
}

TEST(DrawingLayer, ALineLeavesOutItsEndPoint) {
    DrawingLayer layer;
    layer.line(10, 10, 20, 10, kRed);
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(layer.pixel(x, 10), kRed) << x;
    EXPECT_EQ(layer.pixel(20, 10), kWhite);
    // From 10 up to but not including 20 makes ten pixels. The diagonal below runs leftwards and
    // still drops its end, leaving five.
    EXPECT_EQ(drawnBounds(layer).count, 10);
    DrawingLayer diagonal;
    diagonal.line(30, 30, 25, 35, kRed);
    EXPECT_EQ(diagonal.pixel(30, 30), kRed);
    EXPECT_EQ(diagonal.pixel(25, 35), kWhite);
    EXPECT_EQ(drawnBounds(diagonal).count, 5);
}

TEST(DrawingLayer, ARectangleCoversX1ToX2MinusOne) {
    DrawingLayer layer;
    layer.rectangle(100, 100, 110, 105, kRed, false);
    const Bounds b = drawnBounds(layer);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.right, 109);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.bottom, 104);
    // Two full rows of 10 and, between them, two sides of 3 pixels: 26 in all, with no corner
    // counted twice.
    EXPECT_EQ(b.count, 2 * 10 + 2 * 3);
    EXPECT_EQ(layer.pixel(105, 102), kWhite);
}

TEST(DrawingLayer, AFilledRectangleWipesItsInsideToWhite) {
    DrawingLayer layer;
    layer.rectangle(0, 0, 50, 50, kRed, false);
    // Paints the square green first, so that white found inside the second rectangle must come
    // from its filling and not from an untouched layer.
    for (int y = 0; y < 50; ++y)
        layer.line(0, y, 50, y, 0x00FF00);
    layer.rectangle(10, 10, 20, 20, kRed, true);
    EXPECT_EQ(layer.pixel(10, 10), kRed);
    EXPECT_EQ(layer.pixel(19, 19), kRed);
    EXPECT_EQ(layer.pixel(15, 15), kWhite);
    // The right and bottom edges are exclusive, so (20, 20) is the first point outside and keeps
    // its green.
    EXPECT_EQ(layer.pixel(20, 20), 0x00FF00u);
}

TEST(DrawingLayer, AnEllipseIsInscribedInItsBox) {
    // The boxes are 40 x 30, 11 x 11 and 2 x 4, to cover even, odd and very small sizes.
    for (auto [x1, y1, x2, y2] :
         {std::array{50, 50, 90, 80}, std::array{10, 10, 21, 21}, std::array{5, 5, 7, 9}}) {
        DrawingLayer layer;
        layer.ellipse(x1, y1, x2, y2, kRed, false);
        const Bounds b = drawnBounds(layer);
        EXPECT_EQ(b.left, x1);
        EXPECT_EQ(b.right, x2 - 1);
        EXPECT_EQ(b.top, y1);
        EXPECT_EQ(b.bottom, y2 - 1);
        // The box 2 pixels wide is left out, as its outline has no room to curve away from the
        // corners.
        if (x2 - x1 > 4) {
            EXPECT_EQ(layer.pixel(x1, y1), kWhite) << "the corners stay free";
        }
    }
}

TEST(DrawingLayer, AFilledEllipseIsWhiteInside) {
    DrawingLayer layer;
    layer.rectangle(0, 0, 100, 100, kRed, false);
    for (int y = 0; y < 100; ++y)
        layer.line(0, y, 100, y, 0x00FF00);
    layer.ellipse(20, 20, 60, 60, kRed, true);
    EXPECT_EQ(layer.pixel(40, 40), kWhite);
    EXPECT_EQ(layer.pixel(20, 40), kRed);
    // This point is inside the box but outside the curve, so filling must leave it green.
    EXPECT_EQ(layer.pixel(21, 21), 0x00FF00u);
}

TEST(DrawingLayer, ShapesOutsideTheLayerAreClipped) {
    DrawingLayer layer;
    layer.line(-100, 150, 1000, 150, kRed);
    // Drawn after the line, since its filling has to wipe it. Its own border lies wholly outside
    // the layer and leaves no red.
    layer.rectangle(-50, -50, 9999, 9999, kRed, true);
    layer.ellipse(-500, -500, 500, 500, kRed, false);
    layer.setPixel(400, 0, kRed);
    // Column 401 is the first one outside, so this call must be ignored while the one before it
    // takes effect.
    layer.setPixel(401, 0, kRed);
    EXPECT_EQ(layer.pixel(400, 0), kRed);
    EXPECT_EQ(layer.pixel(0, 150), kWhite);  // wiped by the filled rectangle
}

TEST(DrawingLayer, ClearingLeavesTheBlankPictureAndTheNextDrawingStartsAfresh) {
    DrawingLayer layer;
    layer.line(0, 0, 100, 0, kRed);
    layer.clear();
    // A cleared layer is Blank, which differs from the None of a layer never drawn on; in both
    // states the next drawing gets a new white bitmap.
    EXPECT_EQ(layer.content(), DrawingLayer::Content::Blank);
    layer.setPixel(200, 200, kRed);
    ASSERT_EQ(layer.content(), DrawingLayer::Content::Bitmap);
    EXPECT_EQ(layer.pixel(0, 0), kWhite);
    EXPECT_EQ(drawnBounds(layer).count, 1);
}

}  // namespace
}  // namespace vkr

namespace vkr {
namespace {

TEST(DrawingLayer, IsShownSeeThroughWhereItHasItsBottomLeftColour) {
    DrawingLayer layer;
    // Sets the colour that will be see-through: shownPixels takes it from the bottom-left corner,
    // here green instead of the usual white.
    layer.setPixel(0, DrawingLayer::kHeight - 1, 0x00FF00);  // green, in 0x00BBGGRR
    layer.setPixel(10, 10, kRed);
    layer.setPixel(20, 20, 0x00FF00);
    const std::vector<uint32_t> shown = layer.shownPixels();
    // The pixels lie row by row from the top, so (10, 10) is at 10 * 401 + 10 = 4020.
    const auto at = [&](int x, int y) { return shown[std::size_t(y * DrawingLayer::kWidth + x)]; };
    EXPECT_EQ(at(10, 10), 0xFFFF0000u) << "red, opaque, as 0xAARRGGBB";
    // A see-through pixel is zero as a whole, with its green removed as well as its alpha.
    EXPECT_EQ(at(20, 20), 0u) << "the bottom-left colour is see-through anywhere";
    EXPECT_EQ(at(5, 5), 0xFFFFFFFFu) << "white is opaque when it is not that colour";
}

}  // namespace
}  // namespace vkr
