// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the metafile player draws on, in plain C++: a painter, which each output implements
// (the windows' Qt painter, the SVG writer), and the resources every output shares (fonts
// measured, bitmaps decoded), so that all of them place text and bitmaps alike. Coordinates
// are the picture's pixels, y down.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vkr::metafile {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    Point centre() const { return {left + width / 2, top + height / 2}; }
    // With no negative side.
    Box normalized() const {
        return {width < 0 ? left + width : left, height < 0 ? top + height : top,
                width < 0 ? -width : width, height < 0 ? -height : height};
    }
};

enum class FillRule { OddEven, Winding };

// The elements of a path, those the records draw with. Angles are in degrees,
// counterclockwise on the screen, on the circle the ellipse of `bounds` is squeezed from.
struct MoveTo {
    Point to;
};
struct LineTo {
    Point to;
};
struct CloseFigure {};
struct AddBox {
    Box box;
};
// Clockwise from its rightmost point.
struct AddEllipse {
    Box bounds;
};
// Corners of these radii at most, each at most half the box's side.
struct AddRoundedBox {
    Box box;
    double radiusX = 0;
    double radiusY = 0;
};
// Starts a figure at the point of the ellipse at `angle`.
struct ArcMoveTo {
    Box bounds;
    double angle = 0;
};
// A line to where the arc starts, unless the figure is there, then the arc.
struct ArcTo {
    Box bounds;
    double start = 0;
    double sweep = 0;
};
// A figure of lines through `count` points of the path's list from `first` on.
struct Polygon {
    std::size_t first = 0;
    std::size_t count = 0;
    bool closed = false;
};
using PathElement = std::variant<MoveTo, LineTo, CloseFigure, AddBox, AddEllipse, AddRoundedBox,
                                 ArcMoveTo, ArcTo, Polygon>;

struct Path {
    FillRule fillRule = FillRule::OddEven;
    std::vector<PathElement> elements;
    std::vector<Point> points;  // of the polygons
};

enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

struct Pen {
    bool visible = true;
    Colour colour;
    double width = 0;  // 0: one pixel wide at any scale
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    std::span<const double> dashes;  // pixels drawn and skipped in turn; none: solid

    static Pen none() {
        Pen pen;
        pen.visible = false;
        return pen;
    }
};

// A decoded bitmap, which the resources make and the painters draw: a painter may draw the
// bitmaps of its own toolkit's resources as they are.
class Bitmap {
  public:
    Bitmap(int width, int height) : width_(width), height_(height) {}
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels of row y, top-down, premultiplied 0xAARRGGBB.
    virtual const std::uint32_t* row(int y) const = 0;

  private:
    int width_;
    int height_;
};

enum class Hatch { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

struct Brush {
    enum class Kind { None, Solid, Hatched, Pattern };
    Kind kind = Kind::Solid;
    Colour colour;
    Hatch hatch = Hatch::Horizontal;
    std::shared_ptr<const Bitmap> pattern;  // tiled from the picture's top-left corner

    static Brush none() {
        Brush brush;
        brush.kind = Kind::None;
        return brush;
    }
    static Brush solid(Colour colour) {
        Brush brush;
        brush.colour = colour;
        return brush;
    }
};

struct Font {
    std::string family;  // UTF-8
    int pixelSize = 16;
    int weight = 400;  // 1 to 1000
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// Where a font's lines lie, from the baseline down.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
    double underlinePosition = 0;
    double lineWidth = 1;  // of the underline and the strike-out line
};

// A run of text, placed in its own coordinates: the origin, turned by `rotation` degrees
// clockwise on the screen.
struct Text {
    struct Piece {
        double x = 0;
        std::string text;  // UTF-8
        double width = 0;  // its own advance, known when the font has lines
    };
    struct Background {
        Colour colour;
        Box box;  // the characters' cells
    };
    Point origin;
    double rotation = 0;
    Font font;
    Colour colour;
    std::optional<Background> background;  // filled first
    // Known when the font is underlined or struck out, for an output that draws the lines itself.
    std::optional<FontMetrics> metrics;
    double baseline = 0;
    std::vector<Piece> pieces;
};

class MetafilePainter {
  public:
    virtual ~MetafilePainter() = default;

    // The clip, which only ever narrows until a restore.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void intersectClip(const Box& box) = 0;

    virtual void drawPath(const Path& path, const Pen& pen, const Brush& brush) = 0;
    virtual void fillPath(const Path& path, Colour colour) = 0;
    virtual void fillBox(const Box& box, Colour colour) = 0;
    virtual void drawText(const Text& text) = 0;
    // `source` lies inside the bitmap, with sides above zero; `target` has none below zero.
    virtual void drawBitmap(const Bitmap& bitmap, const Box& target, const Box& source) = 0;
};

class MetafileResources {
  public:
    virtual ~MetafileResources() = default;

    virtual FontMetrics metrics(const Font& font) const = 0;
    // The advance of `text` (UTF-8) in the font.
    virtual double advance(const Font& font, std::string_view text) const = 0;
    // The pixels of a bitmap file; none when it does not decode.
    virtual std::shared_ptr<const Bitmap> decodeBitmapFile(std::string_view bmp) const = 0;
};

}  // namespace vkr::metafile
