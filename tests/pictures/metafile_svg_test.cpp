// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG of a WMF against the windows' own picture of it, for the sample files of the fixtures
// and the demo's, the SVG drawn by Qt SVG at the picture's size. Shapes and bitmaps must match
// pixel for pixel, but where an edge lies one pixel away (the two take their own curves for
// arcs): every pixel that differs has its colour next to it in the other drawing, and such
// pixels are at most one in 200. Text is compared by its ink, the pixels at least 64 levels
// away from the same drawing without characters: Qt SVG draws characters from outlines scaled
// down, without the hinting of the windows' text. The ink of each text lies where the
// windows' does across and two pixels of it up and down (the hinting), its amount is within a
// quarter (and 8 pixels), and its mean colour within 24 levels.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gui_environment.h"
#include "picture_fixtures.h"
#include "pictures/aliased_device.h"
#include "pictures/decoders.h"
#include "pictures/metafile/svg_painter.h"
#include "pictures/metafile/wmf_player.h"
#include "pictures/metafile_svg.h"
#include "pictures/picture_loader.h"
#include "pictures/qt_metafile_painter.h"
#include "scenario/errors.h"

namespace vkr {
namespace {

using namespace metafile;

// Hands every call on but the characters of text, and notes where each text lies.
class GlyphsLeftOut final : public MetafilePainter {
  public:
    GlyphsLeftOut(MetafilePainter& painter, const MetafileResources& resources)
        : painter_(painter), resources_(resources) {}

    const std::vector<QRect>& texts() const { return texts_; }

    void save() override { painter_.save(); }
    void restore() override { painter_.restore(); }
    void intersectClip(const Box& box) override { painter_.intersectClip(box); }
    void drawPath(const Path& path, const Pen& pen, const Brush& brush) override {
        painter_.drawPath(path, pen, brush);
    }
    void fillPath(const Path& path, Colour colour) override { painter_.fillPath(path, colour); }
    void fillBox(const Box& box, Colour colour) override { painter_.fillBox(box, colour); }
    void drawText(const Text& text) override {
        QTransform placed;
        placed.translate(text.origin.x, text.origin.y);
        placed.rotate(text.rotation);
        const FontMetrics font = resources_.metrics(text.font);
        QRectF cells;
        for (const Text::Piece& piece : text.pieces) {
            cells |= QRectF(piece.x, text.baseline - font.ascent,
                            resources_.advance(text.font, piece.text), font.height);
        }
        // Slanted letters reach a little past their cells.
        texts_.push_back(placed.mapRect(cells.normalized()).toAlignedRect().adjusted(-3, -3, 3, 3));
        Text withoutGlyphs = text;
        withoutGlyphs.pieces.clear();
        painter_.drawText(withoutGlyphs);
    }
    void drawBitmap(const Bitmap& bitmap, const Box& target, const Box& source) override {
        painter_.drawBitmap(bitmap, target, source);
    }

  private:
    MetafilePainter& painter_;
    const MetafileResources& resources_;
    std::vector<QRect> texts_;
};

QImage blankCanvas(QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

enum class Edges { Aliased, Antialiased };

// As a control shows an SVG: from its top-left corner at its own size, cut to the canvas;
// without antialiasing, as metafiles are drawn, or with it, for text.
QImage rendered(const std::string& svg, QSize canvasSize, Edges edges) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    EXPECT_TRUE(renderer.isValid());
    QImage canvas = blankCanvas(canvasSize);
    AliasedDevice aliased(canvas);
    QPainter painter;
    painter.begin(edges == Edges::Aliased ? static_cast<QPaintDevice*>(&aliased) : &canvas);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.viewBoxF().size()));
    return canvas;
}

struct Drawing {
    QImage picture;
    QImage withoutGlyphs;
};

struct Drawings {
    Drawing windows;
    QImage svgShapes;  // aliased, without characters
    Drawing svgText;   // antialiased
    std::vector<QRect> texts;
};

Drawings drawingsOf(const QByteArray& file) {
    const std::string_view bytes(file.constData(), std::size_t(file.size()));
    const WmfLayout layout = readWmfLayout(bytes).value();
    const QtMetafileResources resources;
    Drawings drawn;
    drawn.windows.picture = playWmf(file).image;
    const QSize size = drawn.windows.picture.size();
    drawn.windows.withoutGlyphs = blankCanvas(size);
    {
        QtMetafilePainter onCanvas(drawn.windows.withoutGlyphs, resources);
        GlyphsLeftOut painter(onCanvas, resources);
        playWmf(bytes, layout, painter, resources);
        drawn.texts = painter.texts();
    }
    SvgPainter svg(layout.width, layout.height);
    GlyphsLeftOut painter(svg, resources);
    playWmf(bytes, layout, painter, resources);
    drawn.svgShapes = rendered(svg.document(), size, Edges::Aliased);
    drawn.svgText = {rendered(wmfToSvg(bytes).value(), size, Edges::Antialiased),
                     rendered(svg.document(), size, Edges::Antialiased)};
    return drawn;
}

