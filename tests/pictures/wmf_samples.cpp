// SPDX-License-Identifier: GPL-2.0-or-later
// Windows metafiles that between them use every record the player draws, each feature at more
// than one setting: pens of every style, width, cap and join, every curve, hatched and bitmap
// brushes, text of every alignment, angle and decoration, the clip, the saved states, the
// three bitmap blits, and a mapping with fractional pixels.

#include <QList>
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>

#include "picture_fixtures.h"

namespace vkr::fixtures {
namespace {

constexpr QRgb red = qRgb(220, 30, 30);
constexpr QRgb green = qRgb(30, 160, 60);
constexpr QRgb blue = qRgb(30, 60, 220);
constexpr QRgb yellow = qRgb(240, 220, 40);
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);

constexpr quint16 setPolyFillMode = 0x0106, setTextAlign = 0x012E, setBkMode = 0x0102,
                  setTextColor = 0x0209, moveTo = 0x0214, lineTo = 0x0213, polyline = 0x0325,
                  polyPolygon = 0x0538, arc = 0x0817, pie = 0x081A, chord = 0x0830,
                  roundRect = 0x061C, createBrush = 0x02FC, patternBrush = 0x0142,
                  createFont = 0x02FB, selectObject = 0x012D, deleteObject = 0x01F0,
                  intersectClip = 0x0416, saveDc = 0x001E, restoreDc = 0x0127, extTextOut = 0x0A32,
                  stretchDib = 0x0F43, dibStretchBlt = 0x0B41, dibBitBlt = 0x0940;
constexpr int sourceCopyLow = 0x0020, sourceCopyHigh = 0x00CC;
constexpr int opaque = 2, transparent = 1;

QList<int> colourWords(QRgb colour) {
    const quint32 ref =
        quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16;
    return {int(ref & 0xFFFF), int(ref >> 16)};
}

// The four words of a box as records store them: bottom, right, top, left.
QList<int> box(int left, int top, int right, int bottom) {
    return {bottom, right, top, left};
}

QList<int> points(const QList<QPoint>& list) {
    QList<int> words{int(list.size())};
    for (const QPoint& point : list)
        words << point.x() << point.y();
    return words;
}

// Objects are created into slot 0, selected and deleted at once, so that the slot is free for
// the next: the selected object stays in use.
WmfBuilder& use(WmfBuilder& records, quint16 function, const QList<int>& words,
                const QByteArray& bytes = {}) {
    return records.record(function, words, bytes)
        .record(selectObject, {0})
        .record(deleteObject, {0});
}

WmfBuilder& brush(WmfBuilder& records, int style, QRgb colour, int hatch = 0) {
    return use(records, createBrush, QList<int>{style} + colourWords(colour) + QList<int>{hatch});
}

WmfBuilder& pen(WmfBuilder& records, int style, int width, QRgb colour) {
    return use(records, 0x02FA, QList<int>{style, width, 0} + colourWords(colour));
}

struct FontStyle {
    int height;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face = "DejaVu Sans";
};

WmfBuilder& font(WmfBuilder& records, const FontStyle& style) {
    constexpr char russianCharset = char(204);
    QByteArray bytes(8, '\0');
    bytes[0] = char(style.italic);
    bytes[1] = char(style.underline);
    bytes[2] = char(style.strikeOut);
    bytes[3] = russianCharset;
    bytes.append(style.face.data(), qsizetype(style.face.size()));
    bytes.append(32 - qsizetype(style.face.size()), '\0');
    return use(records, createFont, {style.height, 0, style.escapement, 0, style.weight}, bytes);
}

WmfBuilder& extText(WmfBuilder& records, QPoint at, int options, const QList<int>& rect,
                    const QByteArray& text, const QList<int>& advances = {}) {
    QByteArray bytes = text;
    if (bytes.size() % 2) bytes.append('\0');
    for (const int advance : advances)
        bytes.append(char(advance & 0xFF)).append(char((advance >> 8) & 0xFF));
    return records.record(extTextOut, QList<int>{at.y(), at.x(), int(text.size()), options} + rect,
                          bytes);
}

// Four colours in two by two blocks of two pixels: red, green over blue, yellow.
QRgb quarters(int x, int y, int side) {
    const bool right = x >= side / 2, lower = y >= side / 2;
    return lower ? (right ? yellow : blue) : (right ? green : red);
}

QByteArray dib(int side) {
    return bmpFile(side, side, [side](int x, int y) { return quarters(x, y, side); }).mid(14);
}

// The same picture stored top-down: a negative height and the rows the other way round.
QByteArray topDownDib(int side) {
    QByteArray bytes = bmpFile(side, side, [side](int x, int y) {
                           return quarters(x, side - 1 - y, side);
                       }).mid(14);
    const qint32 height = -side;
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = char(quint32(height) >> (8 * i));
    return bytes;
}

QByteArray shapes() {
    return WmfBuilder()
        .pen(0, 2, blue)
        .brush(red)
        .rectangle({10, 10, 30, 30})
        .ellipse({50, 10, 40, 40})
        .polygon({{10, 60}, {40, 60}, {25, 90}})
        .font(-20, "DejaVu Sans")
        .transparentText()
        .textOut({10, 95}, "text")
        .placeable({0, 0, 100, 100}, 96);
}

QByteArray window() {
    return WmfBuilder()
        .windowOrigin(0, 100)
        .windowExtent(100, -100)
        .brush(green)
        .rectangle({10, 10, 20, 20})
        .plain();
}

QByteArray bitmap() {
    return WmfBuilder()
        .record(stretchDib, {sourceCopyLow, sourceCopyHigh, 0, 2, 2, 0, 0, 40, 40, 10, 10},
                bmpFile(2, 2, [](int x, int y) { return quarters(x * 2, y * 2, 4); }).mid(14))
        .placeable({0, 0, 60, 60}, 96);
}

// Every pen style thin, then wide pens of every end cap and join on a zigzag.
QByteArray pens() {
    WmfBuilder records;
    for (int style = 0; style <= 4; ++style) {
        for (int width = 0; width <= 1; ++width) {
            const int y = 8 + style * 16 + width * 6;
            pen(records, style, width, QList<QRgb>{black, red, green, blue, black}[style]);
            records.record(moveTo, {y, 6}).record(lineTo, {y + 4, 94});
        }
    }
    for (int cap = 0; cap <= 2; ++cap) {
        for (int join = 0; join <= 2; ++join) {
            const int x = 10 + (cap * 3 + join) * 20, width = 3 + 2 * join;
            pen(records, cap << 8 | join << 12, width, QList<QRgb>{blue, red, green}[cap]);
            records.record(polyline, points({{x, 100}, {x + 12, 110}, {x, 124}, {x + 14, 136}}));
        }
    }
    pen(records, 5, 1, black);  // no outline at all
    brush(records, 0, yellow);
    records.rectangle({120, 150, 50, 30});
    pen(records, 0, 9, red);
    records.record(moveTo, {160, 20}).record(lineTo, {190, 90});
    return records.placeable({0, 0, 200, 200}, 96);
}

// Each curve record with a wide pen and with the default one, then a star filled by both rules.
QByteArray curves() {
    WmfBuilder records;
    brush(records, 0, yellow);
    for (int row = 0; row <= 1; ++row) {
        const int y = 10 + row * 60;
        if (row == 1) pen(records, 0, 4, blue);
        records.record(arc, QList<int>{y + 50, 10, y, 60} + box(5, y, 55, y + 50))
            .record(chord, QList<int>{y + 45, 110, y + 5, 70} + box(65, y, 115, y + 50))
            .record(pie, QList<int>{y, 130, y + 50, 170} + box(125, y, 175, y + 50))
            .record(roundRect, QList<int>{16, 24} + box(185, y, 245, y + 45))
            .ellipse({255, y, 40, 50});
    }
    for (int mode = 1; mode <= 2; ++mode) {
        const int x = mode * 100 - 90;
        records.record(setPolyFillMode, {mode})
            .record(polyPolygon,
                    {2,   5,      4,   x + 40, 130, x + 64, 195, x + 2,  155, x + 78, 155, x + 16,
                     195, x + 70, 135, x + 90, 135, x + 90, 150, x + 70, 150});
    }
    return records.placeable({0, 0, 300, 200}, 96);
}

// Hatches of every kind over a yellow background and over none.
QByteArray hatches() {
    WmfBuilder records;
    records.backgroundColour(yellow);
    for (int hatch = 0; hatch <= 5; ++hatch) {
        for (int mode : {opaque, transparent}) {
            records.record(setBkMode, {mode});
            brush(records, 2, QList<QRgb>{red, green, blue, black, red, blue}[hatch], hatch);
            const int x = 5 + hatch * 32, y = mode == opaque ? 5 : 55;
            records.rectangle({x, y, 28, 40});
        }
    }
    return records.placeable({0, 0, 200, 100}, 96);
}

// A bitmap brush fills a box and an ellipse; each starts its tiles at the picture's corner.
QByteArray patterns() {
    WmfBuilder records;
    use(records, patternBrush, {5, 0}, dib(6));
    records.rectangle({3, 3, 40, 40}).ellipse({50, 10, 45, 30});
    return records.placeable({0, 0, 100, 50}, 96);
}

// Text at every alignment, cell and em heights, decorations, an angle, an opaque background,
// the default face, and characters placed by their advances.
QByteArray text() {
    WmfBuilder records;
    const QByteArray russian(
        "\xCC\xE0\xFF\xEA \xED\xE0 \xE1\xE5\xF0\xE5\xE3\xF3");  // Маяк на берегу
    records.record(setTextColor, colourWords(blue)).transparentText();
    const QList<int> alignments{0, 6, 2, 8, 24, 30};
    for (int i = 0; i < alignments.size(); ++i) {
        font(records, {i % 2 ? 18 : -16});
        records.record(setTextAlign, {alignments[i]}).textOut({150, 20 + i * 24}, russian);
    }
    records.record(setTextAlign, {0});
    font(records, {-15, 0, 700, true, true, false});
    records.textOut({5, 160}, "Bold italic");
    font(records, {-15, 0, 400, false, false, true, ""});
    records.textOut({150, 160}, "Default face");
    font(records, {-18, 450});
    records.record(setBkMode, {opaque}).backgroundColour(yellow).textOut({20, 260}, russian);
    font(records, {-14});
    extText(records, {160, 200}, 0, {}, "Spaced", {14, 14, 14, 14, 14, 14});
    extText(records, {160, 230}, 2, {150, 225, 290, 250}, russian);
    return records.placeable({0, 0, 300, 280}, 96);
}

// A clip that cuts a shape, a saved state that takes the clip back, and a text cut to its box.
QByteArray clip() {
    WmfBuilder records;
    brush(records, 0, red);
    records.record(saveDc, {}).record(intersectClip, box(20, 20, 80, 60));
    records.ellipse({0, 0, 100, 100}).record(restoreDc, {-1});
    brush(records, 0, blue);
    records.rectangle({60, 70, 60, 20});
    font(records, {-24});
    records.transparentText();
    extText(records, {100, 110}, 4, {105, 112, 170, 130}, "Clipped text");
    return records.placeable({0, 0, 200, 140}, 96);
}

// The three blits: a stretched part of a bitmap, stored bottom-up and top-down, a copy at
// its own size, and a one-bit bitmap stretched.
QByteArray blits() {
    const QByteArray mono = monochromeBmpFile(8, 8, black, white, [](int x, int y) {
                                return (x / 2 + y / 2) % 2;
                            }).mid(14);
    return WmfBuilder()
        .record(stretchDib, {sourceCopyLow, sourceCopyHigh, 0, 4, 4, 2, 0, 40, 40, 10, 10}, dib(8))
        .record(stretchDib, {sourceCopyLow, sourceCopyHigh, 0, 4, 4, 2, 0, 40, 40, 10, 60},
                topDownDib(8))
        .record(dibStretchBlt, {sourceCopyLow, sourceCopyHigh, 8, 8, 0, 0, 30, 60, 60, 110}, mono)
        .record(dibBitBlt, {sourceCopyLow, sourceCopyHigh, 0, 0, 8, 8, 60, 10}, dib(8))
        .placeable({0, 0, 180, 100}, 96);
}

// Twips on a frame of a picture 150 pixels wide: every coordinate falls between pixels.
QByteArray twips() {
    WmfBuilder records;
    pen(records, 0, 30, blue);
    brush(records, 0, green);
    records.rectangle({155, 155, 1000, 700}).ellipse({1200, 200, 850, 1000});
    pen(records, 0, 0, red);
    records.polygon({{100, 1300}, {2100, 1250}, {1100, 2050}});
    font(records, {-300});
    records.transparentText().textOut({200, 1500}, "Twips");
    records.record(stretchDib, {sourceCopyLow, sourceCopyHigh, 0, 8, 8, 0, 0, 500, 700, 1500, 1450},
                   dib(8));
    return records.placeable({0, 0, 2250, 2250}, 1440);
}

}  // namespace

QList<SampleFile> sampleWmfFiles() {
    return {{"sample_shapes.wmf", shapes()},     {"sample_window.wmf", window()},
            {"sample_bitmap.wmf", bitmap()},     {"sample_pens.wmf", pens()},
            {"sample_curves.wmf", curves()},     {"sample_hatches.wmf", hatches()},
            {"sample_patterns.wmf", patterns()}, {"sample_text.wmf", text()},
            {"sample_clip.wmf", clip()},         {"sample_blits.wmf", blits()},
            {"sample_twips.wmf", twips()}};
}

}  // namespace vkr::fixtures
