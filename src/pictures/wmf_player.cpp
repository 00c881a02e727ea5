// SPDX-License-Identifier: GPL-2.0-or-later
// Windows metafiles, played record by record onto a QPainter. libwmf garbles Windows-1251 text,
// snaps colours to named ones and leaves ellipses unfilled; scenario pictures have all three.
// Records that pictures do not use are skipped.

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "pictures/decoders.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Turns the bytes of a Windows metafile into an image in two stages. The headers first settle the
// picture's size, its starting window, the first record and the size of the object table. Then the
// records go one by one to a player, and each one changes the drawing state, changes the object
// table or paints. Coordinates and selected objects are resolved against the state at the moment
// of drawing, so records must be played in file order. Parameters are read through bounded views
// that point into the caller's bytes, which must therefore outlive the playing.
enum Function : quint16 {
    Eof = 0x0000,
    SaveDc = 0x001E,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePalette = 0x00F7,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

constexpr quint32 placeableKey = 0x9AC6CDD7;
// These lengths count 16-bit words, not bytes. With a placeable header the first record starts at
// word 11 + 9 = 20, without one at word 9.
constexpr qsizetype placeableWords = 11;
constexpr qsizetype headerWords = 9;
constexpr qsizetype recordHeaderWords = 3;
constexpr double screenDpi = 96;
constexpr quint32 sourceCopy = 0x00CC0020;
// In canvas pixels: a font of height 0 takes this size whatever the scale of the window.
constexpr int defaultCellHeight = 16;

// The little-endian 16-bit words of a file or of a record's parameters. Reading past the end
// gives zero, so a short record draws something harmless instead of reading out of bounds.
class Words {
  public:
    // Borrows the data and copies nothing. The count is in words, so callers halve a byte size and
    // an odd last byte drops out.
    Words(const uchar* data, qsizetype count) : data_(data), count_(count) {}
    qsizetype size() const { return count_; }
    quint16 word(qsizetype i) const {
        return i >= 0 && i < count_ ? qFromLittleEndian<quint16>(data_ + 2 * i) : 0;
    }
    // Coordinates and sizes are signed: the word 0xFFFF reads as -1.
    int value(qsizetype i) const { return static_cast<qint16>(word(i)); }
    // The low word comes first. Each half is bounds-checked on its own, so a value cut off by the
    // end keeps its low word and gets zero for the high one.
    quint32 dword(qsizetype i) const { return word(i) | quint32{word(i + 1)} << 16; }
    // Red is in the lowest byte, so 0x000000FF is pure red. The top byte is ignored.
    QColor color(qsizetype i) const {
        const quint32 ref = dword(i);
        return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF);
    }
    // At most count bytes from word i on.
    std::string_view bytes(qsizetype i, qsizetype count) const {
        // The count is cut to what is left, so callers can pass 2 * size() from any word to mean
        // "up to the end".
        if (i < 0 || i >= count_ || count <= 0) return {};
        return {reinterpret_cast<const char*>(data_ + 2 * i),
                static_cast<std::size_t>(std::min(count, 2 * (count_ - i)))};
    }
    // Words i to the end.
    Words from(qsizetype i) const {
        // Clamping makes an offset past the end give an empty view, so a damaged count cannot move
        // the pointer out of the data.
        i = std::clamp<qsizetype>(i, 0, count_);
        return {data_ + 2 * i, count_ - i};
    }
    // Unlike from(), this checks nothing: the caller must know that the range lies inside the
    // data, as forEachRecord does from the record's length.
    Words slice(qsizetype i, qsizetype count) const { return {data_ + 2 * i, count}; }

  private:
    const uchar* data_;
    qsizetype count_;
};

// Calls visit(function, parameters) for each record before the end record. A record that claims
// to run past the end of the file ends the picture there.
template <typename Visit>
void forEachRecord(const Words& file, qsizetype first, Visit visit) {
    for (qsizetype at = first; at + recordHeaderWords <= file.size();) {
        const quint32 length = file.dword(at);
        const quint16 function = file.word(at + 2);
        // The length counts words and includes the record's own three header words, so a length of
        // 5 leaves 2 parameter words. Anything below 3 would make the parameter count wrap around,
        // and a length of 0 would never advance the loop.
        if (length < recordHeaderWords || length > quint32(file.size() - at) || function == Eof)
            return;
        visit(function, file.slice(at + recordHeaderWords, length - recordHeaderWords));
        at += length;
    }
}