bool hasColourNear(const QImage& image, QPoint at, QRgb colour) {
    for (int y = at.y() - 1; y <= at.y() + 1; ++y)
        for (int x = at.x() - 1; x <= at.x() + 1; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == colour) return true;
    return false;
}

// The pixels that differ, each of which must be where an edge lies one pixel away.
int edgePixelsMoved(const QImage& windows, const QImage& svg) {
    int moved = 0;
    for (int y = 0; y < windows.height(); ++y) {
        for (int x = 0; x < windows.width(); ++x) {
            const QRgb shown = windows.pixel(x, y), written = svg.pixel(x, y);
            if (shown == written) continue;
            ++moved;
            EXPECT_TRUE(hasColourNear(svg, {x, y}, shown) &&
                        hasColourNear(windows, {x, y}, written))
                << "at " << x << "," << y << ": " << std::hex << shown << " drawn as " << written;
        }
    }
    return moved;
}

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

struct Ink {
    QRect bounds;
    int pixels = 0;
    std::array<int, 3> meanColour{};
};

Ink inkOf(const Drawing& drawing, const QRect& area) {
    constexpr int inked = 64;
    Ink ink;
    std::array<long, 3> sums{};
    const QRect inside = area & drawing.picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = drawing.picture.pixel(x, y);
            if (distance(pixel, drawing.withoutGlyphs.pixel(x, y)) < inked) continue;
            ink.bounds |= QRect(x, y, 1, 1);
            ++ink.pixels;
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    }
    for (std::size_t i = 0; i < sums.size() && ink.pixels > 0; ++i)
        ink.meanColour[i] = int(sums[i] / ink.pixels);
    return ink;
}

void expectInkAlike(const Ink& shown, const Ink& written) {
    EXPECT_LE(std::abs(shown.pixels - written.pixels), shown.pixels / 4 + 8)
        << shown.pixels << " pixels drawn as " << written.pixels;
    if (shown.pixels == 0 || written.pixels == 0) return;
    const QRect a = shown.bounds, b = written.bounds;
    EXPECT_EQ(a.left(), b.left());
    EXPECT_EQ(a.right(), b.right());
    EXPECT_LE(std::abs(a.top() - b.top()), 2);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
    for (std::size_t i = 0; i < shown.meanColour.size(); ++i)
        EXPECT_LE(std::abs(shown.meanColour[i] - written.meanColour[i]), 24) << "channel " << i;
}

struct Sample {
    std::string name;
    QByteArray bytes;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.name;
}

