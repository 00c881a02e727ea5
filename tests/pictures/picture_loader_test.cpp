// SPDX-License-Identifier: GPL-2.0-or-later
// The picture loader on files the tests write themselves: each format, the transparency rule,
// and the errors of files that are not what their names say.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui_environment.h"
#include "picture_fixtures.h"
#include "pictures/picture_loader.h"
#include "scenario/errors.h"
#include "scenario/text.h"

namespace vkr {
namespace {

using namespace fixtures;

// qRgb sets alpha to 255, so a test that compares a pixel with one of these colours for equality
// checks that it is opaque too. An expected value of plain 0 stands for a see-through pixel
// instead.
constexpr QRgb red = qRgb(220, 30, 30);
constexpr QRgb green = qRgb(30, 160, 60);
constexpr QRgb blue = qRgb(30, 60, 220);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb magenta = qRgb(252, 2, 252);

// The largest difference over the three channels, alpha left out. Red and blue are 190 apart by
// it, so a tolerance of 8 absorbs the loss of a JPEG but never takes one half of a test picture
// for the other.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// An image with no pixels passes as well, so tests that rely on this check the size beside it or
// expect the answer false.
bool fullyTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

// A partly transparent pixel fails here just as a see-through one does.
bool fullyOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    return true;
}

// Valid content for tests in which the file name or the length matters and the pixels do not.
QByteArray redBitmap() {
    return bmpFile(2, 2, [](int, int) { return red; });
}

// The halves meet at x = 16, a border of the 8 by 8 blocks JPEG codes in, so no block mixes the
// two colours and pixels well inside a half stay near their source colour.
QByteArray twoHalvesJpeg(JpegSpace space) {
    return jpegFile(32, 16, space, [](int x, int) { return x < 16 ? red : blue; });
}

// No pen is created, so the default black one outlines each shape, and each brush stays selected
// until the next replaces it. The frame of 100 units at 96 units an inch gives a picture of 100 by
// 100 pixels, one unit to a pixel.
QByteArray shapesWmf() {
    return WmfBuilder()
        .brush(red)
        .rectangle({10, 10, 30, 30})
        .brush(blue)
        .ellipse({50, 10, 40, 40})
        .brush(green)
        .polygon({{10, 60}, {40, 60}, {25, 90}})
        .placeable({0, 0, 100, 100}, 96);
}

// Files go through a real folder because the loader takes a path and chooses the format by its
// extension. GoogleTest makes a new fixture for each test, so no two tests share a folder.
class PictureLoaderTest : public ::testing::Test {
  protected:
    // The name holds UTF-8 bytes. Going through u8string tells the path so; a plain std::string
    // would be read in the narrow encoding of the host, which on Windows could garble the Russian
    // file name among the bad files.
    std::filesystem::path write(const std::string& name, const QByteArray& bytes) {
        const std::filesystem::path file = folder() / std::u8string(name.begin(), name.end());
        writeFile(file, bytes);
        return file;
    }
    Picture load(const std::string& name, const QByteArray& bytes) {
        return loadPicture(write(name, bytes));
    }
    std::filesystem::path folder() const { return dir_.path().toStdString(); }