// The bitmap file without its file header; Qt reads it once the header is put back. A bitmap
// past the raster limits is not decoded: it is left out of the picture.
QImage decodeDib(std::string_view dib) {
    constexpr qint64 infoHeaderSize = 40, fileHeaderSize = 14;
    const Words header(reinterpret_cast<const uchar*>(dib.data()), qsizetype(dib.size()) / 2);
    // Bitmaps with an info header shorter than 40 bytes are refused, because the fields below are
    // read at the offsets of the 40-byte layout.
    if (header.size() * 2 < infoHeaderSize || header.dword(0) < infoHeaderSize) return {};
    // A negative height marks a bitmap stored top row first, so the limits are checked against
    // absolute values. The 64-bit type keeps the absolute value of the lowest 32-bit number from
    // overflowing.
    const qint64 width = qint32(header.dword(2)), height = qint32(header.dword(4));
    if (pastRasterLimits(std::abs(width), std::abs(height))) return {};
    const quint16 bitsPerPixel = header.word(7);
    const quint32 compression = header.dword(8), colorsUsed = header.dword(16);
    // A count of zero means the full colour table for up to 8 bits per pixel. An 8-bit bitmap then
    // has 256 entries of 4 bytes, and with a 40-byte header its pixels start at 14 + 40 + 1024 =
    // 1078.
    const qint64 colors = colorsUsed ? colorsUsed : bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    // With the 40-byte header the three 4-byte colour masks follow the header and push the pixels
    // back by 12 bytes; longer headers hold the masks within their own size.
    const qint64 masks = (compression == 3 && header.dword(0) == infoHeaderSize) ? 12 : 0;
    const qint64 fileSize = fileHeaderSize + qint64(dib.size());
    const qint64 offset = fileHeaderSize + header.dword(0) + 4 * colors + masks;
    if (offset > fileSize) return {};

    QByteArray file;
    file.reserve(fileSize);
    file.append("BM");
    // File size, a reserved zero and the pixel offset: with the two letters before them they make
    // up the 14 bytes that the offset was computed with.
    for (const quint32 field : {quint32(fileSize), quint32{0}, quint32(offset)}) {
        const quint32 little = qToLittleEndian(field);
        file.append(reinterpret_cast<const char*>(&little), sizeof little);
    }
    file.append(dib.data(), qsizetype(dib.size()));
    return readRaster(file, "bmp").image;
}

// The defaults of the pen, brush and font are what a picture draws with until it selects its own.
// The width stays in logical units and is scaled at each drawing, so a later change of window
// changes it too.
struct LogicalPen {
    quint16 style = 0;
    int width = 0;
    QColor color = Qt::black;
};

// The pattern is a null image unless the brush was made from a bitmap that could be decoded;
// brush() then falls back to the colour.
struct LogicalBrush {
    quint16 style = 0;
    QColor color = Qt::white;
    quint16 hatch = 0;
    QImage pattern;
};