std::vector<Sample> samples() {
    std::vector<Sample> all;
    for (const fixtures::SampleFile& sample : fixtures::sampleWmfFiles())
        all.push_back({QFileInfo(sample.name).completeBaseName().toStdString(), sample.bytes});
    QDirIterator demo(QStringLiteral(VKR_DEMO_FOLDER), {QStringLiteral("*.wmf")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (demo.hasNext()) {
        QFile file(demo.next());
        if (file.open(QIODevice::ReadOnly))
            all.push_back(
                {"demo_" + QFileInfo(file).completeBaseName().toStdString(), file.readAll()});
    }
    return all;
}

// Qt SVG before 6.7 draws neither clip paths nor patterns: a file whose SVG needs one is
// compared only where Qt SVG draws it.
struct Feature {
    std::string_view marker;  // in an SVG that uses it
    std::string_view use;     // a square of 2 pixels, the top-left one painted
};

constexpr Feature kClipPaths{"clip-path=",
                             "<defs><clipPath id=\"c\"><rect width=\"1\" height=\"1\"/></clipPath>"
                             "</defs><rect width=\"2\" height=\"2\" clip-path=\"url(#c)\"/>"};
constexpr Feature kPatterns{"<pattern",
                            "<defs><pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"2\" "
                            "height=\"2\"><rect width=\"1\" height=\"1\"/></pattern></defs>"
                            "<rect width=\"2\" height=\"2\" fill=\"url(#p)\"/>"};

bool qtSvgDraws(const Feature& feature) {
    const QImage drawn =
        rendered("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\">" +
                     std::string(feature.use) + "</svg>",
                 {2, 2}, Edges::Aliased);
    return qAlpha(drawn.pixel(0, 0)) == 255 && qAlpha(drawn.pixel(1, 1)) == 0;
}

class MetafileSvgTest : public ::testing::TestWithParam<Sample> {};

TEST_P(MetafileSvgTest, DrawsAsTheWindowsDo) {
    const QByteArray& file = GetParam().bytes;
    const std::string svg =
        wmfToSvg(std::string_view(file.constData(), std::size_t(file.size()))).value();
    for (const Feature& feature : {kClipPaths, kPatterns}) {
        if (svg.find(feature.marker) != std::string::npos && !qtSvgDraws(feature))
            GTEST_SKIP() << "Qt SVG " << qVersion() << " draws no " << feature.marker;
    }
    const Drawings drawn = drawingsOf(file);
    const QImage& windows = drawn.windows.withoutGlyphs;
    EXPECT_LE(edgePixelsMoved(windows, drawn.svgShapes), windows.width() * windows.height() / 200);
    for (const QRect& text : drawn.texts) {
        SCOPED_TRACE(std::to_string(text.x()) + "," + std::to_string(text.y()));
        expectInkAlike(inkOf(drawn.windows, text), inkOf(drawn.svgText, text));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MetafileSvgTest, ::testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

class MetafileToSvgTest : public ::testing::Test {
  protected:
    std::filesystem::path folder() const { return folder_.path().toStdString(); }
    std::filesystem::path write(const std::string& name, const QByteArray& bytes) {
        const std::filesystem::path file = folder() / name;
        fixtures::writeFile(file, bytes);
        return file;
    }

  private:
    QTemporaryDir folder_;
};

// The message of what does not load, or "loaded".
template <typename Load>
std::string errorOf(Load load) {
    try {
        load();
    } catch (const MediaError& error) {
        return error.what();
    }
    return "loaded";
}

// An EMF's SVG is libemf2svg's, which the windows draw unscaled over the picture's size.
TEST_F(MetafileToSvgTest, AnEmfsSvgDrawsAsTheWindowsShowIt) {
    const QByteArray emfs[] = {
        fixtures::emfFile({100, 50}, {10, 10, 40, 20}, qRgb(30, 160, 60)),
        fixtures::withEmfFrame(
            fixtures::withEmfBounds(fixtures::emfFile({60, 40}, {5, 5, 20, 20}, qRgb(220, 30, 30)),
                                    0, 0, -1, -1),
            0, 0, 1500, 1000)};
    for (const QByteArray& emf : emfs) {
        const std::filesystem::path file = write("p.emf", emf);
        const Picture shown = loadPicture(file);
        const std::string svg = metafileToSvg(file);
        EXPECT_EQ(QSvgRenderer(QByteArray::fromStdString(svg)).defaultSize(), shown.naturalSize);
        EXPECT_EQ(rendered(svg, shown.image.size(), Edges::Aliased), shown.image);
    }
}

TEST_F(MetafileToSvgTest, RefusesWhatTheLoaderRefusesWithItsMessage) {
    const QByteArray text("no picture at all\r\n");
    const std::filesystem::path files[] = {
        write("broken.wmf", text),
        write("broken.EMF", text),
        write("int_min.emf", fixtures::withEmfBounds(
                                 fixtures::emfFile({20, 20}, {2, 2, 10, 10}, qRgb(220, 30, 30)),
                                 INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)),
        write("sparse.wmf", {}),
        write("p.wmf", fixtures::sampleWmfFiles().front().bytes),
        folder() / "absent.wmf"};
    std::filesystem::resize_file(files[3], (std::uintmax_t(256) << 20) + 1);
    for (const std::filesystem::path& file : files) {
        const std::string loaded = errorOf([&] { loadPicture(file, "Рисунки\\p"); });
        EXPECT_EQ(errorOf([&] { metafileToSvg(file, "Рисунки\\p"); }), loaded) << file;
    }
    EXPECT_THROW(
        metafileToSvg(write("p.bmp", fixtures::bmpFile(2, 2, [](int, int) { return 0u; }))),
        std::invalid_argument);
}

// The tile of each hatch, which Qt SVG cannot draw as a pattern, drawn as a shape of its own.
TEST(HatchTileTest, HasThePixelsOfTheWindowsHatch) {
    const std::pair<Hatch, Qt::BrushStyle> hatches[] = {
        {Hatch::Horizontal, Qt::HorPattern},        {Hatch::Vertical, Qt::VerPattern},
        {Hatch::ForwardDiagonal, Qt::FDiagPattern}, {Hatch::BackwardDiagonal, Qt::BDiagPattern},
        {Hatch::Cross, Qt::CrossPattern},           {Hatch::DiagonalCross, Qt::DiagCrossPattern}};
    for (const auto& [hatch, style] : hatches) {
        SvgPainter painter(8, 8);
        Brush brush = Brush::solid({200, 30, 30});
        brush.kind = Brush::Kind::Hatched;
        brush.hatch = hatch;
        painter.drawPath({FillRule::Winding, {AddBox{{0, 0, 8, 8}}}, {}}, Pen::none(), brush);
        const std::string svg = painter.document();
        const std::size_t tile = svg.find("<path", svg.find("<pattern"));
        ASSERT_NE(tile, std::string::npos) << svg;
        const std::string shape = svg.substr(tile, svg.find("/>", tile) + 2 - tile);

        QImage windows = blankCanvas({8, 8});
        QPainter(&windows).fillRect(windows.rect(), QBrush(QColor(200, 30, 30), style));
        EXPECT_EQ(rendered("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">" +
                               shape + "</svg>",
                           {8, 8}, Edges::Aliased),
                  windows)
            << shape;
    }
}

}  // namespace
}  // namespace vkr
