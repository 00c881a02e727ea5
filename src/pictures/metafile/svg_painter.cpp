// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/metafile/svg_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <variant>
#include <vector>

#include "pictures/metafile/png_file.h"
#include "scenario/text.h"

namespace vkr::metafile {
namespace {

// Writes drawing calls as SVG text, collected in three strings: the body, the definitions and the
// styles, which document() joins at the end. Clip calls change the wanted list clip_, and
// enterClip, run before an element is written, closes and opens groups until open_ matches it.
// Paths pass through PathData, which tracks the current point and the figure's start so that arcs
// and closes join up. Hatches, patterns and font classes are defined on first use and found again
// by key, with ids from one shared counter. Drawing calls return early when full() holds.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The shortest form that reads back as the same number, with a point whatever the locale.
void putNumber(std::string& out, double value) {
    // NaN and the infinities have no form in SVG and become 0. Negative zero compares equal to 0,
    // so it too is written without a sign.
    if (!std::isfinite(value) || value == 0) value = 0;
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    char digits[32];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

std::string number(double value) {
    std::string out;
    putNumber(out, value);
    return out;
}

void putPoint(std::string& out, Point point) {
    putNumber(out, point.x);
    out += ' ';
    putNumber(out, point.y);
}

std::string hexColour(Colour colour) {
    constexpr char hex[] = "0123456789abcdef";
    std::string out = "#";
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        out += hex[channel >> 4];
        out += hex[channel & 0x0F];
    }
    return out;
}

std::string base64(std::string_view bytes) {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // Missing bytes count as zero bits, and count + 1 characters carry data before the
        // padding. The single byte 0x4D makes the group 0x4D0000, whose first two sextets are 19
        // and 16: "TQ==".
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0);
        for (std::size_t j = 0; j < 4; ++j)
            out += j <= count ? alphabet[group >> (18 - 6 * j) & 0x3F] : '=';
    }
    return out;
}

std::string pngDataUri(const Bitmap& bitmap, int left, int top, int width, int height) {
    return "data:image/png;base64," + base64(pngFile(bitmap, left, top, width, height));
}

// The point of the ellipse of `bounds` at `angle` degrees counterclockwise.
Point onEllipse(const Box& bounds, double angle) {
    const double radians = angle * std::numbers::pi / 180;
    const Point centre = bounds.centre();
    // The sine is subtracted because y grows downwards: in a box at (0, 0) of 10 by 20, 90 degrees
    // gives (5, 0), the top.
    return {centre.x + bounds.width / 2 * std::cos(radians),
            centre.y - bounds.height / 2 * std::sin(radians)};
}

// The path data of a path, each element as Qt's painter paths build it.
class PathData {
  public:
    std::string of(const Path& path) {
        data_.reserve(path.points.size() * 12 + path.elements.size() * 24);
        for (const PathElement& element : path.elements) {
            std::visit(Overloaded{
                           [&](const MoveTo& e) { moveTo(e.to); },
                           [&](const LineTo& e) { lineTo(e.to); },
                           [&](const CloseFigure&) { close(); },
                           [&](const AddBox& e) { box(e.box); },
                           [&](const AddEllipse& e) { ellipse(e.bounds); },
                           [&](const AddRoundedBox& e) { roundedBox(e); },
                           [&](const ArcMoveTo& e) {
                               if (!isNull(e.bounds)) moveTo(onEllipse(e.bounds, e.angle));
                           },
                           [&](const ArcTo& e) { arcTo(e); },
                           [&](const Polygon& e) {
                               // The first point is read without a look at the count, so a polygon
                               // needs at least one point, and its range must lie inside the
                               // path's list.
                               const Point* points = path.points.data() + e.first;
                               moveTo(points[0]);
                               for (std::size_t i = 1; i < e.count; ++i)
                                   lineTo(points[i]);
                               if (e.closed) close();
                           },
                       },
                       element);
        }
        // The text is moved out, so a PathData serves for one path; drawPath makes a fresh one for
        // each call.
        return std::move(data_);
    }