  private:
    // Removes the folder and its files when the fixture is destroyed, so a path from write() must
    // not outlive the test.
    QTemporaryDir dir_;
};

// Three pixels take 9 bytes a row, which the format pads to 12, and the two rows differ. A decoder
// that forgot the padding or turned the row order round would fail here.
TEST_F(PictureLoaderTest, DecodesTrueColourBitmap) {
    const QRgb colours[2][3] = {{red, green, blue}, {white, black, magenta}};
    const Picture picture =
        load("p.bmp", bmpFile(3, 2, [&](int x, int y) { return colours[y][x]; }));
    EXPECT_EQ(picture.kind, PictureKind::Bitmap);
    ASSERT_EQ(picture.image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture.image.pixel(x, y), colours[y][x]) << x << y;
}

// Nine pixels need a second byte in each row, so the test covers the step from one byte to the
// next as well as the order of bits within a byte.
TEST_F(PictureLoaderTest, DecodesMonochromeBitmap) {
    const auto checker = [](int x, int y) { return (x + y) % 2; };
    const Picture picture = load("p.bmp", monochromeBmpFile(9, 3, black, white, checker));
    ASSERT_EQ(picture.image.size(), QSize(9, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(picture.image.pixel(x, y), checker(x, y) ? white : black) << x << y;
}

TEST_F(PictureLoaderTest, BitmapIsSeeThroughWhereItHasTheColourOfItsBottomLeftPixel) {
    // The bottom-left pixel and one more are magenta.
    const QRgb colours[3][4] = {
        {red, green, magenta, blue}, {white, black, red, green}, {magenta, blue, white, black}};
    // The key is the bottom-left pixel as seen, (0, 2) here, although the format usually stores
    // the bottom row first. The top-left pixel is red, so keying on the wrong corner would make
    // the red pixels vanish.
    const QImage image =
        transparentImage(load("p.bmp", bmpFile(4, 3, [&](int x, int y) { return colours[y][x]; })));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Pixels of another colour must come through unchanged and opaque. Premultiplied storage does
    // not alter them, because alpha 255 leaves the channels as they are.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), colours[y][x] == magenta ? 0 : colours[y][x]) << x << y;
}

TEST_F(PictureLoaderTest, BlankBitmapLeavesNothingVisible) {
    // Every pixel has palette index 1, white, so the bottom-left pixel makes white the see-through
    // colour and nothing is left. This is the extreme of the rule, and the picture must still load
    // and keep its size.
    const QImage image = transparentImage(
        load("blank.bmp", monochromeBmpFile(5, 5, black, white, [](int, int) { return 1; })));
    EXPECT_EQ(image.size(), QSize(5, 5));
    EXPECT_TRUE(fullyTransparent(image));
}

// One colour space with the colours expected in the left and right halves of twoHalvesJpeg().
struct JpegCase {
    const char* name;
    JpegSpace space;
    QRgb left;
    QRgb right;
};

class JpegTest : public PictureLoaderTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(JpegTest, DecodesEveryColourSpaceToRgbAndDrawsOpaque) {
    const Picture picture = load("p.jpg", twoHalvesJpeg(GetParam().space));
    EXPECT_EQ(picture.kind, PictureKind::Jpeg);
    ASSERT_EQ(picture.image.size(), QSize(32, 16));
    // Columns 4 and 27 lie well away from the border at 16, so neither sample picks up colour from
    // the other half. Compression is lossy, hence the tolerance.
    EXPECT_LE(distance(picture.image.pixel(4, 8), GetParam().left), 8);
    EXPECT_LE(distance(picture.image.pixel(27, 8), GetParam().right), 8);
    // The bottom-left rule of bitmaps must not reach JPEGs: applied here, it would clear pixels of
    // the left half.
    EXPECT_TRUE(fullyOpaque(transparentImage(picture)));
}

// The grey case expects qGray of the sources: (220 * 11 + 30 * 16 + 30 * 5) / 32 = 95 for red and
// 74 for blue. They are 21 apart, so a tolerance of 8 still tells the halves from each other. The
// CMYK and YCCK cases expect the same red and blue as RGB, that is, colours already converted. The
// last argument turns each name into a part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ColourSpaces, JpegTest,
                         ::testing::Values(JpegCase{"Rgb", JpegSpace::Rgb, red, blue},
                                           JpegCase{"Grey", JpegSpace::Grey,
                                                    qRgb(qGray(red), qGray(red), qGray(red)),
                                                    qRgb(qGray(blue), qGray(blue), qGray(blue))},
                                           JpegCase{"AdobeCmyk", JpegSpace::AdobeCmyk, red, blue},
                                           JpegCase{"AdobeYcck", JpegSpace::AdobeYcck, red, blue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureLoaderTest, JpegCutShortShowsWhatDecodedAndGreyBelow) {
    QByteArray bytes = jpegFile(64, 64, JpegSpace::Rgb, [](int, int) { return red; });
    // The marker that starts the scan. Everything before it, including the size and the tables,
    // has to survive for the file to be decodable at all; compare JpegCutInItsHeader below, which
    // must fail.
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    // Keeps the header and half of the bytes from the marker on, so the top rows have data and the
    // bottom rows have none.
    bytes.truncate(scan + (bytes.size() - scan) / 2);
    const Picture picture = load("cut.jpg", bytes);
    ASSERT_EQ(picture.image.size(), QSize(64, 64));
    EXPECT_LE(distance(picture.image.pixel(32, 2), red), 8);
    // A block without coefficients decodes to the middle level, 128 in each channel, which is why
    // the missing part is grey and not black.
    EXPECT_LE(distance(picture.image.pixel(32, 62), qRgb(128, 128, 128)), 8);
}

// The colour is green all over, so the bitmap rule would make the whole icon vanish. Finding green
// at (10, 8) shows that the mask alone decides, and column 1 is see-through because the mask
// covers columns 0 to 3.
TEST_F(PictureLoaderTest, IconKeepsItsMask) {
    const Picture picture =
        load("p.ico", icoFile(
                          16, [](int, int) { return green; }, [](int x, int) { return x < 4; }));
    EXPECT_EQ(picture.kind, PictureKind::Icon);
    const QImage image = transparentImage(picture);
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(image.pixel(1, 8)), 0);
    EXPECT_EQ(image.pixel(10, 8), green);
}

TEST_F(PictureLoaderTest, WmfDrawsFilledShapesOnATransparentBackground) {
    const Picture picture = load("p.wmf", shapesWmf());
    EXPECT_EQ(picture.kind, PictureKind::Metafile);
    const QImage image = transparentImage(picture);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixel(25, 25), red);
    // The default pen outlines the box; GDI leaves out the right edge.
    EXPECT_EQ(image.pixel(10, 25), black);
    // The box starts at 10 and is 30 wide, so its right bound is 40. The outline lies on the last
    // column inside, 39, and column 40 stays untouched.
    EXPECT_EQ(image.pixel(39, 25), black);
    EXPECT_EQ(qAlpha(image.pixel(40, 25)), 0);
    // The centre of the ellipse, whose box covers 50 to 89 across and 10 to 49 down.
    EXPECT_EQ(image.pixel(70, 30), blue);
    // Inside the box of the ellipse but outside its curve: a blue or opaque pixel would mean that
    // the box was filled.
    EXPECT_EQ(qAlpha(image.pixel(52, 12)), 0);
    EXPECT_EQ(image.pixel(25, 70), green);
    EXPECT_EQ(qAlpha(image.pixel(95, 95)), 0);
}

// A metafile, the picture size it should give, one point its red rectangle covers and one it
// leaves empty. The file is a function, so its bytes are built when the test runs and not when the
// parameter list is.
struct MappingCase {
    const char* name;
    std::function<QByteArray()> file;
    QSize size;
    QPoint inside;
    QPoint outside;
};

class WmfMappingTest : public PictureLoaderTest,
                       public ::testing::WithParamInterface<MappingCase> {};

TEST_P(WmfMappingTest, MapsItsWindowOntoThePicture) {
    const QImage image = load("p.wmf", GetParam().file()).image;
    // An assertion and not an expectation, because the points probed next are valid coordinates
    // only in a picture of this size.
    ASSERT_EQ(image.size(), GetParam().size);
    EXPECT_EQ(image.pixel(GetParam().inside), red);
    EXPECT_EQ(qAlpha(image.pixel(GetParam().outside)), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WmfMappingTest,
                         ::testing::Values(MappingCase{"FrameInTwips",
                                                       [] {
                                                           // At 1440 units an inch and 96 pixels an inch, 15
                                                           // units make a pixel: 1500 by 750 units become 100
                                                           // by 50 pixels. The rectangle lands on 20 to 60
                                                           // across and 10 to 30 down, so (40, 20) is its
                                                           // middle.
                                                           return WmfBuilder()
                                                               .brush(red)
                                                               .rectangle({300, 150, 600, 300})
                                                               .placeable({0, 0, 1500, 750}, 1440);
                                                       },
                                                       {100, 50},
                                                       {40, 20},
                                                       {70, 40}},
                                           MappingCase{"FrameAwayFromTheOrigin",
                                                       [] {
                                                           // Two units make a pixel here and the frame starts
                                                           // at (100, 200). The rectangle at (150, 250)
                                                           // therefore starts at (150 - 100) / 2 = 25 and (250
                                                           // - 200) / 2 = 25 and covers 25 to 75. Without
                                                           // subtracting the frame's origin it would start at
                                                           // (75, 125), and (50, 50) would stay empty.
                                                           return WmfBuilder()
                                                               .brush(red)
                                                               .rectangle({150, 250, 100, 100})
                                                               .placeable({100, 200, 200, 200},
                                                                          192);
                                                       },
                                                       {100, 100},
                                                       {50, 50},
                                                       {15, 15}},
                                           MappingCase{"WindowRecordsTurnTheYAxisUp",
                                                       [] {
                                                           // A negative height of the window turns the axis: y
                                                           // on the picture is (y - 100) * 100 / -100 = 100 -
                                                           // y. The rectangle's 10 to 30 becomes 70 to 90, so
                                                           // (20, 80) is red, while (20, 20), where it would
                                                           // lie unturned, is empty.
                                                           return WmfBuilder()
                                                               .windowOrigin(0, 100)
                                                               .windowExtent(100, -100)
                                                               .brush(red)
                                                               .rectangle({10, 10, 20, 20})
                                                               .placeable({0, 0, 100, 100}, 96);
                                                       },
                                                       {100, 100},
                                                       {20, 80},
                                                       {20, 20}},
                                           MappingCase{"NoPlaceableHeader",
                                                       [] {
                                                           // With no header to give a frame, the window extent
                                                           // gives the size, one unit to a pixel. The extent
                                                           // record is thus what makes the picture 50 by 40.
                                                           return WmfBuilder()
                                                               .windowOrigin(0, 0)
                                                               .windowExtent(50, 40)
                                                               .brush(red)
                                                               .rectangle({10, 10, 20, 20})
                                                               .plain();
                                                       },
                                                       {50, 40},
                                                       {20, 20},
                                                       {40, 35}}),
                         [](const auto& info) { return std::string(info.param.name); });

// What one record or a few draw, seen at one pixel; a null colour is see-through.
struct RecordCase {
    const char* name;
    // Returns the builder and not finished bytes, so that the test can add the same frame of 100
    // by 100 pixels to each case. Coordinates in the records are then pixels of the picture.
    std::function<WmfBuilder()> records;
    QPoint point;
    QRgb colour;
};

class WmfRecordTest : public PictureLoaderTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(WmfRecordTest, DrawsWhatTheRecordsSay) {
    const QImage image = load("p.wmf", GetParam().records().placeable({0, 0, 100, 100}, 96)).image;
    // Compares alpha along with colour, so an expected 0 fails for an opaque black pixel.
    EXPECT_EQ(image.pixel(GetParam().point), GetParam().colour);
}

// A pen style that draws no outline, so the probed pixels depend on the fill alone.
constexpr int nullPen = 5;
// The copy operation 0x00CC0020 in two words. A metafile stores the low word of a 32-bit value
// first, so the records must list them in this order.
constexpr int sourceCopyLow = 0x0020, sourceCopyHigh = 0x00CC;

// Two by two: red, green over blue, white, stretched over 10..50.
WmfBuilder stretchedBitmap() {
    const QRgb colours[2][2] = {{red, green}, {blue, white}};
    // Drops the 14-byte file header of the BMP: the record holds the bitmap from its info header
    // on.
    const QByteArray dib = bmpFile(2, 2, [&](int x, int y) { return colours[y][x]; }).mid(14);
    // The words follow the arguments of the GDI call in reverse: operation, colour use, height and
    // width of the source, its y and x, then height, width, y and x of the target. Each source
    // pixel becomes a square of 20, so (15, 15) is red and (45, 45) is white.
    return WmfBuilder().record(0x0F43,
                               {sourceCopyLow, sourceCopyHigh, 0, 2, 2, 0, 0, 40, 40, 10, 10}, dib);
}

// Mode 1 is alternate filling and mode 2 is winding. The words of the second record are the number
// of polygons, the number of points of each, then the points as x, y. Both squares run in the same
// direction, so the middle is wound twice: an even count leaves it empty in mode 1, and a count
// other than zero fills it in mode 2. Reversing one square would bring the middle to zero and
// leave a hole in both modes.
WmfBuilder ringOfTwoSquares(int fillMode) {
    return WmfBuilder()
        .pen(nullPen, 0, black)
        .brush(red)
        .record(0x0106, {fillMode})
        .record(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
}

// Counterclockwise from the lower right to the upper right of the circle: its right wedge.
WmfBuilder rightWedge() {
    // The words are in reverse order: end y and x, start y and x, then bottom, right, top and left
    // of the circle. It starts towards (90, 80) and ends towards (90, 20), around the centre (50,
    // 50). Swapping the two points would draw the rest of the circle instead.
    return WmfBuilder()
        .pen(nullPen, 0, black)
        .brush(green)
        .record(0x081A, {20, 90, 80, 90, 90, 90, 10, 10});
}

// Several cases probe the same records at two pixels, one drawn and one not, since a single pixel
// could not tell a correct shape from a filled box. (20, 50), for example, lies within the pie's
// circle but outside its wedge.
INSTANTIATE_TEST_SUITE_P(
    Records, WmfRecordTest,
    ::testing::Values(
        RecordCase{"StretchDibTopLeft", stretchedBitmap, {15, 15}, red},
        RecordCase{"StretchDibBottomRight", stretchedBitmap, {45, 45}, white},
        RecordCase{"RestoreDcBringsBackTheBrush",
                   [] {
                       // The red brush is selected when the state is saved with 0x001E. Restoring
                       // with -1, the latest saved state, must undo the choice of blue, so a red
                       // rectangle shows that the brush belongs to the saved state.
                       return WmfBuilder()
                           .brush(red)
                           .record(0x001E, {})
                           .brush(blue)
                           .record(0x0127, {-1})
                           .rectangle({10, 10, 40, 40});
                   },
                   {30, 30},
                   red},
        RecordCase{"PieInsideItsWedge", rightWedge, {80, 50}, green},
        RecordCase{"PieOutsideItsWedge", rightWedge, {20, 50}, 0},
        RecordCase{
            "PolyPolygonAlternateLeavesAHole", [] { return ringOfTwoSquares(1); }, {50, 50}, 0},
        RecordCase{
            "PolyPolygonAlternateFillsTheRing", [] { return ringOfTwoSquares(1); }, {20, 50}, red},
        RecordCase{
            "PolyPolygonWindingFillsTheHole", [] { return ringOfTwoSquares(2); }, {50, 50}, red},
        RecordCase{"ExtTextOutFillsItsOpaqueRectangle",
                   [] {
                       // The words are y, x, a text length of 0, the option 2 for an opaque
                       // rectangle, then its left, top, right and bottom. With no characters to
                       // draw, the background colour must still fill the box from (10, 10) to (50,
                       // 30).
                       return WmfBuilder().backgroundColour(blue).record(
                           0x0A32, {20, 10, 0, 2, 10, 10, 50, 30});
                   },
                   {30, 20},
                   blue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureLoaderTest, WmfTextInWindows1251DrawsItsRussianCharacters) {
    const std::string russian = "Привет";
    // Each setting matches the drawing below. The negative height -20 means the size of the
    // characters without extra leading, as setPixelSize(20) does; baseline alignment matches
    // drawText at a point; transparent text leaves the background unpainted.
    const QImage image =
        load("p.wmf", WmfBuilder()
                          .font(-20, "DejaVu Sans")
                          .transparentText()
                          .baselineText()
                          .textOut({10, 30}, QByteArray::fromStdString(utf8ToCp1251(russian)))
                          .placeable({0, 0, 120, 40}, 96))
            .image;

    // Same size, format and empty background as the loaded picture, because the comparison at the
    // end covers the whole image.
    QImage expected(120, 40, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(QColor(Qt::black));
    painter.drawText(QPointF(10, 30), QString::fromStdString(russian));
    painter.end();

    // Two blank images would be equal too, so the comparison proves something only once the
    // picture is known to hold text.
    EXPECT_FALSE(fullyTransparent(image));
    EXPECT_EQ(image, expected);
}

TEST_F(PictureLoaderTest, WmfSkipsUnknownRecordsAndEndsAtACutRecord) {
    // The unknown record 0x0999 stands between the two shapes. A player has to step over its words
    // by the record's length to find the brush and the ellipse behind it.
    QByteArray bytes = WmfBuilder()
                           .brush(red)
                           .rectangle({10, 10, 20, 20})
                           .record(0x0999, {1, 2, 3})
                           .brush(blue)
                           .ellipse({50, 10, 20, 20})
                           .placeable({0, 0, 100, 100}, 96);
    // A record is its length in words as 32 bits, then the function and its words. The end record
    // has no words, so it takes 3 words, or 6 bytes. It has to go, or playing would stop before
    // the cut record.
    bytes.chop(6);                                                // the end record
    // The length 10 is given because the data contains zero bytes, at which a plain C string would
    // end. The record claims 2000 bytes and has 10.
    bytes += QByteArray("\xE8\x03\0\0\x1B\x04\x64\0\x64\0", 10);  // a rectangle of 1000 words
    const QImage image = load("p.wmf", bytes).image;
    EXPECT_EQ(image.pixel(20, 20), red);
    EXPECT_EQ(image.pixel(60, 20), blue);
    // The cut rectangle holds 100 twice among its words, so a player that drew it anyway could
    // reach this pixel.
    EXPECT_EQ(qAlpha(image.pixel(90, 90)), 0);
}

TEST_F(PictureLoaderTest, EmfDrawsItsRecordsOnATransparentBackground) {
    const Picture picture = load("p.emf", emfFile({100, 50}, {10, 10, 40, 20}, green));
    EXPECT_EQ(picture.kind, PictureKind::Metafile);
    const QImage image = transparentImage(picture);
    ASSERT_EQ(image.size(), QSize(100, 50));
    // The colour has a small tolerance, but coverage has none: the alpha on the next line must be
    // exactly 255.
    EXPECT_LE(distance(image.pixel(30, 20), green), 2);
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 255);
    EXPECT_EQ(qAlpha(image.pixel(80, 40)), 0);
}

// The label goes into the test's name, where the dot of a file name is not allowed.
struct NamedFile {
    const char* label;
    const char* name;
    std::function<QByteArray()> bytes;
    PictureKind kind;
};

class ExtensionCaseTest : public PictureLoaderTest,
                          public ::testing::WithParamInterface<NamedFile> {};

TEST_P(ExtensionCaseTest, ExtensionMatchesInAnyCase) {
    const Picture picture = load(GetParam().name, GetParam().bytes());
    EXPECT_EQ(picture.kind, GetParam().kind);
    EXPECT_FALSE(picture.image.isNull());
}

// The kind must follow the extension whatever its case, and jpg and jpeg must give the same kind.
INSTANTIATE_TEST_SUITE_P(
    Names, ExtensionCaseTest,
    ::testing::Values(NamedFile{"Bmp", "a.BMP", redBitmap, PictureKind::Bitmap},
                      NamedFile{"Jpg", "b.Jpg", [] { return twoHalvesJpeg(JpegSpace::Rgb); },
                                PictureKind::Jpeg},
                      NamedFile{"Jpeg", "c.JPEG", [] { return twoHalvesJpeg(JpegSpace::Rgb); },
                                PictureKind::Jpeg},
                      NamedFile{"Ico", "d.IcO",
                                [] {
                                    return icoFile(
                                        16, [](int, int) { return red; },
                                        [](int, int) { return false; });
                                },
                                PictureKind::Icon},
                      NamedFile{"Wmf", "e.Wmf", shapesWmf, PictureKind::Metafile},
                      NamedFile{"Emf", "f.EMF",
                                [] {
                                    return emfFile({20, 20}, {2, 2, 10, 10}, red);
                                },
                                PictureKind::Metafile}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadFile {
    const char* label;
    const char* name;
    std::function<QByteArray()> bytes;
};

class BadFileTest : public PictureLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, GivesMediaErrorNamingTheFile) {
    // Written outside the try block, so that an error in preparing the file is not taken for the
    // one under test.
    const std::filesystem::path file = write(GetParam().name, GetParam().bytes());
    try {
        loadPicture(file);
        // Without this a file that loads would pass. An exception of another type is not caught
        // here and fails the test by itself.
        ADD_FAILURE() << "no error for " << GetParam().name;
    } catch (const MediaError& error) {
        // The Russian name among the cases also checks that the message carries the name in UTF-8.
        EXPECT_NE(std::string(error.what()).find(GetParam().name), std::string::npos)
            << error.what();
    }
}

const auto notAPicture = [] { return QByteArray("this is no picture at all, only text\r\n"); };

// The first three hold a valid bitmap, so their names alone must cause the error, and
// JpegNamedBitmap is a valid JPEG: content must not override the extension. The first 40 bytes of
// a JPEG end within its header, which is an error, while a cut within the scan still gives a
// picture.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFile{"UnknownExtension", "picture.gif", redBitmap},
                      BadFile{"UnknownExtensionOfARussianName", "рисунок.png", redBitmap},
                      BadFile{"NoExtension", "picture", redBitmap},
                      BadFile{"DamagedBitmap", "p.bmp", notAPicture},
                      BadFile{"DamagedJpeg", "p.jpg", notAPicture},
                      BadFile{"EmptyJpeg", "p.jpeg", [] { return QByteArray(); }},
                      BadFile{"JpegCutInItsHeader", "head.jpg",
                              [] { return twoHalvesJpeg(JpegSpace::Rgb).left(40); }},
                      BadFile{"JpegNamedBitmap", "jpeg.bmp",
                              [] { return twoHalvesJpeg(JpegSpace::Rgb); }},
                      BadFile{"DamagedIcon", "p.ico", notAPicture},
                      BadFile{"DamagedWmf", "p.wmf", notAPicture},
                      BadFile{"DamagedEmf", "p.emf", notAPicture}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PictureLoaderTest, MissingFileGivesMediaError) {
    EXPECT_THROW(loadPicture(folder() / "absent.bmp"), MediaError);
}

// The message of a picture that does not load.
std::string errorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const MediaError& error) {
        return error.what();
    }
    // Returned when nothing was thrown. It equals no expected message, so the comparison fails and
    // shows what happened.
    return "loaded";
}

TEST_F(PictureLoaderTest, AnErrorNamesThePictureAsTheScriptNamesItNotByItsHostPath) {
    const std::filesystem::path file = write("p.jpg", notAPicture());
    // The name given as the second argument appears whole, folder included. Without it, as in the
    // next check, the message falls back to the last part of the path, and the temporary folder
    // appears in neither.
    EXPECT_EQ(errorOf([&] { loadPicture(file, "Картинки\\p.jpg"); }),
              "Не удалось распознать рисунок «Картинки\\p.jpg»: файл повреждён или не "
              "соответствует своему расширению.");
    EXPECT_EQ(errorOf([&] { loadPicture(file); }),
              "Не удалось распознать рисунок «p.jpg»: файл повреждён или не соответствует своему "
              "расширению.");
}

// Raster pictures past 16384 pixels on a side or 64 megapixels in all, refused from their
// headers: the data holds a few pixels only, so a decoder that went on would take gigabytes.
struct LargeCase {
    const char* label;
    const char* name;
    std::function<QByteArray()> bytes;
    const char* size;  // as the message gives it
};

class TooLargeTest : public PictureLoaderTest, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(TooLargeTest, IsRefusedBeforeItsPixelsAreTaken) {
    const std::filesystem::path file = write(GetParam().name, GetParam().bytes());
    // Compares the whole message, so the refusal must state the claimed size. A decoder that
    // failed later for lack of data would give a different text.
    EXPECT_EQ(errorOf([&] { loadPicture(file); }),
              std::string("Рисунок «") + GetParam().name + "» слишком велик: " + GetParam().size +
                  " точек, а допустимо не больше 16384 точек по стороне и 64 мегапикселей всего.");
}

// The data stays that of a picture of 32 by 16; only the size in the header changes.
QByteArray jpegClaiming(int width, int height) {
    return withJpegSize(twoHalvesJpeg(JpegSpace::Rgb), width, height);
}

// A red square at 10..40 and a bitmap stretched over 50..90.
QByteArray wmfWithBitmap(QSize claimed) {
    // As in stretchedBitmap(), the record takes the bitmap without its 14-byte file header.
    QByteArray dib = bmpClaiming(claimed).mid(14);
    // The record asks for one source pixel, so it is the size the bitmap claims, not the part that
    // is drawn, that has to be held against the limits.
    return WmfBuilder()
        .brush(red)
        .rectangle({10, 10, 30, 30})
        .record(0x0F43, {sourceCopyLow, sourceCopyHigh, 0, 1, 1, 0, 0, 40, 40, 50, 50}, dib)
        .placeable({0, 0, 100, 100}, 96);
}

// The two limits are tried apart. 16385 x 8 has few pixels but a side one too long. 8193 x 8192
// has allowed sides but 67117056 pixels, 8192 more than 64 * 1024 * 1024. A negative height marks
// a top-down bitmap, and the message gives it without the sign. 3000000 x 2000000 is 6000000000000
// pixels, which does not fit 32 bits, so a count must not be kept in an int.
INSTANTIATE_TEST_SUITE_P(
    Files, TooLargeTest,
    ::testing::Values(LargeCase{"Jpeg30000", "huge.jpg", [] { return jpegClaiming(30000, 30000); },
                                "30000 x 30000"},
                      LargeCase{"JpegOneSideTooLong", "long.jpeg",
                                [] { return jpegClaiming(16385, 8); }, "16385 x 8"},
                      LargeCase{"JpegTooManyPixels", "area.jpg",
                                [] { return jpegClaiming(8193, 8192); }, "8193 x 8192"},
                      LargeCase{"BitmapTooManyPixels", "huge.bmp",
                                [] {
                                    return bmpClaiming({10000, 10000});
                                },
                                "10000 x 10000"},
                      LargeCase{"TopDownBitmapOneSideTooLong", "down.bmp",
                                [] {
                                    return bmpClaiming({589833, -12});
                                },
                                "589833 x 12"},
                      LargeCase{"BitmapOneSideTooLong", "long.bmp",
                                [] {
                                    return bmpClaiming({20000, 1});
                                },
                                "20000 x 1"},
                      LargeCase{"BitmapOfMillionsASide", "millions.bmp",
                                [] {
                                    return bmpClaiming({3000000, 2000000});
                                },
                                "3000000 x 2000000"},
                      LargeCase{"IconOfALargeBitmap", "large.ico",
                                [] {
                                    return icoClaiming({100000, 100000});
                                },
                                "100000 x 100000"},
                      LargeCase{"IconOfALargePng", "png.ico",
                                [] {
                                    return icoOfPngClaiming({70000, 70000});
                                },
                                "70000 x 70000"}),
    [](const auto& info) { return std::string(info.param.label); });

// A bitmap a metafile holds past the raster limits is left out undecoded; the rest shows.
TEST_F(PictureLoaderTest, AMetafileLeavesOutABitmapPastTheLimits) {
    // The same record with an honest size draws at (5, 5). Without this check, a record that never
    // draws would pass the next one.
    const QImage small = load("small.emf", emfWithBitmap({100, 100}, {1, 1})).image;
    EXPECT_EQ(qAlpha(small.pixel(5, 5)), 255);
    const QImage large = load("large.emf", emfWithBitmap({100, 100}, {30000, 30000})).image;
    // fullyTransparent() would accept a null image, so the size is asserted first.
    ASSERT_EQ(large.size(), QSize(100, 100));
    EXPECT_TRUE(fullyTransparent(large));

    const QImage wmf = load("large.wmf", wmfWithBitmap({30000, 30000})).image;
    // The shape drawn before the bitmap must remain: leaving out the bitmap must not drop the rest
    // of the picture.
    EXPECT_EQ(wmf.pixel(25, 25), red);
    EXPECT_EQ(qAlpha(wmf.pixel(60, 60)), 0);
}

// The limit itself is allowed. Together with the refusal of 16385 above, this fixes the border to
// the pixel.
TEST_F(PictureLoaderTest, ARasterPictureAtTheSideLimitShows) {
    const Picture picture = load("wide.bmp", bmpFile(16384, 1, [](int, int) { return red; }));
    EXPECT_EQ(picture.image.size(), QSize(16384, 1));
}

// Past the program's file size limit a picture is refused before it is read: a sparse file
// takes no room on the disk and would fill the memory.
TEST_F(PictureLoaderTest, AFileLargerThanTheLimitIsRefusedUnread) {
    const std::filesystem::path file =
        write("sparse.bmp", bmpFile(2, 2, [](int, int) { return red; }));
    // 256 * 1024 * 1024 + 1 bytes, the first size past the limit. The start is still a valid
    // bitmap of 2 by 2, so nothing but the length can cause the error.
    std::filesystem::resize_file(file, (std::uintmax_t(256) << 20) + 1);
    EXPECT_EQ(errorOf([&] { loadPicture(file); }),
              "Файл рисунка «sparse.bmp» слишком велик: больше 256 МБ.");
}

// Of a metafile larger than any control only the top-left part a control can show is drawn.
struct CanvasCase {
    const char* label;
    const char* name;
    std::function<QByteArray()> bytes;
    QSize natural;
    QSize drawn;
    QPoint inside;  // a pixel the picture paints
};

class MetafileCanvasTest : public PictureLoaderTest,
                           public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(MetafileCanvasTest, DrawsTheVisiblePartOfAnyDeclaredSize) {
    const Picture picture = load(GetParam().name, GetParam().bytes());
    EXPECT_EQ(picture.naturalSize, GetParam().natural);
    ASSERT_EQ(picture.image.size(), GetParam().drawn);
    // The picture has to be cropped and not shrunk. Scaling a width of 14031 down to 1024 would
    // squeeze the box from 10..40 to about 1..3 and leave (20, 20) empty.
    EXPECT_EQ(qAlpha(picture.image.pixel(GetParam().inside)), 255);
    // The top right corner of the drawn part lies outside the box in each case, so the background
    // must be see-through there.
    EXPECT_EQ(qAlpha(picture.image.pixel(GetParam().drawn.width() - 1, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MetafileCanvasTest,
    ::testing::Values(CanvasCase{"EmfOfAnA4Page",
                                 "a4.emf",
                                 [] {
                                     return emfFile({14031, 9921}, {10, 10, 30, 30}, green);
                                 },
                                 {14031, 9921},
                                 {1024, 1024},
                                 {20, 20}},
                      CanvasCase{"EmfWithEmptyBoundsSizedByItsFrame",
                                 "frame.emf",
                                 [] {
                                     // Right and bottom of -1 make the bounds empty, so the size
                                     // has to come from the frame. 7500 hundredths of a millimetre
                                     // are 75 mm, and at four pixels a millimetre that makes 300;
                                     // 5000 makes 200.
                                     return withEmfFrame(
                                         withEmfBounds(emfFile({300, 200}, {10, 10, 30, 30}, green),
                                                       0, 0, -1, -1),
                                         0, 0, 7500, 5000);
                                 },
                                 {300, 200},
                                 {300, 200},
                                 {20, 20}},
                      CanvasCase{"WmfOfALargeFrame",
                                 "large.wmf",
                                 [] {
                                     // At 96 units an inch a unit is a pixel, so both sides pass
                                     // 1024 and both are cut.
                                     return WmfBuilder()
                                         .brush(red)
                                         .rectangle({10, 10, 30, 30})
                                         .placeable({0, 0, 20000, 3000}, 96);
                                 },
                                 {20000, 3000},
                                 {1024, 1024},
                                 {20, 20}}),
    [](const auto& info) { return std::string(info.param.label); });

// As Windows plays metafiles: every pixel painted or not, none partly. Antialiasing also took
// minutes over a shape reaching millions of pixels past the canvas.
TEST_F(PictureLoaderTest, EmfShapesAreDrawnWithoutAntialiasing) {
    // All three sides slant, and slanted edges are where antialiasing would give partly covered
    // pixels.
    const QImage image =
        load("slant.emf", emfWithPolygon({60, 60}, blue, {{5, 5}, {55, 20}, {20, 55}})).image;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y << ": " << alpha;
            painted += alpha == 255;
        }
    }
    // The triangle covers (50 * 50 - 15 * 15) / 2, or about 1137 pixels, so 500 leaves room for
    // differences at the edges. A blank image would satisfy the loop above but not this.
    EXPECT_GT(painted, 500);
}

// libemf2svg finalises fontconfig after it looks up the font of text written by glyph
// indices, while Qt still holds fontconfig's caches for its own text, fallback fonts
// included: fontconfig then aborts the program.
TEST_F(PictureLoaderTest, GlyphIndexTextInAnEmfLeavesTheProgramsFontsWorking) {
    // The text mixes scripts and a symbol so that Qt has to look for fallback fonts beyond the one
    // named, which brings more of fontconfig's data into use.
    const auto drawText = [] {
        QImage canvas(200, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setFont(QFont("DejaVu Sans"));
        painter.drawText(QPointF(5, 30), QStringLiteral("Маяк \u2603 \u6F22\u5B57 \u0E01"));
        return canvas;
    };
    // Has to come before the first picture: it makes Qt load its fonts, so that the caches exist
    // while the EMF is played.
    drawText();
    // Loading and drawing alternate, so each later round loads a picture after the program has
    // used its fonts again. A failure shows as the end of the whole test program, not as a failed
    // check.
    for (int round = 0; round < 3; ++round) {
        const Picture picture =
            load("glyphs.emf", emfWithGlyphIndices({100, 40}, "DejaVu Sans", {36, 37, 38}));
        EXPECT_EQ(picture.image.size(), QSize(100, 40));
        EXPECT_FALSE(drawText().isNull());
    }
}

// libemf2svg reverses the text of a Hebrew or Arabic font, and crashes on such text written
// by glyph indices when it cannot read the font's name (here a lone surrogate).
TEST_F(PictureLoaderTest, GlyphIndexTextInAHebrewOrArabicFontShows) {
    constexpr quint8 hebrew = 177, arabic = 178;
    // The second half of a surrogate pair without the first, which has no valid UTF-8 form.
    const QString unreadable = QStringLiteral("Da") + QChar(0xDC79);
    for (const quint8 charset : {hebrew, arabic}) {
        const Picture picture =
            load("rtl.emf", emfWithGlyphIndices({100, 40}, unreadable, {36, 37, 38}, charset));
        // Reaching this line is the main result. The pixels are left unchecked, since the font
        // that stands in for an unreadable name depends on the machine.
        EXPECT_EQ(picture.image.size(), QSize(100, 40)) << int(charset);
    }
}

// Bounds whose sides do not fit a picture coordinate (INT_MIN to INT_MAX) are damage.
TEST_F(PictureLoaderTest, EmfBoundsPastAPictureCoordinateAreTheUsualError) {
    // A valid file in which the loop changes nothing but the bounds, so the error can come from
    // them alone.
    const QByteArray emf = emfFile({20, 20}, {2, 2, 10, 10}, red);
    // The value left serves for top too, and right for bottom. The first pair is 2^32 - 1 apart
    // and the second 2^31, both past INT_MAX. In the third the difference still fits, but the
    // bounds are inclusive, so the width is INT_MAX + 1; a check of the difference without that
    // one would let it through.
    for (const auto& [left, right] :
         {std::pair{INT32_MIN, INT32_MAX}, std::pair{INT32_MIN, 0}, std::pair{0, INT32_MAX}}) {
        const std::filesystem::path file =
            write("int_min.emf", withEmfBounds(emf, left, left, right, right));
        EXPECT_EQ(errorOf([&] { loadPicture(file); }),
                  "Не удалось распознать рисунок «int_min.emf»: файл повреждён или не "
                  "соответствует своему расширению.")
            << left << " " << right;
    }
}

}  // namespace
}  // namespace vkr
