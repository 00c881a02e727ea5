// SPDX-License-Identifier: GPL-2.0-or-later
// Windows metafiles, played record by record onto a metafile painter. libwmf garbles
// Windows-1251 text, snaps colours to named ones and leaves ellipses unfilled; scenario
// pictures have all three. Records that pictures do not use are skipped.

#include "pictures/metafile/wmf_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pictures/metafile/raster_limits.h"
#include "scenario/text.h"

namespace vkr::metafile {
namespace {

enum class Record : std::uint16_t {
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

constexpr std::uint32_t placeableKey = 0x9AC6CDD7;
constexpr std::ptrdiff_t placeableWords = 11;
constexpr std::ptrdiff_t headerWords = 9;
constexpr std::ptrdiff_t recordHeaderWords = 3;
constexpr double screenDpi = 96;
constexpr std::uint32_t sourceCopy = 0x00CC0020;
constexpr int defaultCellHeight = 16;
constexpr Colour black{0, 0, 0};
constexpr Colour white{255, 255, 255};

// The little-endian 16-bit words of a file or of a record's parameters. Reading past the end
// gives zero, so a short record draws something harmless instead of reading out of bounds.
class Words {
  public:
    Words(const unsigned char* data, std::ptrdiff_t count) : data_(data), count_(count) {}
    static Words of(std::string_view bytes) {
        return {reinterpret_cast<const unsigned char*>(bytes.data()),
                std::ptrdiff_t(bytes.size()) / 2};
    }
    std::ptrdiff_t size() const { return count_; }
    std::uint16_t word(std::ptrdiff_t i) const {
        return i >= 0 && i < count_ ? std::uint16_t(data_[2 * i] | data_[2 * i + 1] << 8) : 0;
    }
    int value(std::ptrdiff_t i) const { return static_cast<std::int16_t>(word(i)); }
    std::uint32_t dword(std::ptrdiff_t i) const {
        return word(i) | std::uint32_t{word(i + 1)} << 16;
    }
    Colour color(std::ptrdiff_t i) const {
        const std::uint32_t ref = dword(i);
        return {std::uint8_t(ref & 0xFF), std::uint8_t(ref >> 8 & 0xFF),
                std::uint8_t(ref >> 16 & 0xFF)};
    }
    // At most count bytes from word i on.
    std::string_view bytes(std::ptrdiff_t i, std::ptrdiff_t count) const {
        if (i < 0 || i >= count_ || count <= 0) return {};
        return {reinterpret_cast<const char*>(data_ + 2 * i),
                static_cast<std::size_t>(std::min(count, 2 * (count_ - i)))};
    }
    // Words i to the end.
    Words from(std::ptrdiff_t i) const {
        i = std::clamp<std::ptrdiff_t>(i, 0, count_);
        return {data_ + 2 * i, count_ - i};
    }
    Words slice(std::ptrdiff_t i, std::ptrdiff_t count) const { return {data_ + 2 * i, count}; }