  private:
    // Both sides must be zero. A box with one zero side still counts as a shape and is drawn as a
    // flat line.
    static bool isNull(const Box& box) { return box.width == 0 && box.height == 0; }

    // Moves and lines end here so that current_ follows them; lineToUnlessThere relies on it.
    void command(char letter, Point to) {
        if (!data_.empty()) data_ += ' ';
        data_ += letter;
        putPoint(data_, to);
        current_ = to;
    }
    void moveTo(Point to) {
        command('M', to);
        start_ = to;
    }
    void lineTo(Point to) { command('L', to); }
    // A line that goes nowhere is left out.
    void lineToUnlessThere(Point to) {
        // The comparison is exact, so a point that differs by rounding alone still gets its tiny
        // line.
        if (!(to == current_)) lineTo(to);
    }
    void close() {
        data_ += 'Z';
        // After a close SVG continues from the start of the figure, and current_ has to agree or a
        // following arcTo would leave out a line it needs.
        current_ = start_;
    }
    void box(const Box& b) {
        moveTo({b.left, b.top});
        lineTo({b.right(), b.top});
        lineTo({b.right(), b.bottom()});
        lineTo({b.left, b.bottom()});
        close();
    }
    // A positive sweep turns counterclockwise on the screen, against SVG's positive angles.
    void arcSegment(const Box& bounds, double sweep, Point to) {
        data_ += " A";
        putNumber(data_, bounds.width / 2);
        data_ += ' ';
        putNumber(data_, bounds.height / 2);
        // The numbers are the ellipse's own rotation, the large-arc flag and the direction. The
        // large-arc flag can stay 0 because arc() hands over at most a quarter turn at a time.
        data_ += sweep > 0 ? " 0 0 0 " : " 0 0 1 ";
        putPoint(data_, to);
        current_ = to;
    }
    // In arcs of at most a quarter turn, so that no two endpoints are ambiguous.
    void arc(const Box& bounds, double start, double sweep) {
        // A sweep of 100 degrees makes two arcs of 50, and a full turn makes four. One arc for a
        // full turn would end where it began, and SVG leaves such an arc out. A sweep of zero
        // still makes one piece.
        const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / 90)));
        // Each end is reckoned from the start angle, not from the end before it, so rounding does
        // not add up along the arc.
        for (int i = 1; i <= pieces; ++i)
            arcSegment(bounds, sweep, onEllipse(bounds, start + sweep * i / pieces));
    }
    void ellipse(const Box& bounds) {
        if (isNull(bounds)) return;
        moveTo(onEllipse(bounds, 0));
        // The negative sweep goes clockwise from the rightmost point, a direction that matters
        // under the winding rule when figures overlap.
        arc(bounds, 0, -360);
        close();
    }
    void roundedBox(const AddRoundedBox& e) {
        const Box b = e.box.normalized();
        if (isNull(b)) return;
        // A radius stops at half the side: 8 on a box 10 wide becomes 5, where the two corners
        // meet. Without the limit the corners would overlap.
        const double rx = b.width == 0 ? 0 : std::min(e.radiusX, b.width / 2);
        const double ry = b.height == 0 ? 0 : std::min(e.radiusY, b.height / 2);
        if (rx <= 0 || ry <= 0) return box(b);
        // Draws the straight edge up to a corner, then a quarter turn clockwise around it. The box
        // given to it is that of the whole ellipse, of which the corner is a quarter, hence the 2
        // * rx and 2 * ry taken off at the right and the bottom.
        const auto corner = [&](double left, double top, double from) {
            const Box bounds{left, top, 2 * rx, 2 * ry};
            lineToUnlessThere(onEllipse(bounds, from));
            arc(bounds, from, -90);
        };
        // The outline begins on the left edge just under the top-left corner and goes clockwise;
        // the close draws what is left of that edge.
        moveTo({b.left, b.top + ry});
        corner(b.left, b.top, 180);
        corner(b.right() - 2 * rx, b.top, 90);
        corner(b.right() - 2 * rx, b.bottom() - 2 * ry, 0);
        corner(b.left, b.bottom() - 2 * ry, 270);
        close();
    }
    void arcTo(const ArcTo& e) {
        if (isNull(e.bounds)) return;
        const Point from = onEllipse(e.bounds, e.start);
        // Path data must begin with a move, so an arc that opens the path moves to its start
        // instead of drawing a line there.
        if (data_.empty()) {
            moveTo(from);
        } else {
            lineToUnlessThere(from);
        }
        arc(e.bounds, e.start, e.sweep);
    }

    std::string data_;
    Point current_;
    Point start_;
};