struct LogicalFont {
    int height = 0;
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

struct Unused {};  // palettes and regions, which only take a slot of the object table
using Object = std::variant<Unused, LogicalPen, LogicalBrush, LogicalFont>;

// All that a saved state must bring back, apart from the clip, which the QPainter's own stack
// holds. It keeps copies of the selected objects rather than table indexes, so deleting or
// replacing an object leaves the current one as it was.
struct DeviceContext {
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    bool opaqueBackground = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint16 textAlign = 0;
    QPointF windowOrigin;
    QSizeF windowExtent;
    QPoint position;
};

// The size is that of the whole picture in pixels, even when the canvas is smaller. The window is
// just the starting one, which records may move or resize.
struct Layout {
    QPointF windowOrigin;
    QSizeF windowExtent;
    QSize size;
    qsizetype firstRecord = 0;
    quint16 objectCount = 0;
};

// The width is stored as a point whose y, word 2, has no use here, so the colour starts at word 3.
LogicalPen readPen(const Words& p) {
    return {p.word(0), p.value(1), p.color(3)};
}

LogicalBrush readBrush(const Words& p) {
    return {p.word(0), p.color(1), p.word(3), {}};
}

// The bitmap starts at word 2. If it cannot be decoded the pattern is null and the brush paints
// plain black.
LogicalBrush readPatternBrush(const Words& p) {
    constexpr quint16 dibPattern = 5;
    return {dibPattern, Qt::black, 0, decodeDib(p.bytes(2, 2 * p.size()))};
}

LogicalFont readFont(const Words& p) {
    // Italic, underline and strike-out are the bytes from word 5, the face name from word 9.
    constexpr qsizetype faceLength = 32;
    const std::string_view flags = p.bytes(5, 3);
    // A record that ends early gives fewer than three flag bytes; the missing ones count as off.
    const auto flag = [&](std::size_t i) { return i < flags.size() && flags[i] != 0; };
    std::string_view face = p.bytes(9, faceLength);
    // The name ends at the first zero byte. Without one, find() gives npos and all 32 bytes are
    // taken.
    face = face.substr(0, face.find('\0'));
    return {p.value(0),
            p.value(2),
            p.value(4),
            flag(0),
            flag(1),
            flag(2),
            QString::fromStdString(cp1251ToUtf8(face))};
}

// The end cap and the join sit in the high nibbles of a pen's style.
Qt::PenCapStyle capOf(quint16 style) {
    // Indexed by the nibble: style 0x0200 gives 2, a flat cap. Values past the table get the round
    // cap.
    constexpr Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    const unsigned cap = (style >> 8) & 0x0F;
    return cap < std::size(caps) ? caps[cap] : Qt::RoundCap;
}

Qt::PenJoinStyle joinOf(quint16 style) {
    constexpr Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    const unsigned join = (style >> 12) & 0x0F;
    return join < std::size(joins) ? joins[join] : Qt::RoundJoin;
}

// GDI's cosmetic dash patterns, in pixels, by pen style.
QList<qreal> dashesOf(int kind) {
    // Dash and gap lengths alternate, so each pattern has an even number of entries. An empty list
    // means a solid line, which is also the answer for kinds past the table.
    static const QList<qreal> patterns[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    return kind < int(std::size(patterns)) ? patterns[kind] : QList<qreal>();
}

Qt::BrushStyle hatchOf(quint16 hatch) {
    constexpr Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                         Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch < std::size(styles) ? styles[hatch] : Qt::CrossPattern;
}

// GDI fills and outlines a box without its right and bottom edges.
QRectF gdiBox(const QRectF& box) {
    // Takes a box already mapped to pixels: one from 10 to 30 becomes 19 wide. The lower bound of
    // 0 keeps a box narrower than one pixel from turning inside out.
    const QRectF r = box.normalized();
    return {r.left(), r.top(), std::max(r.width() - 1, 0.0), std::max(r.height() - 1, 0.0)};
}

class Player {
  public:
    // The canvas is the picture's top-left part; the window maps onto the whole picture.
    Player(QImage& canvas, const Layout& layout)
        : painter_(&canvas), size_(layout.size), objects_(layout.objectCount) {
        // Records that set or shift the window later replace these values, while size_ stays fixed
        // for the whole picture.
        dc_.windowOrigin = layout.windowOrigin;
        dc_.windowExtent = layout.windowExtent;
    }
    // Metafiles may save more states than they restore.
    ~Player() {
        // Each entry of saved_ matches one painter_.save(). The stack has to be unwound here
        // because the painter ends right after this body, and QPainter complains about states
        // still saved at its end.
        for (; !saved_.empty(); saved_.pop_back())
            painter_.restore();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One line per record reads as a table.
    // clang-format off
    void play(quint16 function, const Words& p) {
        // Most parameters are stored last argument first, so y comes before x: a SetWindowOrg with
        // words 20, 10 sets x = 10 and y = 20.
        switch (function) {
            case SaveDc: save(); break;
            case RestoreDc: restore(p.value(0)); break;
            case SetBkMode: dc_.opaqueBackground = p.word(0) == 2; break;
            case SetBkColor: dc_.backgroundColor = p.color(0); break;
            case SetTextColor: dc_.textColor = p.color(0); break;
            case SetTextAlign: dc_.textAlign = p.word(0); break;
            case SetPolyFillMode: dc_.fillRule = p.word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
            case SetWindowOrg: dc_.windowOrigin = QPointF(p.value(1), p.value(0)); break;
            case SetWindowExt: dc_.windowExtent = QSizeF(p.value(1), p.value(0)); break;
            case OffsetWindowOrg: dc_.windowOrigin += QPointF(p.value(1), p.value(0)); break;
            // The box is mapped now and the clip stays in pixels, so later window changes do not
            // move it. Restoring a state saved earlier widens it again.
            case IntersectClipRect: painter_.setClipRect(box(p, 0), Qt::IntersectClip); break;
            case CreatePenIndirect: create(readPen(p)); break;
            case CreateBrushIndirect: create(readBrush(p)); break;
            case DibCreatePatternBrush: create(readPatternBrush(p)); break;
            case CreateFontIndirect: create(readFont(p)); break;
            // Nothing is drawn with these, but later records name objects by slot, so leaving one
            // out would shift the index of the objects created after it.
            case CreatePatternBrush: case CreatePalette: case CreateRegion: create(Unused{}); break;
            case SelectObject: select(p.word(0)); break;
            case DeleteObject: remove(p.word(0)); break;
            case MoveTo: dc_.position = QPoint(p.value(1), p.value(0)); break;
            case LineTo: lineTo(QPoint(p.value(1), p.value(0))); break;
            case Rectangle: fill(path([&](QPainterPath& s) { s.addRect(gdiBox(box(p, 0))); })); break;
            case Ellipse: fill(path([&](QPainterPath& s) { s.addEllipse(gdiBox(box(p, 0))); })); break;
            case RoundRect: roundRect(p); break;
            case Arc: case Pie: case Chord: arc(function, p); break;
            case Polygon: fill(polygons(p.word(0), p.from(1), true)); break;
            case Polyline: stroke(polygons(p.word(0), p.from(1), false)); break;
            case PolyPolygon: polyPolygon(p); break;
            case TextOut: textOut(p); break;
            case ExtTextOut: extTextOut(p); break;
            case StretchDib: stretchDib(p); break;
            case DibStretchBlt: dibStretchBlt(p); break;
            case DibBitBlt: dibBitBlt(p); break;
            default: break;  // records pictures do not need
        }
    }
    // clang-format on

  private:
    // The window (logical units) maps onto the whole picture.
    double scaleX() const { return size_.width() / nonZero(dc_.windowExtent.width()); }
    // Pixels per logical unit, worked out afresh from the current window. A negative extent gives
    // a negative scale, which flips the axis: 300 pixels over -600 units is -0.5. Code that needs
    // a length rather than a position takes the absolute value.
    double scaleY() const { return size_.height() / nonZero(dc_.windowExtent.height()); }
    // Keeps a window extent or an ellipse axis of zero from causing a division by zero.
    static double nonZero(double extent) { return extent == 0 ? 1 : extent; }

    // With origin 100, extent 400 and a picture 200 pixels wide, x = 300 maps to (300 - 100) * 0.5
    // = 100.
    QPointF map(QPointF logical) const {
        return {(logical.x() - dc_.windowOrigin.x()) * scaleX(),
                (logical.y() - dc_.windowOrigin.y()) * scaleY()};
    }
    QPointF xy(const Words& p, qsizetype i) const {
        return map(QPointF(p.value(i), p.value(i + 1)));
    }
    // Most records store a point y first.
    QPointF yx(const Words& p, qsizetype i) const {
        return map(QPointF(p.value(i + 1), p.value(i)));
    }
    // Four parameters in the order bottom, right, top, left.
    QRectF box(const Words& p, qsizetype i) const {
        return QRectF(map(QPointF(p.value(i + 3), p.value(i + 2))),
                      map(QPointF(p.value(i + 1), p.value(i))))
            .normalized();
    }

    // The fill rule is stored in the path itself, so it is the one in force when the shape is
    // built.
    template <typename Build>
    QPainterPath path(Build build) const {
        QPainterPath shape;
        shape.setFillRule(dc_.fillRule);
        build(shape);
        return shape;
    }

    QPen pen() const {
        const LogicalPen& logical = dc_.pen;
        const int kind = logical.style & 0x0F;
        constexpr int nullPen = 5;
        if (kind == nullPen) return Qt::NoPen;
        // At a scale of 0.1 a width of 20 gives a 2-pixel line, drawn solid even if the style asks
        // for dashes, while a width of 10 gives 1 pixel and may be dashed.
        const double width = logical.width * std::abs(scaleX());
        // GDI draws widths 0 and 1 one pixel wide (QPen's width 0), and dashes only those.
        const bool thin = width <= 1;
        QPen result(logical.color, thin ? 0 : width);
        result.setCapStyle(capOf(logical.style));
        result.setJoinStyle(joinOf(logical.style));
        if (const QList<qreal> dashes = dashesOf(kind); thin && !dashes.isEmpty()) {
            result.setDashPattern(dashes);
            // Qt puts the cap on each dash, so a round or square one would reach into the gaps.
            result.setCapStyle(Qt::FlatCap);
        }
        return result;
    }

    QBrush brush() const {
        const LogicalBrush& logical = dc_.brush;
        constexpr quint16 nullBrush = 1, hatched = 2, dibPattern = 5, dibPatternPt = 6;
        if (logical.style == nullBrush) return Qt::NoBrush;
        if (logical.style == hatched) return QBrush(logical.color, hatchOf(logical.hatch));
        const bool patterned = logical.style == dibPattern || logical.style == dibPatternPt;
        // A pattern whose bitmap could not be decoded falls back to the brush's colour.
        return patterned && !logical.pattern.isNull() ? QBrush(logical.pattern)
                                                      : QBrush(logical.color);
    }

    QFont font() const {
        const LogicalFont& logical = dc_.font;
        QFont result(logical.face.isEmpty() ? QStringLiteral("MS Sans Serif") : logical.face);
        result.setWeight(
            QFont::Weight(std::clamp(logical.weight == 0 ? 400 : logical.weight, 1, 1000)));
        result.setItalic(logical.italic);
        result.setUnderline(logical.underline);
        result.setStrikeOut(logical.strikeOut);
        // No letter is taller than the largest picture.
        const auto pixels = [](double size) {
            // The lower bound is needed as well, since QFont does not accept a pixel size of zero.
            return int(std::clamp(std::round(size), 1.0, double(kLargestSide)));
        };
        const double height =
            logical.height == 0 ? defaultCellHeight : std::abs(logical.height * scaleY());
        result.setPixelSize(pixels(height));
        // A positive height is that of the character cell, a negative one that of the em.
        if (logical.height >= 0) {
            // Qt sets the size of the em, not of the cell, so the font is measured once at the
            // wanted height and then shrunk in proportion. For a height of 16 and a measured cell
            // of 20 the size becomes 16 * 16 / 20 = 12.8, rounded to 13.
            const double cell = QFontMetricsF(result).height();
            result.setPixelSize(pixels(height * height / cell));
        }
        return result;
    }

    // A hatched brush paints just its lines, so in opaque mode the background colour goes
    // underneath first. Pen and brush are set on every call because selecting an object changes
    // dc_ and not the painter.
    void fill(const QPainterPath& shape) {
        constexpr quint16 hatched = 2;
        if (dc_.brush.style == hatched && dc_.opaqueBackground)
            painter_.fillPath(shape, dc_.backgroundColor);
        painter_.setPen(pen());
        painter_.setBrush(brush());
        painter_.drawPath(shape);
    }

    void stroke(const QPainterPath& shape) {
        painter_.setPen(pen());
        // A brush left over from an earlier fill would otherwise fill the open shape.
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(shape);
    }

    void lineTo(QPoint to) {
        stroke(path([&](QPainterPath& s) {
            s.moveTo(map(dc_.position));
            s.lineTo(map(to));
        }));
        // The position is kept in logical units and mapped when the next line is drawn. It moves
        // after the stroke, which still needs the old one as its start.
        dc_.position = to;
    }

    void roundRect(const Words& p) {
        // Words 0 and 1 hold the height and width of the corner ellipse, and Qt wants radii: a
        // width of 20 at a scale of 0.5 gives 5. The box follows from word 2.
        const double rx = std::abs(p.value(1) * scaleX()) / 2,
                     ry = std::abs(p.value(0) * scaleY()) / 2;
        fill(path([&](QPainterPath& s) { s.addRoundedRect(gdiBox(box(p, 2)), rx, ry); }));
    }

    // GDI arcs run counterclockwise from where the start radial meets the ellipse to where the
    // end radial does. Qt measures angles on the circle the ellipse is squeezed from, hence the
    // division by the axes.
    void arc(quint16 function, const Words& p) {
        // The end point of the arc is in words 0 and 1, the start point in words 2 and 3, and the
        // box from word 4.
        const QRectF bounds = gdiBox(box(p, 4));
        const auto angleOf = [&](QPointF radial) {
            const QPointF d = radial - bounds.center();
            // Pixel y grows downwards while Qt's angles grow counterclockwise, hence the minus: a
            // point straight above the centre gives 90 degrees.
            const double angle =
                std::atan2(-d.y() / nonZero(bounds.height()), d.x() / nonZero(bounds.width()));
            return angle * 180 / std::numbers::pi;
        };
        const double start = angleOf(yx(p, 2)), end = angleOf(yx(p, 0));
        // Adding 360 keeps the sweep from going negative: from 350 to 10 degrees it is 20, not
        // -340. Equal angles give 0, which stands for the whole ellipse.
        double sweep = std::fmod(end - start + 360, 360);
        if (sweep == 0) sweep = 360;
        const QPainterPath shape = path([&](QPainterPath& s) {
            // arcTo joins the current point to the start of the arc with a line. Starting at the
            // centre therefore draws a pie's first radius, and closing the path draws the second.
            // The other shapes start on the arc itself, and a chord is closed straight across.
            if (function == Pie) {
                s.moveTo(bounds.center());
            } else {
                s.arcMoveTo(bounds, start);
            }
            s.arcTo(bounds, start, sweep);
            if (function != Arc) s.closeSubpath();
        });
        function == Arc ? stroke(shape) : fill(shape);
    }

    // count points stored x first.
    QPainterPath polygons(qsizetype count, const Words& points, bool closed) const {
        return path([&](QPainterPath& s) { addPolygon(s, count, points, closed); });
    }

    void addPolygon(QPainterPath& s, qsizetype count, const Words& points, bool closed) const {
        // The stored count is cut to the points that the record really holds, so a false count
        // cannot add a run of points made of zeros.
        count = std::min(count, points.size() / 2);
        if (count <= 0) return;
        s.moveTo(map(QPointF(points.value(0), points.value(1))));
        for (qsizetype i = 1; i < count; ++i)
            s.lineTo(map(QPointF(points.value(2 * i), points.value(2 * i + 1))));
        if (closed) s.closeSubpath();
    }

    void polyPolygon(const Words& p) {
        const qsizetype polygonCount = p.word(0);
        fill(path([&](QPainterPath& s) {
            // The polygon count is followed by one point count per polygon, then by all points in
            // a row. For polygons of 3 and 4 points the first starts at word 3 and the second at 3
            // + 6 = 9. All go into one path, so that the fill rule can leave holes where they
            // overlap.
            qsizetype at = 1 + polygonCount;
            for (qsizetype i = 0; i < polygonCount && at < p.size(); ++i) {
                addPolygon(s, p.word(1 + i), p.from(at), true);
                at += 2 * p.word(1 + i);
            }
        }));
    }

    void textOut(const Words& p) {
        const qsizetype length = std::max(p.value(0), 0);
        // The text is padded to whole words: 5 characters take 3 words, so the reference point is
        // at word 4.
        const qsizetype after = 1 + (length + 1) / 2;
        drawText(yx(p, after), p.bytes(1, length), {});
    }

    void extTextOut(const Words& p) {
        constexpr quint16 opaqueRect = 0x0002, clippedRect = 0x0004;
        const qsizetype length = std::max(p.value(2), 0);
        const quint16 options = p.word(3);
        const bool hasRect = options & (opaqueRect | clippedRect);
        // The four words of the rectangle are there just when one of its two flags is set, and
        // they push the text from word 4 to word 8.
        const qsizetype textAt = hasRect ? 8 : 4;
        const qsizetype advancesAt = textAt + (length + 1) / 2;
        std::vector<double> advances;
        // The advances count when the record holds one for each character; otherwise the text is
        // spaced by the font's own widths.
        if (p.size() >= advancesAt + length) {
            for (qsizetype i = 0; i < length; ++i)
                advances.push_back(p.value(advancesAt + i) * std::abs(scaleX()));
        }
        // Limits the clip set below to this one text.
        painter_.save();
        if (hasRect) {
            const QRectF rect = QRectF(xy(p, 4), xy(p, 6)).normalized();
            if (options & opaqueRect) painter_.fillRect(rect, dc_.backgroundColor);
            if (options & clippedRect) painter_.setClipRect(rect, Qt::IntersectClip);
        }
        drawText(yx(p, 0), p.bytes(textAt, length), advances);
        painter_.restore();
    }

    // Text as GDI places it: at the reference point by the alignment flags, each character at
    // its own advance when the record gives them.
    void drawText(QPointF reference, std::string_view bytes, const std::vector<double>& advances) {
        const QString text = QString::fromStdString(cp1251ToUtf8(bytes));
        const QFont font = this->font();
        const QFontMetricsF metrics(font);
        const double width = advances.empty()
                                 ? metrics.horizontalAdvance(text)
                                 : std::accumulate(advances.begin(), advances.end(), 0.0);
        constexpr quint16 right = 0x0002, center = 0x0006, bottom = 0x0008, baseline = 0x0018;
        // The flags overlap: center contains the bit of right, and baseline that of bottom. Both
        // are masked with the wider value and compared as a whole, or centred text would pass for
        // right-aligned.
        const quint16 horizontal = dc_.textAlign & center, vertical = dc_.textAlign & baseline;
        // Offsets from the reference point: centred text 80 pixels wide starts at -40. The base
        // below is the height of the baseline, one ascent under the point when the text hangs from
        // its top.
        const double left = horizontal == center ? -width / 2 : horizontal == right ? -width : 0;
        const double base = vertical == baseline ? 0
                            : vertical == bottom ? -metrics.descent()
                                                 : metrics.ascent();
        painter_.save();
        // Moving the origin before turning makes the text rotate about its reference point. GDI's
        // escapement runs counterclockwise and QPainter's angle clockwise, so 900 becomes -90
        // degrees.
        painter_.translate(reference);
        painter_.rotate(-dc_.font.escapement / 10.0);
        if (dc_.opaqueBackground)
            painter_.fillRect(QRectF(left, base - metrics.ascent(), width, metrics.height()),
                              dc_.backgroundColor);
        painter_.setFont(font);
        painter_.setPen(dc_.textColor);
        if (advances.empty()) {
            painter_.drawText(QPointF(left, base), text);
        } else {
            double x = left;
            // Windows-1251 has one byte per character, so advance i belongs to character i. The
            // loop stops at the shorter of the two.
            for (qsizetype i = 0; i < text.size() && i < qsizetype(advances.size()); ++i) {
                painter_.drawText(QPointF(x, base), QString(text[i]));
                x += advances[i];
            }
        }
        painter_.restore();
    }

    // Where a blit puts which part of its bitmap; the parameters are in the order of the record.
    struct Blit {
        // Callers fill this by position, so the order of the fields must not change. The source
        // values are pixels of the bitmap, the others logical units.
        int sourceHeight, sourceWidth, sourceTop, sourceLeft, height, width, top, left;
    };

    void stretchDib(const Words& p) {
        constexpr quint16 paletteIndices = 1;
        // Other raster operations and bitmaps that index a palette are left out of the picture.
        if (p.dword(0) != sourceCopy || p.word(2) == paletteIndices) return;
        const std::string_view dib = p.bytes(11, 2 * p.size());
        Blit blit{p.value(3), p.value(4), p.value(5), p.value(6),
                  p.value(7), p.value(8), p.value(9), p.value(10)};
        const QImage image = decodeDib(dib);
        // The source rows of a bottom-up bitmap count from its bottom.
        const Words header(reinterpret_cast<const uchar*>(dib.data()), qsizetype(dib.size()) / 2);
        const bool bottomUp = qint32(header.dword(4)) > 0;
        // QImage counts rows from the top. Of 100 rows, a source top of 0 with a height of 30
        // means the lowest 30, which start at row 100 - 0 - 30 = 70.
        if (bottomUp) blit.sourceTop = image.height() - blit.sourceTop - blit.sourceHeight;
        drawBitmap(image, blit);
    }

    // A blit record without a bitmap only paints with the brush; pictures do not use those.
    bool hasBitmap(quint16 function, const Words& p) const { return p.size() > function >> 8; }

    void dibStretchBlt(const Words& p) {
        // The high byte of the function number is the parameter count of the form without a
        // bitmap: 0x0B41 gives 11, so a record with a bitmap must be longer than 11 words.
        if (!hasBitmap(DibStretchBlt, p) || p.dword(0) != sourceCopy) return;
        drawBitmap(decodeDib(p.bytes(10, 2 * p.size())),
                   {p.value(2), p.value(3), p.value(4), p.value(5), p.value(6), p.value(7),
                    p.value(8), p.value(9)});
    }

    void dibBitBlt(const Words& p) {
        if (!hasBitmap(DibBitBlt, p) || p.dword(0) != sourceCopy) return;
        // The record has one size for both sides, taken as bitmap pixels for the source and as
        // logical units for the target. At a scale of 0.5, 50 pixels of bitmap cover 25 of the
        // picture.
        const int height = p.value(4), width = p.value(5);
        drawBitmap(decodeDib(p.bytes(8, 2 * p.size())),
                   {height, width, p.value(2), p.value(3), height, width, p.value(6), p.value(7)});
    }

    void drawBitmap(const QImage& image, const Blit& blit) {
        if (image.isNull()) return;
        const QPointF topLeft(blit.left, blit.top);
        const QRectF target(map(topLeft), map(topLeft + QPointF(blit.width, blit.height)));
        const QRectF source(blit.sourceLeft, blit.sourceTop, blit.sourceWidth, blit.sourceHeight);
        painter_.drawImage(target.normalized(), image, source);
    }

    // An object's index is its slot, and the lowest free slot is taken first: after object 1 of
    // three is deleted, the next one created becomes 1 again. The table grows if the header
    // announced too few objects.
    void create(Object object) {
        const auto free = std::find_if(objects_.begin(), objects_.end(),
                                       [](const std::optional<Object>& slot) { return !slot; });
        if (free == objects_.end()) {
            objects_.push_back(std::move(object));
        } else {
            *free = std::move(object);
        }
    }

    // Copies the object into the state. An index that is out of range or empty changes nothing,
    // nor does a slot holding a palette or region.
    void select(quint16 index) {
        if (index >= objects_.size() || !objects_[index]) return;
        std::visit(
            [&](const auto& object) {
                using T = std::decay_t<decltype(object)>;
                if constexpr (std::is_same_v<T, LogicalPen>) dc_.pen = object;
                if constexpr (std::is_same_v<T, LogicalBrush>) dc_.brush = object;
                if constexpr (std::is_same_v<T, LogicalFont>) dc_.font = object;
            },
            *objects_[index]);
    }

    void remove(quint16 index) {
        // The slot is emptied rather than erased, so the other objects keep their indexes.
        if (index < objects_.size()) objects_[index].reset();
    }

    void save() {
        // Both stacks must grow and shrink together: dc_ holds the drawing state and the painter
        // the clip.
        saved_.push_back(dc_);
        painter_.save();
    }

    // A negative level counts back from the last save, a positive one names a save by number.
    void restore(int level) {
        const qsizetype depth = qsizetype(saved_.size());
        // With three states saved, -1 pops one, and 2 pops 3 - 2 + 1 = 2, back to what the second
        // save stored. Level 0 asks for one more than there are and, like any level out of range,
        // is ignored.
        const qsizetype pops = level < 0 ? -level : depth - level + 1;
        if (pops <= 0 || pops > depth) return;
        for (qsizetype i = 0; i < pops; ++i) {
            dc_ = saved_.back();
            saved_.pop_back();
            painter_.restore();
        }
    }

    QPainter painter_;
    QSizeF size_;
    DeviceContext dc_;
    std::vector<DeviceContext> saved_;
    std::vector<std::optional<Object>> objects_;
};

// Without a placeable header the picture is as large as its window, one pixel per unit.
std::optional<Layout> windowOfRecords(const Words& file, qsizetype first) {
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    forEachRecord(file, first, [&](quint16 function, const Words& p) {
        // The first origin and the first extent decide the layout. Later ones still take effect in
        // playing but do not change the picture's size.
        if (function == SetWindowOrg && !origin) origin = QPointF(p.value(1), p.value(0));
        if (function == SetWindowExt && !extent) extent = QSizeF(p.value(1), p.value(0));
    });
    // Without an extent the picture has no size and cannot be played; a missing origin just means
    // (0, 0).
    if (!extent) return std::nullopt;
    Layout layout;
    layout.windowOrigin = origin.value_or(QPointF());
    layout.windowExtent = *extent;
    layout.size = QSize(qRound(std::abs(extent->width())), qRound(std::abs(extent->height())));
    return layout;
}

// The placeable header gives the frame in units of which "inch" make an inch.
std::optional<Layout> frameOfHeader(const Words& file) {
    const int left = file.value(3), top = file.value(4), right = file.value(5),
              bottom = file.value(6);
    const quint16 unitsPerInch = file.word(7);
    if (unitsPerInch == 0) return std::nullopt;
    Layout layout;
    layout.windowOrigin = QPointF(left, top);
    layout.windowExtent = QSizeF(right - left, bottom - top);
    // A frame 2880 units wide at 1440 units per inch is 2 inches, so 192 pixels. The absolute
    // value allows for a frame with swapped sides.
    layout.size = QSize(qRound(std::abs(right - left) * screenDpi / unitsPerInch),
                        qRound(std::abs(bottom - top) * screenDpi / unitsPerInch));
    return layout;
}

std::optional<Layout> readLayout(const Words& file) {
    const bool placeable = file.dword(0) == placeableKey;
    const qsizetype header = placeable ? placeableWords : 0;
    const quint16 type = file.word(header);
    // A file too short for its header is refused here too, since the missing words read as zero.
    if ((type != 1 && type != 2) || file.word(header + 1) != headerWords) return std::nullopt;
    const qsizetype firstRecord = header + headerWords;
    std::optional<Layout> layout =
        placeable ? frameOfHeader(file) : windowOfRecords(file, firstRecord);
    if (!layout || layout->size.isEmpty()) return std::nullopt;
    layout->firstRecord = firstRecord;
    // Gives the object table its first size; the slots start out empty.
    layout->objectCount = file.word(header + 5);
    return layout;
}

}  // namespace

Decoded playWmf(const QByteArray& bytes) {
    const Words file(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size() / 2);
    const std::optional<Layout> layout = readLayout(file);
    if (!layout) return {};
    // A picture past the limit is cut to its top-left part, not shrunk, because the player scales
    // by the full size. That full size is also what the result reports.
    QImage canvas(layout->size.boundedTo(kLargestMetafileCanvas),
                  QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return {};
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the player, and with it the painter on the canvas, before the
        // canvas is moved into the result.
        Player player(canvas, *layout);
        forEachRecord(file, layout->firstRecord,
                      [&](quint16 function, const Words& p) { player.play(function, p); });
    }
    return {std::move(canvas), layout->size, {}};
}

}  // namespace vkr