  private:
    const unsigned char* data_;
    std::ptrdiff_t count_;
};

// Calls visit(function, parameters) for each record before the end record. A record that claims
// to run past the end of the file ends the picture there.
template <typename Visit>
void forEachRecord(const Words& file, std::ptrdiff_t first, Visit visit) {
    for (std::ptrdiff_t at = first; at + recordHeaderWords <= file.size();) {
        const std::uint32_t length = file.dword(at);
        const Record function = Record(file.word(at + 2));
        if (length < recordHeaderWords || length > std::uint32_t(file.size() - at) ||
            function == Record::Eof)
            return;
        visit(function, file.slice(at + recordHeaderWords, length - recordHeaderWords));
        at += length;
    }
}

void appendLittleEndian(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i) & 0xFF);
}

// The bitmap file without its file header, decoded once the header is put back. A bitmap past
// the raster limits is not decoded: it is left out of the picture.
std::shared_ptr<const Bitmap> decodeDib(std::string_view dib, const MetafileResources& resources) {
    constexpr std::int64_t infoHeaderSize = 40, fileHeaderSize = 14;
    const Words header = Words::of(dib);
    if (header.size() * 2 < infoHeaderSize || header.dword(0) < infoHeaderSize) return {};
    const std::int64_t width = std::int32_t(header.dword(2)),
                       height = std::int32_t(header.dword(4));
    if (pastRasterLimits(std::abs(width), std::abs(height))) return {};
    const std::uint16_t bitsPerPixel = header.word(7);
    const std::uint32_t compression = header.dword(8), colorsUsed = header.dword(16);
    const std::int64_t colors = colorsUsed          ? colorsUsed
                                : bitsPerPixel <= 8 ? std::int64_t{1} << bitsPerPixel
                                                    : 0;
    const std::int64_t masks = (compression == 3 && header.dword(0) == infoHeaderSize) ? 12 : 0;
    const std::int64_t fileSize = fileHeaderSize + std::int64_t(dib.size());
    const std::int64_t offset = fileHeaderSize + header.dword(0) + 4 * colors + masks;
    if (offset > fileSize) return {};

    std::string file;
    file.reserve(std::size_t(fileSize));
    file += "BM";
    for (const std::uint32_t field :
         {std::uint32_t(fileSize), std::uint32_t{0}, std::uint32_t(offset)})
        appendLittleEndian(file, field);
    file += dib;
    return resources.decodeBitmapFile(file);
}

struct LogicalPen {
    std::uint16_t style = 0;
    int width = 0;
    Colour color = black;
};

struct LogicalBrush {
    std::uint16_t style = 0;
    Colour color = white;
    std::uint16_t hatch = 0;
    std::shared_ptr<const Bitmap> pattern;
};

struct LogicalFont {
    int height = 0;
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;  // UTF-8
};

struct Unused {};  // palettes and regions, which only take a slot of the object table
using Object = std::variant<Unused, LogicalPen, LogicalBrush, LogicalFont>;

struct DeviceContext {
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    Colour textColor = black;
    Colour backgroundColor = white;
    bool opaqueBackground = true;
    FillRule fillRule = FillRule::OddEven;
    std::uint16_t textAlign = 0;
    Point windowOrigin;
    Point windowExtent;
    Point scale;  // pixels per logical unit, kept with the extent
    Point position;
};

LogicalPen readPen(const Words& p) {
    return {p.word(0), p.value(1), p.color(3)};
}

LogicalBrush readBrush(const Words& p) {
    return {p.word(0), p.color(1), p.word(3), {}};
}

LogicalBrush readPatternBrush(const Words& p, const MetafileResources& resources) {
    constexpr std::uint16_t dibPattern = 5;
    return {dibPattern, black, 0, decodeDib(p.bytes(2, 2 * p.size()), resources)};
}

LogicalFont readFont(const Words& p) {
    // Italic, underline and strike-out are the bytes from word 5, the face name from word 9.
    constexpr std::ptrdiff_t faceLength = 32;
    const std::string_view flags = p.bytes(5, 3);
    const auto flag = [&](std::size_t i) { return i < flags.size() && flags[i] != 0; };
    std::string_view face = p.bytes(9, faceLength);
    face = face.substr(0, face.find('\0'));
    return {p.value(0), p.value(2), p.value(4), flag(0), flag(1), flag(2), cp1251ToUtf8(face)};
}

// The end cap and the join sit in the high nibbles of a pen's style.
LineCap capOf(std::uint16_t style) {
    constexpr LineCap caps[] = {LineCap::Round, LineCap::Square, LineCap::Flat};
    const unsigned cap = (style >> 8) & 0x0F;
    return cap < std::size(caps) ? caps[cap] : LineCap::Round;
}

LineJoin joinOf(std::uint16_t style) {
    constexpr LineJoin joins[] = {LineJoin::Round, LineJoin::Bevel, LineJoin::Miter};
    const unsigned join = (style >> 12) & 0x0F;
    return join < std::size(joins) ? joins[join] : LineJoin::Round;
}

// GDI's cosmetic dash patterns, in pixels, by pen style.
std::span<const double> dashesOf(int kind) {
    static constexpr double dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                            dashDotDot[] = {9, 3, 3, 3, 3, 3};
    static constexpr std::span<const double> patterns[] = {{}, dash, dot, dashDot, dashDotDot};
    return kind < int(std::size(patterns)) ? patterns[kind] : std::span<const double>();
}

Hatch hatchOf(std::uint16_t hatch) {
    constexpr Hatch hatches[] = {Hatch::Horizontal,       Hatch::Vertical, Hatch::ForwardDiagonal,
                                 Hatch::BackwardDiagonal, Hatch::Cross,    Hatch::DiagonalCross};
    return hatch < std::size(hatches) ? hatches[hatch] : Hatch::Cross;
}

// GDI fills and outlines a box without its right and bottom edges.
Box gdiBox(const Box& box) {
    const Box r = box.normalized();
    return {r.left, r.top, std::max(r.width - 1, 0.0), std::max(r.height - 1, 0.0)};
}

Box boxBetween(Point a, Point b) {
    return Box{a.x, a.y, b.x - a.x, b.y - a.y}.normalized();
}

// Where a blit puts which part of its bitmap; the parameters are in the order of the record.
struct Blit {
    int sourceHeight, sourceWidth, sourceTop, sourceLeft, height, width, top, left;
};

// The part of a bitmap a blit shows and where, as the windows cut it: a source of no width
// or height reaches to the bitmap's edge, and a source past the bitmap's edges is cut to
// them, the target with it in proportion. None when nothing is left.
std::optional<std::pair<Box, Box>> cutToBitmap(Box target, Box source, const Bitmap& bitmap) {
    double x = target.left, y = target.top, w = target.width, h = target.height;
    double sx = source.left, sy = source.top, sw = source.width, sh = source.height;
    if (sw <= 0) sw = bitmap.width() - sx;
    if (sh <= 0) sh = bitmap.height() - sy;
    if (sx < 0) {
        const double ratio = sx * w / sw;
        x -= ratio;
        w += ratio;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        const double ratio = sy * h / sh;
        y -= ratio;
        h += ratio;
        sh += sy;
        sy = 0;
    }
    if (sw + sx > bitmap.width()) {
        const double delta = sw - (bitmap.width() - sx);
        const double ratio = delta * w / sw;
        sw -= delta;
        w -= ratio;
    }
    if (sh + sy > bitmap.height()) {
        const double delta = sh - (bitmap.height() - sy);
        const double ratio = delta * h / sh;
        sh -= delta;
        h -= ratio;
    }
    if (w == 0 || h == 0 || sw <= 0 || sh <= 0) return std::nullopt;
    return std::pair{Box{x, y, w, h}, Box{sx, sy, sw, sh}};
}

class Player {
  public:
    Player(MetafilePainter& painter, const MetafileResources& resources, const WmfLayout& layout)
        : painter_(painter),
          resources_(resources),
          size_{double(layout.width), double(layout.height)},
          objects_(layout.objectCount) {
        dc_.windowOrigin = layout.windowOrigin;
        setWindowExtent(layout.windowExtent);
    }
    // Metafiles may save more states than they restore.
    ~Player() {
        for (; !saved_.empty(); saved_.pop_back())
            painter_.restore();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One line per record reads as a table.
    // clang-format off
    void play(Record function, const Words& p) {
        switch (function) {
            case Record::SaveDc: save(); break;
            case Record::RestoreDc: restore(p.value(0)); break;
            case Record::SetBkMode: dc_.opaqueBackground = p.word(0) == 2; break;
            case Record::SetBkColor: dc_.backgroundColor = p.color(0); break;
            case Record::SetTextColor: dc_.textColor = p.color(0); break;
            case Record::SetTextAlign: dc_.textAlign = p.word(0); break;
            case Record::SetPolyFillMode: dc_.fillRule = p.word(0) == 2 ? FillRule::Winding : FillRule::OddEven; break;
            case Record::SetWindowOrg: dc_.windowOrigin = {double(p.value(1)), double(p.value(0))}; break;
            case Record::SetWindowExt: setWindowExtent({double(p.value(1)), double(p.value(0))}); break;
            case Record::OffsetWindowOrg: dc_.windowOrigin = {dc_.windowOrigin.x + p.value(1), dc_.windowOrigin.y + p.value(0)}; break;
            case Record::IntersectClipRect: painter_.intersectClip(box(p, 0)); break;
            case Record::CreatePenIndirect: create(readPen(p)); break;
            case Record::CreateBrushIndirect: create(readBrush(p)); break;
            case Record::DibCreatePatternBrush: create(readPatternBrush(p, resources_)); break;
            case Record::CreateFontIndirect: create(readFont(p)); break;
            case Record::CreatePatternBrush: case Record::CreatePalette: case Record::CreateRegion: create(Unused{}); break;
            case Record::SelectObject: select(p.word(0)); break;
            case Record::DeleteObject: remove(p.word(0)); break;
            case Record::MoveTo: dc_.position = {double(p.value(1)), double(p.value(0))}; break;
            case Record::LineTo: lineTo({double(p.value(1)), double(p.value(0))}); break;
            case Record::Rectangle: fill(path({AddBox{gdiBox(box(p, 0))}})); break;
            case Record::Ellipse: fill(path({AddEllipse{gdiBox(box(p, 0))}})); break;
            case Record::RoundRect: roundRect(p); break;
            case Record::Arc: case Record::Pie: case Record::Chord: arc(function, p); break;
            case Record::Polygon: fill(polygons(p.word(0), p.from(1), true)); break;
            case Record::Polyline: stroke(polygons(p.word(0), p.from(1), false)); break;
            case Record::PolyPolygon: polyPolygon(p); break;
            case Record::TextOut: textOut(p); break;
            case Record::ExtTextOut: extTextOut(p); break;
            case Record::StretchDib: stretchDib(p); break;
            case Record::DibStretchBlt: dibStretchBlt(p); break;
            case Record::DibBitBlt: dibBitBlt(p); break;
            default: break;  // records pictures do not need
        }
    }
    // clang-format on

  private:
    // The window (logical units) maps onto the whole picture.
    void setWindowExtent(Point extent) {
        dc_.windowExtent = extent;
        dc_.scale = {size_.x / nonZero(extent.x), size_.y / nonZero(extent.y)};
    }
    double scaleX() const { return dc_.scale.x; }
    double scaleY() const { return dc_.scale.y; }
    static double nonZero(double extent) { return extent == 0 ? 1 : extent; }

    Point map(Point logical) const {
        return {(logical.x - dc_.windowOrigin.x) * scaleX(),
                (logical.y - dc_.windowOrigin.y) * scaleY()};
    }
    Point xy(const Words& p, std::ptrdiff_t i) const {
        return map({double(p.value(i)), double(p.value(i + 1))});
    }
    // Most records store a point y first.
    Point yx(const Words& p, std::ptrdiff_t i) const {
        return map({double(p.value(i + 1)), double(p.value(i))});
    }
    // Four parameters in the order bottom, right, top, left.
    Box box(const Words& p, std::ptrdiff_t i) const {
        return boxBetween(map({double(p.value(i + 3)), double(p.value(i + 2))}),
                          map({double(p.value(i + 1)), double(p.value(i))}));
    }

    // A path of the record, in the one path every record builds in, so that a picture of many
    // shapes takes no memory for each.
    Path& path(std::initializer_list<PathElement> elements = {}) {
        path_.fillRule = dc_.fillRule;
        path_.elements.assign(elements);
        path_.points.clear();
        return path_;
    }

    Pen pen() const {
        const LogicalPen& logical = dc_.pen;
        const int kind = logical.style & 0x0F;
        constexpr int nullPen = 5;
        if (kind == nullPen) return Pen::none();
        const double width = logical.width * std::abs(scaleX());
        // GDI draws widths 0 and 1 one pixel wide, and dashes only those.
        const bool thin = width <= 1;
        Pen result{
            true, logical.color, thin ? 0 : width, capOf(logical.style), joinOf(logical.style), {}};
        if (const std::span<const double> dashes = dashesOf(kind); thin && !dashes.empty()) {
            result.dashes = dashes;
            result.cap = LineCap::Flat;
        }
        return result;
    }

    Brush brush() const {
        const LogicalBrush& logical = dc_.brush;
        constexpr std::uint16_t nullBrush = 1, hatched = 2, dibPattern = 5, dibPatternPt = 6;
        if (logical.style == nullBrush) return Brush::none();
        if (logical.style == hatched)
            return {Brush::Kind::Hatched, logical.color, hatchOf(logical.hatch), {}};
        const bool patterned = logical.style == dibPattern || logical.style == dibPatternPt;
        if (patterned && logical.pattern)
            return {Brush::Kind::Pattern, logical.color, {}, logical.pattern};
        return {Brush::Kind::Solid, logical.color, {}, {}};
    }

    Font font() const {
        const LogicalFont& logical = dc_.font;
        Font result{logical.face.empty() ? "MS Sans Serif" : logical.face,
                    0,
                    std::clamp(logical.weight == 0 ? 400 : logical.weight, 1, 1000),
                    logical.italic,
                    logical.underline,
                    logical.strikeOut};
        // No letter is taller than the largest picture.
        const auto pixels = [](double size) {
            return int(std::clamp(std::round(size), 1.0, double(kLargestSide)));
        };
        const double height =
            logical.height == 0 ? defaultCellHeight : std::abs(logical.height * scaleY());
        result.pixelSize = pixels(height);
        // A positive height is that of the character cell, a negative one that of the em.
        if (logical.height >= 0) {
            const double cell = resources_.metrics(result).height;
            result.pixelSize = pixels(height * height / cell);
        }
        return result;
    }

    void fill(const Path& shape) {
        constexpr std::uint16_t hatched = 2;
        if (dc_.brush.style == hatched && dc_.opaqueBackground)
            painter_.fillPath(shape, dc_.backgroundColor);
        painter_.drawPath(shape, pen(), brush());
    }

    void stroke(const Path& shape) { painter_.drawPath(shape, pen(), Brush::none()); }

    void lineTo(Point to) {
        stroke(path({MoveTo{map(dc_.position)}, LineTo{map(to)}}));
        dc_.position = to;
    }

    void roundRect(const Words& p) {
        const double rx = std::abs(p.value(1) * scaleX()) / 2,
                     ry = std::abs(p.value(0) * scaleY()) / 2;
        fill(path({AddRoundedBox{gdiBox(box(p, 2)), rx, ry}}));
    }

    // GDI arcs run counterclockwise from where the start radial meets the ellipse to where the
    // end radial does. The angles are on the circle the ellipse is squeezed from, hence the
    // division by the axes.
    void arc(Record function, const Words& p) {
        const Box bounds = gdiBox(box(p, 4));
        const auto angleOf = [&](Point radial) {
            const Point centre = bounds.centre();
            const double angle = std::atan2(-(radial.y - centre.y) / nonZero(bounds.height),
                                            (radial.x - centre.x) / nonZero(bounds.width));
            return angle * 180 / std::numbers::pi;
        };
        const double start = angleOf(yx(p, 2)), end = angleOf(yx(p, 0));
        double sweep = std::fmod(end - start + 360, 360);
        if (sweep == 0) sweep = 360;
        Path& shape = path();
        if (function == Record::Pie) {
            shape.elements.push_back(MoveTo{bounds.centre()});
        } else {
            shape.elements.push_back(ArcMoveTo{bounds, start});
        }
        shape.elements.push_back(ArcTo{bounds, start, sweep});
        if (function != Record::Arc) shape.elements.push_back(CloseFigure{});
        function == Record::Arc ? stroke(shape) : fill(shape);
    }

    // count points stored x first.
    Path& polygons(std::ptrdiff_t count, const Words& points, bool closed) {
        Path& shape = path();
        addPolygon(shape, count, points, closed);
        return shape;
    }

    void addPolygon(Path& shape, std::ptrdiff_t count, const Words& points, bool closed) const {
        count = std::min(count, points.size() / 2);
        if (count <= 0) return;
        shape.elements.push_back(Polygon{shape.points.size(), std::size_t(count), closed});
        for (std::ptrdiff_t i = 0; i < count; ++i)
            shape.points.push_back(
                map({double(points.value(2 * i)), double(points.value(2 * i + 1))}));
    }

    void polyPolygon(const Words& p) {
        const std::ptrdiff_t polygonCount = p.word(0);
        Path& shape = path();
        std::ptrdiff_t at = 1 + polygonCount;
        for (std::ptrdiff_t i = 0; i < polygonCount && at < p.size(); ++i) {
            addPolygon(shape, p.word(1 + i), p.from(at), true);
            at += 2 * p.word(1 + i);
        }
        fill(shape);
    }

    void textOut(const Words& p) {
        const std::ptrdiff_t length = std::max(p.value(0), 0);
        const std::ptrdiff_t after = 1 + (length + 1) / 2;
        drawText(yx(p, after), p.bytes(1, length), {});
    }

    void extTextOut(const Words& p) {
        constexpr std::uint16_t opaqueRect = 0x0002, clippedRect = 0x0004;
        const std::ptrdiff_t length = std::max(p.value(2), 0);
        const std::uint16_t options = p.word(3);
        const bool hasRect = options & (opaqueRect | clippedRect);
        const std::ptrdiff_t textAt = hasRect ? 8 : 4;
        const std::ptrdiff_t advancesAt = textAt + (length + 1) / 2;
        std::vector<double> advances;
        if (p.size() >= advancesAt + length) {
            for (std::ptrdiff_t i = 0; i < length; ++i)
                advances.push_back(p.value(advancesAt + i) * std::abs(scaleX()));
        }
        painter_.save();
        if (hasRect) {
            const Box rect = boxBetween(xy(p, 4), xy(p, 6));
            if (options & opaqueRect) painter_.fillBox(rect, dc_.backgroundColor);
            if (options & clippedRect) painter_.intersectClip(rect);
        }
        drawText(yx(p, 0), p.bytes(textAt, length), advances);
        painter_.restore();
    }

    // Text as GDI places it: at the reference point by the alignment flags, each character at
    // its own advance when the record gives them.
    void drawText(Point reference, std::string_view bytes, const std::vector<double>& advances) {
        Text text;
        text.origin = reference;
        text.rotation = -dc_.font.escapement / 10.0;
        text.font = font();
        text.colour = dc_.textColor;
        const std::string whole = advances.empty() ? cp1251ToUtf8(bytes) : std::string();
        const double width = advances.empty()
                                 ? resources_.advance(text.font, whole)
                                 : std::accumulate(advances.begin(), advances.end(), 0.0);
        constexpr std::uint16_t right = 0x0002, center = 0x0006, bottom = 0x0008, baseline = 0x0018;
        const std::uint16_t horizontal = dc_.textAlign & center,
                            vertical = dc_.textAlign & baseline;
        const double left = horizontal == center ? -width / 2 : horizontal == right ? -width : 0;
        const bool lined = text.font.underline || text.font.strikeOut;
        // Text on its baseline with nothing behind it needs no more of the font than advances.
        std::optional<FontMetrics> metrics;
        if (vertical != baseline || dc_.opaqueBackground || lined)
            metrics = resources_.metrics(text.font);
        text.baseline = vertical == baseline ? 0
                        : vertical == bottom ? -metrics->descent
                                             : metrics->ascent;
        if (dc_.opaqueBackground) {
            text.background = {dc_.backgroundColor,
                               {left, text.baseline - metrics->ascent, width, metrics->height}};
        }
        if (lined) text.metrics = metrics;
        if (advances.empty()) {
            text.pieces.push_back({left, whole, width});
        } else {
            double x = left;
            for (std::size_t i = 0; i < bytes.size() && i < advances.size(); ++i) {
                std::string character = cp1251ToUtf8(bytes.substr(i, 1));
                const double own = lined ? resources_.advance(text.font, character) : 0;
                text.pieces.push_back({x, std::move(character), own});
                x += advances[i];
            }
        }
        painter_.drawText(text);
    }

    void stretchDib(const Words& p) {
        constexpr std::uint16_t paletteIndices = 1;
        if (p.dword(0) != sourceCopy || p.word(2) == paletteIndices) return;
        const std::string_view dib = p.bytes(11, 2 * p.size());
        Blit blit{p.value(3), p.value(4), p.value(5), p.value(6),
                  p.value(7), p.value(8), p.value(9), p.value(10)};
        const std::shared_ptr<const Bitmap> bitmap = decodeDib(dib, resources_);
        if (!bitmap) return;
        // The source rows of a bottom-up bitmap count from its bottom.
        const bool bottomUp = std::int32_t(Words::of(dib).dword(4)) > 0;
        if (bottomUp) blit.sourceTop = bitmap->height() - blit.sourceTop - blit.sourceHeight;
        drawBitmap(*bitmap, blit);
    }

    // A blit record without a bitmap only paints with the brush; pictures do not use those.
    bool hasBitmap(Record function, const Words& p) const {
        return p.size() > std::uint16_t(function) >> 8;
    }

    void dibStretchBlt(const Words& p) {
        if (!hasBitmap(Record::DibStretchBlt, p) || p.dword(0) != sourceCopy) return;
        if (const auto bitmap = decodeDib(p.bytes(10, 2 * p.size()), resources_))
            drawBitmap(*bitmap, {p.value(2), p.value(3), p.value(4), p.value(5), p.value(6),
                                 p.value(7), p.value(8), p.value(9)});
    }

    void dibBitBlt(const Words& p) {
        if (!hasBitmap(Record::DibBitBlt, p) || p.dword(0) != sourceCopy) return;
        const int height = p.value(4), width = p.value(5);
        if (const auto bitmap = decodeDib(p.bytes(8, 2 * p.size()), resources_))
            drawBitmap(*bitmap, {height, width, p.value(2), p.value(3), height, width, p.value(6),
                                 p.value(7)});
    }

    void drawBitmap(const Bitmap& bitmap, const Blit& blit) {
        const Point topLeft{double(blit.left), double(blit.top)};
        const Box target =
            boxBetween(map(topLeft), map({topLeft.x + blit.width, topLeft.y + blit.height}));
        const Box source{double(blit.sourceLeft), double(blit.sourceTop), double(blit.sourceWidth),
                         double(blit.sourceHeight)};
        if (const auto cut = cutToBitmap(target, source, bitmap))
            painter_.drawBitmap(bitmap, cut->first, cut->second);
    }

    // In the first free slot. Past the last slot a record can name, nothing is made: a file
    // that makes objects and deletes none took memory and time without end.
    void create(Object object) {
        constexpr std::size_t slots = 1 << 16;
        const auto free =
            std::find_if(objects_.begin() + std::ptrdiff_t(firstFree_), objects_.end(),
                         [](const std::optional<Object>& slot) { return !slot; });
        firstFree_ = std::size_t(free - objects_.begin());
        if (free != objects_.end()) {
            *free = std::move(object);
        } else if (objects_.size() < slots) {
            objects_.push_back(std::move(object));
        } else {
            return;
        }
        ++firstFree_;
    }

    void select(std::uint16_t index) {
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

    void remove(std::uint16_t index) {
        if (index >= objects_.size()) return;
        objects_[index].reset();
        firstFree_ = std::min(firstFree_, std::size_t(index));
    }

    void save() {
        saved_.push_back(dc_);
        painter_.save();
    }

    // A negative level counts back from the last save, a positive one names a save by number.
    void restore(int level) {
        const std::ptrdiff_t depth = std::ptrdiff_t(saved_.size());
        const std::ptrdiff_t pops = level < 0 ? -level : depth - level + 1;
        if (pops <= 0 || pops > depth) return;
        for (std::ptrdiff_t i = 0; i < pops; ++i) {
            dc_ = saved_.back();
            saved_.pop_back();
            painter_.restore();
        }
    }

    MetafilePainter& painter_;
    const MetafileResources& resources_;
    Point size_;
    DeviceContext dc_;
    std::vector<DeviceContext> saved_;
    std::vector<std::optional<Object>> objects_;
    std::size_t firstFree_ = 0;  // every slot before it is taken
    Path path_;
};

// Rounded as the picture's sides always were: halves up.
int roundedSide(double pixels) {
    return int(pixels + 0.5);
}

// Without a placeable header the picture is as large as its window, one pixel per unit.
std::optional<WmfLayout> windowOfRecords(const Words& file, std::ptrdiff_t first) {
    std::optional<Point> origin;
    std::optional<Point> extent;
    forEachRecord(file, first, [&](Record function, const Words& p) {
        if (function == Record::SetWindowOrg && !origin)
            origin = Point{double(p.value(1)), double(p.value(0))};
        if (function == Record::SetWindowExt && !extent)
            extent = Point{double(p.value(1)), double(p.value(0))};
    });
    if (!extent) return std::nullopt;
    WmfLayout layout;
    layout.windowOrigin = origin.value_or(Point{});
    layout.windowExtent = *extent;
    layout.width = roundedSide(std::abs(extent->x));
    layout.height = roundedSide(std::abs(extent->y));
    return layout;
}

// The placeable header gives the frame in units of which "inch" make an inch.
std::optional<WmfLayout> frameOfHeader(const Words& file) {
    const int left = file.value(3), top = file.value(4), right = file.value(5),
              bottom = file.value(6);
    const std::uint16_t unitsPerInch = file.word(7);
    if (unitsPerInch == 0) return std::nullopt;
    WmfLayout layout;
    layout.windowOrigin = {double(left), double(top)};
    layout.windowExtent = {double(right - left), double(bottom - top)};
    layout.width = roundedSide(std::abs(right - left) * screenDpi / unitsPerInch);
    layout.height = roundedSide(std::abs(bottom - top) * screenDpi / unitsPerInch);
    return layout;
}

}  // namespace

std::optional<WmfLayout> readWmfLayout(std::string_view bytes) {
    const Words file = Words::of(bytes);
    const bool placeable = file.dword(0) == placeableKey;
    const std::ptrdiff_t header = placeable ? placeableWords : 0;
    const std::uint16_t type = file.word(header);
    if ((type != 1 && type != 2) || file.word(header + 1) != headerWords) return std::nullopt;
    const std::ptrdiff_t firstRecord = header + headerWords;
    std::optional<WmfLayout> layout =
        placeable ? frameOfHeader(file) : windowOfRecords(file, firstRecord);
    if (!layout || layout->width < 1 || layout->height < 1) return std::nullopt;
    layout->firstRecord = firstRecord;
    layout->objectCount = file.word(header + 5);
    return layout;
}

void playWmf(std::string_view bytes, const WmfLayout& layout, MetafilePainter& painter,
             const MetafileResources& resources) {
    const Words file = Words::of(bytes);
    Player player(painter, resources, layout);
    forEachRecord(file, layout.firstRecord,
                  [&](Record function, const Words& p) { player.play(function, p); });
}

}  // namespace vkr::metafile