std::string strokeAttributes(const Pen& pen) {
    if (!pen.visible) return {};
    // Both tables are indexed by the value of the enumeration, so their order must follow LineCap
    // and LineJoin; Flat is "butt" in SVG.
    constexpr const char* caps[] = {"round", "square", "butt"};
    constexpr const char* joins[] = {"round", "bevel", "miter"};
    // A width of 0 stands for a one-pixel line in Pen but would draw nothing in SVG, so it becomes
    // 1.
    std::string out = " stroke=\"" + hexColour(pen.colour) + "\" stroke-width=\"" +
                      number(pen.width == 0 ? 1 : pen.width) + "\" stroke-linecap=\"" +
                      caps[int(pen.cap)] + "\" stroke-linejoin=\"" + joins[int(pen.join)] + '"';
    // Stated because SVG's own default is 4, which would let sharper corners keep their points.
    if (pen.join == LineJoin::Miter) out += " stroke-miterlimit=\"2\"";
    if (!pen.dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < pen.dashes.size(); ++i) {
            if (i > 0) out += ' ';
            putNumber(out, pen.dashes[i]);
        }
        out += '"';
    }
    return out;
}

// The pixels of the 8 by 8 tile of each hatch, as the windows draw them.
std::string hatchTile(Hatch hatch) {
    const auto cells = [](auto inCell) {
        std::string out;
        for (int i = 0; i < 8; ++i)
            out += inCell(i);
        return out;
    };
    // The horizontal line fills row 3 of the tile and the vertical one column 4, both one pixel
    // thick.
    const std::string horizontal = "M0 3h8v1h-8z", vertical = "M4 0h1v8h-1z";
    // One square per row, at (i, i): from the top-left of the tile down to the right.
    const std::string forward =
        cells([](int i) { return "M" + std::to_string(i) + ' ' + std::to_string(i) + "h1v1h-1z"; });
    // The mirror image: row 0 has its square at x = 7 and row 7 at x = 0.
    const std::string backward = cells(
        [](int i) { return "M" + std::to_string(7 - i) + ' ' + std::to_string(i) + "h1v1h-1z"; });
    switch (hatch) {
        case Hatch::Horizontal:
            return horizontal;
        case Hatch::Vertical:
            return vertical;
        case Hatch::ForwardDiagonal:
            return forward;
        case Hatch::BackwardDiagonal:
            return backward;
        case Hatch::Cross:
            return horizontal + vertical;
        case Hatch::DiagonalCross:
            return forward + backward;
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    return horizontal;
}

// Packs the channels side by side, so different colours have different keys: 1, 2, 3 gives
// 0x010203.
std::uint32_t colourKey(Colour colour) {
    return std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
}

void putBox(std::string& out, const Box& box) {
    // SVG does not accept a negative width or height, so the box is turned round first. The text
    // starts with a space and can follow the tag's name directly.
    const Box b = box.normalized();
    out += " x=\"" + number(b.left) + "\" y=\"" + number(b.top) + "\" width=\"" + number(b.width) +
           "\" height=\"" + number(b.height) + '"';
}

// The underline and the strike-out line of a piece of text, as the windows draw them: from
// and to whole pixels, the underline at least half a pixel inside the descent, and a line no
// wider than a pixel filling the row it falls in.
std::vector<Box> decorationLines(const Text& text, const Text::Piece& piece) {
    std::vector<Box> lines;
    if (!text.metrics) return lines;
    const FontMetrics& metrics = *text.metrics;
    // Both ends are floored: a piece at 10.6 with a width of 5 has its line from 10 to 15. Pieces
    // that meet at a position round it alike, so their lines neither overlap nor leave a gap.
    const double left = std::floor(piece.x), right = std::floor(piece.x + piece.width);
    std::vector<double> heights;
    if (text.font.underline) {
        // For a position of 1.2 this is 2.5; with a descent of 2 it is then held to 1.5. A font
        // that puts its underline below the descent keeps it there.
        double offset = std::ceil(metrics.underlinePosition) + 0.5;
        if (metrics.underlinePosition <= metrics.descent)
            offset = std::min(offset, metrics.descent - 0.5);
        heights.push_back(text.baseline + offset);
    }
    // A third of the ascent above the baseline: 4 pixels for an ascent of 12.
    if (text.font.strikeOut) heights.push_back(text.baseline - metrics.ascent / 3);
    // A narrow piece can floor to the same pixel at both ends and then has no line.
    if (right <= left) return lines;
    for (const double y : heights) {
        // A thin line at 20.5 fills row 20. One of width 3 is centred on it instead, from 19 to
        // 22.
        lines.push_back(metrics.lineWidth <= 1 ? Box{left, std::floor(y), right - left, 1}
                                               : Box{left, y - metrics.lineWidth / 2, right - left,
                                                     metrics.lineWidth});
    }
    return lines;
}

// A family name for CSS, quoted.
std::string quotedFamily(const std::string& family) {
    std::string out = "'";
    for (const char c : family) {
        // A quote or backslash in the name would otherwise end the CSS string or change the next
        // character. Escaping for markup is a separate step, left to the callers.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + '\'';
}

}  // namespace

// The letter comes first because an XML id may not begin with a digit. The counter is shared by
// every kind, so the numbers differ too.
std::string SvgPainter::newId(char kind) {
    return kind + std::to_string(++lastId_);
}

void SvgPainter::save() {
    // Nothing is written here or in restore: groups open in the body stay open until enterClip
    // finds that they no longer fit.
    saved_.push_back(clip_);
}

void SvgPainter::restore() {
    // A restore without a matching save leaves the clip as it is.
    if (saved_.empty()) return;
    clip_ = std::move(saved_.back());
    saved_.pop_back();
}

void SvgPainter::intersectClip(const Box& box) {
    if (full()) return;
    // The definition holds this box alone. The intersection comes from nesting, as enterClip opens
    // one group for each id in clip_.
    const std::string id = newId('c');
    definitions_ += "<clipPath id=\"" + id + "\"><rect";
    putBox(definitions_, box);
    definitions_ += "/></clipPath>\n";
    clip_.push_back(id);
}

void SvgPainter::enterClip() {
    // Groups can be closed only from the innermost outwards, so those shared from the outside in
    // are kept and the rest replaced. With c1, c2 open and c1, c3 wanted, one group is closed and
    // c3 is opened inside c1.
    const auto common =
        std::mismatch(open_.begin(), open_.end(), clip_.begin(), clip_.end()).first - open_.begin();
    for (; std::ptrdiff_t(open_.size()) > common; open_.pop_back())
        body_ += "</g>\n";
    while (open_.size() < clip_.size()) {
        const std::string& id = clip_[open_.size()];
        body_ += "<g clip-path=\"url(#" + id + ")\">\n";
        open_.push_back(id);
    }
}

std::string SvgPainter::paint(const Brush& brush) {
    switch (brush.kind) {
        case Brush::Kind::None:
            return "none";
        case Brush::Kind::Solid:
            break;
        case Brush::Kind::Hatched: {
            // One definition serves every use of the same hatch in the same colour; a new id is
            // taken only when the pair is new.
            auto [at, added] = hatches_.try_emplace({brush.hatch, colourKey(brush.colour)});
            if (added) {
                at->second = newId('h');
                definitions_ += "<pattern id=\"" + at->second +
                                "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">"
                                "<path d=\"" +
                                hatchTile(brush.hatch) + "\" fill=\"" + hexColour(brush.colour) +
                                "\"/></pattern>\n";
            }
            return "url(#" + at->second + ')';
        }
        case Brush::Kind::Pattern: {
            // A brush of this kind must carry a bitmap, as the pointer is followed unchecked.
            const Bitmap& tile = *brush.pattern;
            // The key is the bitmap's address, not its pixels: equal bitmaps at different
            // addresses are embedded separately. The address identifies the bitmap only while that
            // bitmap is alive, and the entry is given brush.pattern along with the id.
            auto [at, added] = patterns_.try_emplace(&tile);
            if (added) {
                imageStyle_ = true;
                at->second = {brush.pattern, newId('p')};
                const std::string side = "width=\"" + std::to_string(tile.width()) +
                                         "\" height=\"" + std::to_string(tile.height()) + '"';
                definitions_ +=
                    "<pattern id=\"" + at->second.second + "\" patternUnits=\"userSpaceOnUse\" " +
                    side + "><image " + side + " xlink:href=\"" +
                    pngDataUri(tile, 0, 0, tile.width(), tile.height()) + "\"/></pattern>\n";
            }
            return "url(#" + at->second.second + ')';
        }
    }
    return hexColour(brush.colour);
}

void SvgPainter::drawPath(const Path& path, const Pen& pen, const Brush& brush) {
    if (full() || (!pen.visible && brush.kind == Brush::Kind::None)) return;
    std::string data = PathData().of(path);
    // A path of null ellipses, for one, leaves no data. Leaving before paint() avoids defining a
    // pattern that nothing uses.
    if (data.empty()) return;
    const std::string fill = paint(brush);
    enterClip();
    body_ += "<path d=\"" + data + "\" fill=\"" + fill + '"';
    // SVG fills by the winding rule unless told otherwise, so only the odd-even rule is written.
    if (fill != "none" && path.fillRule == FillRule::OddEven) body_ += " fill-rule=\"evenodd\"";
    body_ += strokeAttributes(pen) + "/>\n";
}

void SvgPainter::fillPath(const Path& path, Colour colour) {
    drawPath(path, Pen::none(), Brush::solid(colour));
}

void SvgPainter::fillBox(const Box& box, Colour colour) {
    if (full()) return;
    enterClip();
    body_ += "<rect";
    putBox(body_, box);
    body_ += " fill=\"" + hexColour(colour) + "\"/>\n";
}

std::string SvgPainter::fontAttributes(const Font& font) {
    std::string out;
    // An empty entry means the family needs no class. The question is settled by the first font of
    // a family, so later ones in another weight or style get the same answer.
    auto [at, added] = familyClasses_.try_emplace(font.family);
    if (added && drawnFamily_) {
        if (const std::string drawn = drawnFamily_(font); !drawn.empty() && drawn != font.family) {
            at->second = newId('f');
            // A class rule outranks the font-family attribute written below, so where style sheets
            // apply the drawn family follows as the second choice. The names go in unescaped
            // because document() escapes the whole sheet.
            styles_ += '.' + at->second + "{font-family:" + quotedFamily(font.family) + ',' +
                       quotedFamily(drawn) + "}\n";
        }
    }
    if (!at->second.empty()) out += " class=\"" + at->second + '"';
    // Two layers of quoting in this order: CSS quotes inside, then markup escapes for the
    // attribute around them.
    out += " font-family=\"" + escapedForMarkup(quotedFamily(font.family)) + "\" font-size=\"" +
           std::to_string(font.pixelSize) + "\" font-weight=\"" + std::to_string(font.weight) + '"';
    if (font.italic) out += " font-style=\"italic\"";
    return out;
}

void SvgPainter::drawText(const Text& text) {
    if (full()) return;
    enterClip();
    body_ += "<g";
    // SVG applies the last transform first, so the text turns about its own origin and is then
    // moved into place. The angle passes unchanged, as both sides count clockwise on the screen.
    if (text.origin.x != 0 || text.origin.y != 0 || text.rotation != 0) {
        body_ += " transform=\"translate(";
        putPoint(body_, text.origin);
        body_ += ')';
        if (text.rotation != 0) body_ += " rotate(" + number(text.rotation) + ')';
        body_ += '"';
    }
    // The colour sits on the group, and the characters and their lines inherit it. The background
    // states its own.
    body_ += fontAttributes(text.font) + " fill=\"" + hexColour(text.colour) + "\">\n";
    if (text.background) {
        body_ += "<rect";
        putBox(body_, text.background->box);
        body_ += " fill=\"" + hexColour(text.background->colour) + "\"/>\n";
    }
    const std::string baseline = number(text.baseline);
    for (const Text::Piece& piece : text.pieces) {
        const std::string characters = escapedForMarkup(piece.text);
        // An empty piece is passed over together with its underline and strike-out line.
        if (characters.empty()) continue;
        body_ += "<text x=\"" + number(piece.x) + "\" y=\"" + baseline + "\">" + characters +
                 "</text>\n";
        for (const Box& line : decorationLines(text, piece)) {
            body_ += "<rect";
            putBox(body_, line);
            body_ += "/>\n";
        }
    }
    body_ += "</g>\n";
}

void SvgPainter::drawBitmap(const Bitmap& bitmap, const Box& target, const Box& source) {
    if (full()) return;
    // Whole pixels of the bitmap, the target widened with them where the source cuts one.
    const int left = int(std::floor(source.left)), top = int(std::floor(source.top));
    // The ends are rounded outwards but held to the bitmap, since pngFile reads its rows without a
    // check. The left and top need no such limit because the source lies inside the bitmap.
    const int right = std::min(bitmap.width(), int(std::ceil(source.right())));
    const int bottom = std::min(bitmap.height(), int(std::ceil(source.bottom())));
    if (right <= left || bottom <= top) return;
    // A source from 1.5, 2 wide, takes pixels 1 to 4. On a target from 10, 20 wide, the scale is
    // 10, so the image is placed from 5 with a width of 30, and the wanted part still lands on 10
    // to 30. The source's sides must be above zero for the division.
    const double scaleX = target.width / source.width, scaleY = target.height / source.height;
    const Box placed{target.left - (source.left - left) * scaleX,
                     target.top - (source.top - top) * scaleY, (right - left) * scaleX,
                     (bottom - top) * scaleY};
    imageStyle_ = true;
    enterClip();
    body_ += "<image";
    putBox(body_, placed);
    // Without "none" SVG would keep the bitmap's proportions and leave part of the box empty when
    // the two scales differ.
    body_ += " preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" xlink:href=\"" +
             pngDataUri(bitmap, left, top, right - left, bottom - top) + "\"/>\n";
}

std::string SvgPainter::document() const {
    const std::string width = std::to_string(width_), height = std::to_string(height_);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
        "\" xml:space=\"preserve\" shape-rendering=\"crispEdges\">\n";
    // Bitmaps keep their pixels when scaled, as the windows draw them.
    const std::string styles = (imageStyle_ ? "image{image-rendering:pixelated}\n" : "") + styles_;
    // A family name may hold characters that mean something in markup, so the styles are escaped
    // here. The definitions are markup already and go in as they are.
    if (!styles.empty()) out += "<style>\n" + escapedForMarkup(styles) + "</style>\n";
    if (!definitions_.empty()) out += "<defs>\n" + definitions_ + "</defs>\n";
    out += body_;
    // The groups still open are closed in the copy alone; body_ and open_ stay as they were, so
    // drawing can go on after a call.
    for (std::size_t i = 0; i < open_.size(); ++i)
        out += "</g>\n";
    return out + "</svg>\n";
}

}  // namespace vkr::metafile
