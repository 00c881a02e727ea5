// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG painter's document where its drawing cannot be checked against the windows' by Qt
// SVG, which draws neither clip paths nor patterns before Qt 6.7 and no text decorations at
// all: the clip's groups, the tiles of hatches and bitmap brushes, the lines of underlined
// and struck-out text, and text that XML would not take as it is. Plain C++, as the painter.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictures/metafile/svg_painter.h"

namespace vkr::metafile {
namespace {

Path boxPath(Box box) {
    return {FillRule::Winding, {AddBox{box}}, {}};
}

// Every occurrence of `part` in `text`, as offsets.
std::vector<std::size_t> offsetsOf(const std::string& text, const std::string& part) {
    std::vector<std::size_t> found;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        found.push_back(at);
    return found;
}

// A bitmap of one colour.
class Plain final : public Bitmap {
  public:
    Plain(int width, int height, std::uint32_t pixel)
        : Bitmap(width, height), pixels_(std::size_t(width), pixel) {}
    const std::uint32_t* row(int) const override { return pixels_.data(); }

  private:
    std::vector<std::uint32_t> pixels_;
};

TEST(SvgPainterTest, ClipsNarrowInNestedGroupsUntilARestoreWidensThem) {
    SvgPainter painter(100, 100);
    painter.save();
    painter.intersectClip({10, 20, 30, 40.5});
    painter.drawPath(boxPath({0, 0, 50, 50}), Pen::none(), Brush::solid({255, 0, 0}));
    painter.intersectClip({0, 0, 25, 25});
    painter.fillBox({1, 1, 5, 5}, {0, 0, 255});
    painter.restore();
    painter.fillBox({60, 60, 5, 5}, {0, 255, 0});
    const std::string svg = painter.document();

    EXPECT_NE(svg.find("<clipPath id=\"c1\"><rect x=\"10\" y=\"20\" width=\"30\" "
                       "height=\"40.5\"/></clipPath>"),
              std::string::npos)
        << svg;
    const std::size_t outer = svg.find("<g clip-path=\"url(#c1)\">"),
                      inner = svg.find("<g clip-path=\"url(#c2)\">"),
                      red = svg.find("fill=\"#ff0000\""), blue = svg.find("fill=\"#0000ff\""),
                      green = svg.find("fill=\"#00ff00\"");
    ASSERT_NE(inner, std::string::npos) << svg;
    EXPECT_LT(outer, red);
    EXPECT_LT(red, inner);
    EXPECT_LT(inner, blue);
    // Both groups close before what follows the restore.
    const std::vector<std::size_t> closes = offsetsOf(svg, "</g>");
    ASSERT_EQ(closes.size(), 2u) << svg;
    EXPECT_LT(blue, closes[0]);
    EXPECT_LT(closes[1], green);
}

TEST(SvgPainterTest, HatchesAreTilesOfTheWindowsPixels) {
    struct Case {
        Hatch hatch;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {Hatch::Horizontal, {"M0 3h8v1h-8z"}},
        {Hatch::Vertical, {"M4 0h1v8h-1z"}},
        {Hatch::ForwardDiagonal, {"M0 0h1v1h-1z", "M7 7h1v1h-1z"}},
        {Hatch::BackwardDiagonal, {"M7 0h1v1h-1z", "M0 7h1v1h-1z"}},
        {Hatch::Cross, {"M0 3h8v1h-8z", "M4 0h1v8h-1z"}},
        {Hatch::DiagonalCross, {"M0 0h1v1h-1z", "M7 0h1v1h-1z"}},
    };
    for (const Case& test : cases) {
        SvgPainter painter(20, 20);
        Brush brush = Brush::solid({1, 2, 3});
        brush.kind = Brush::Kind::Hatched;
        brush.hatch = test.hatch;
        painter.drawPath(boxPath({0, 0, 20, 20}), Pen::none(), brush);
        painter.drawPath(boxPath({5, 5, 10, 10}), Pen::none(), brush);
        const std::string svg = painter.document();
        EXPECT_EQ(offsetsOf(svg,
                            "<pattern id=\"h1\" patternUnits=\"userSpaceOnUse\" "
                            "width=\"8\" height=\"8\">")
                      .size(),
                  1u)
            << svg;
        EXPECT_EQ(offsetsOf(svg, "fill=\"url(#h1)\"").size(), 2u) << svg;
        EXPECT_NE(svg.find("\" fill=\"#010203\"/></pattern>"), std::string::npos) << svg;
        for (const std::string& cell : test.cells)
            EXPECT_NE(svg.find(cell), std::string::npos) << int(test.hatch) << ": " << svg;
    }
}

TEST(SvgPainterTest, ABitmapBrushIsOneTileOfItsPixelsFromThePicturesCorner) {
    SvgPainter painter(50, 50);
    Brush brush;
    brush.kind = Brush::Kind::Pattern;
    brush.pattern = std::make_shared<Plain>(6, 3, 0xFF102030);
    painter.drawPath(boxPath({0, 0, 20, 20}), Pen::none(), brush);
    painter.drawPath(boxPath({30, 30, 10, 10}), Pen::none(), brush);
    const std::string svg = painter.document();
    EXPECT_EQ(offsetsOf(svg,
                        "<pattern id=\"p1\" patternUnits=\"userSpaceOnUse\" width=\"6\" "
                        "height=\"3\"><image width=\"6\" height=\"3\" "
                        "xlink:href=\"data:image/png;base64,iVBORw0KGgo")
                  .size(),
              1u)
        << svg;
    EXPECT_EQ(offsetsOf(svg, "fill=\"url(#p1)\"").size(), 2u);
    EXPECT_NE(svg.find("image{image-rendering:pixelated}"), std::string::npos);
}

Text textOf(std::string characters) {
    Text text;
    text.origin = {10, 20};
    text.font.family = "Serif & Co's";
    text.font.pixelSize = 16;
    text.metrics = FontMetrics{12, 4, 16, 1.2, 1};
    text.baseline = 12;
    text.pieces = {{0.5, std::move(characters), 30.8}};
    return text;
}

TEST(SvgPainterTest, TextIsEscapedAndItsLinesDrawnWhereTheWindowsDrawThem) {
    SvgPainter painter(100, 100, [](const Font&) { return std::string("Liberation Serif"); });
    Text text = textOf(std::string("a<b & \x01\"c\""));
    text.font.underline = true;
    text.font.strikeOut = true;
    painter.drawText(text);
    const std::string svg = painter.document();

    EXPECT_NE(svg.find("<text x=\"0.5\" y=\"12\">a&lt;b &amp; &quot;c&quot;</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
    // The family as the font asks for it, and for browsers the one the desktop draws it in.
    EXPECT_NE(svg.find("class=\"f1\" font-family=\"'Serif &amp; Co\\'s'\""), std::string::npos)
        << svg;
    EXPECT_NE(svg.find(".f1{font-family:'Serif &amp; Co\\'s','Liberation Serif'}"),
              std::string::npos)
        << svg;
    // From pixel 0 to pixel 31: the underline a row below the baseline's (1.2 rounded up,
    // and a half), the strike-out line a third of the ascent above it.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"14\" width=\"31\" height=\"1\"/>"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"8\" width=\"31\" height=\"1\"/>"), std::string::npos)
        << svg;
}

TEST(SvgPainterTest, ThickLinesOfTextAreAsWideAsTheFontsLines) {
    SvgPainter painter(100, 100);
    Text text = textOf("x");
    text.font.underline = true;
    text.metrics->lineWidth = 2;
    painter.drawText(text);
    EXPECT_NE(painter.document().find("<rect x=\"0\" y=\"13.5\" width=\"31\" height=\"2\"/>"),
              std::string::npos)
        << painter.document();
}

// What a picture draws past the largest document is left out; the document stays whole.
TEST(SvgPainterTest, ADocumentStopsGrowingAtItsLimit) {
    SvgPainter painter(100, 100);
    Path zigzag{FillRule::OddEven, {Polygon{0, 10000, false}}, {}};
    for (int i = 0; i < 10000; ++i)
        zigzag.points.push_back({double(i % 100), double(i % 2 * 99)});
    painter.intersectClip({0, 0, 50, 50});
    // Each at least 60 kB.
    for (std::size_t drawn = 0; drawn <= SvgPainter::kLargestDocument; drawn += 60000)
        painter.drawPath(zigzag, Pen::none(), Brush::solid({1, 2, 3}));
    painter.fillBox({0, 0, 10, 10}, {4, 5, 6});
    const std::string svg = painter.document();
    EXPECT_LT(svg.size(), SvgPainter::kLargestDocument + 300000);
    EXPECT_EQ(svg.find("#040506"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");
}

}  // namespace
}  // namespace vkr::metafile
