// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/qt_metafile_painter.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>

#include "pictures/decoders.h"

namespace vkr {
namespace {

using namespace metafile;

// Draws the program's own metafile shapes, pens, brushes, texts and bitmaps with a QPainter, and
// answers questions about fonts with Qt's. Small converters turn a metafile value into its Qt
// counterpart, and the painter's methods pass the results on to QPainter. Text is drawn with the
// same cached QFont that the resources measure with, so measured widths fit what is drawn. Bitmap
// files decoded here keep their QImage, so drawing them later needs no copy of pixels. Clips last
// until the matching restore, so save and restore must be paired.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Lets the handlers' types be deduced from Overloaded{...}, since lambda types cannot be written
// out.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

QColor qtColour(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QRectF qtRect(const Box& box) {
    return QRectF(box.left, box.top, box.width, box.height);
}

// A bitmap as Qt's reader decoded it, which the windows draw as it is; its pixels in the
// form of every bitmap are converted when first asked for.
class QtBitmap final : public Bitmap {
  public:
    // The base is initialised before the member, so the size is read before the image is moved
    // away.
    explicit QtBitmap(QImage image)
        : Bitmap(image.width(), image.height()), image_(std::move(image)) {}

    const QImage& image() const { return image_; }
    // The converted copy is made once and kept, so row pointers stay valid as long as the bitmap.
    // constScanLine does not detach the image, which scanLine could do.
    const std::uint32_t* row(int y) const override {
        if (converted_.isNull())
            converted_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return reinterpret_cast<const std::uint32_t*>(converted_.constScanLine(y));
    }

  private:
    QImage image_;
    mutable QImage converted_;
};

// A QtBitmap hands over its image, sharing the pixels. Another bitmap is copied row by row, and
// its rows must hold premultiplied ARGB, as the format given here says.
QImage qtImage(const Bitmap& bitmap) {
    if (const auto* own = dynamic_cast<const QtBitmap*>(&bitmap)) return own->image();
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y)
        std::copy_n(bitmap.row(y), bitmap.width(),
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

QFont fontOf(const Font& font) {
    QFont result(QString::fromStdString(font.family));
    result.setWeight(QFont::Weight(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    // In pixels and not points, so the size does not depend on the paint device's resolution.
    result.setPixelSize(font.pixelSize);
    return result;
}

QPainterPath qtPath(const Path& path) {
    QPainterPath result;
    result.setFillRule(path.fillRule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    const auto point = [](Point p) { return QPointF(p.x, p.y); };
    for (const PathElement& element : path.elements) {
        // An element kind without a handler here does not compile.
        std::visit(Overloaded{
                       [&](const MoveTo& e) { result.moveTo(point(e.to)); },
                       [&](const LineTo& e) { result.lineTo(point(e.to)); },
                       [&](const CloseFigure&) { result.closeSubpath(); },
                       [&](const AddBox& e) { result.addRect(qtRect(e.box)); },
                       [&](const AddEllipse& e) { result.addEllipse(qtRect(e.bounds)); },
                       [&](const AddRoundedBox& e) {
                           result.addRoundedRect(qtRect(e.box), e.radiusX, e.radiusY);
                       },
                       [&](const ArcMoveTo& e) { result.arcMoveTo(qtRect(e.bounds), e.angle); },
                       [&](const ArcTo& e) { result.arcTo(qtRect(e.bounds), e.start, e.sweep); },
                       [&](const Polygon& e) {
                           // Polygons share the path's one point array: first 4 and count 3 mean
                           // points 4, 5 and 6. The count must be at least 1, as the first point
                           // is read unconditionally.
                           const Point* points = path.points.data() + e.first;
                           result.moveTo(point(points[0]));
                           for (std::size_t i = 1; i < e.count; ++i)
                               result.lineTo(point(points[i]));
                           // Closing draws the last side and joins it to the first. An open one
                           // gets no such line, though a fill still treats it as closed.
                           if (e.closed) result.closeSubpath();
                       },
                   },
                   element);
    }
    return result;
}

QPen qtPen(const Pen& pen) {
    if (!pen.visible) return Qt::NoPen;
    // Indexed by the pen's own enum values, so the order of both tables must follow those enums.
    constexpr Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    constexpr Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    // QPen's width 0 is one pixel at any scale.
    QPen result(qtColour(pen.colour), pen.width);
    result.setCapStyle(caps[int(pen.cap)]);
    result.setJoinStyle(joins[int(pen.join)]);
    // Qt counts dashes in pen widths: 3 and 1 with a pen 2 wide give 6 drawn and 2 left out.
    // Without dashes the line stays solid.
    if (!pen.dashes.empty())
        result.setDashPattern(QList<qreal>(pen.dashes.begin(), pen.dashes.end()));
    return result;
}

QBrush qtBrush(const Brush& brush) {
    constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                          Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (brush.kind) {
        case Brush::Kind::None:
            return Qt::NoBrush;
        case Brush::Kind::Hatched:
            return QBrush(qtColour(brush.colour), hatches[int(brush.hatch)]);
        // The pattern pointer must be set for this kind, as it is dereferenced unchecked.
        case Brush::Kind::Pattern:
            return QBrush(qtImage(*brush.pattern));
        case Brush::Kind::Solid:
            break;
    }
    return QBrush(qtColour(brush.colour));
}

}  // namespace

void QtMetafilePainter::save() {
    painter_.save();
}

void QtMetafilePainter::restore() {
    painter_.restore();
}

// Intersecting can only narrow the clip. It widens again through restore.
void QtMetafilePainter::intersectClip(const Box& box) {
    painter_.setClipRect(qtRect(box), Qt::IntersectClip);
}

void QtMetafilePainter::drawPath(const Path& path, const Pen& pen, const Brush& brush) {
    painter_.setPen(qtPen(pen));
    // Outlines, the most of most pictures, keep the painter's empty brush.
    if (brush.kind == Brush::Kind::None) {
        painter_.setBrush(Qt::NoBrush);
    } else {
        painter_.setBrush(qtBrush(brush));
    }
    painter_.drawPath(qtPath(path));
}

// Uses neither the painter's pen nor its brush, so no outline is drawn and both stay as they were.
void QtMetafilePainter::fillPath(const Path& path, Colour colour) {
    painter_.fillPath(qtPath(path), qtColour(colour));
}

void QtMetafilePainter::fillBox(const Box& box, Colour colour) {
    painter_.fillRect(qtRect(box), qtColour(colour));
}

void QtMetafilePainter::drawText(const Text& text) {
    painter_.save();
    // Moved first, then turned, so the text rotates about its origin. With origin (100, 50) and
    // rotation 90, a piece at x 10 on baseline 0 lands at (100, 60); the other order would swing
    // the origin itself away.
    painter_.translate(text.origin.x, text.origin.y);
    painter_.rotate(text.rotation);
    // Filled before the pieces, or it would cover them, and after the rotation, so that it turns
    // with the text.
    if (text.background)
        painter_.fillRect(qtRect(text.background->box), qtColour(text.background->colour));
    painter_.setFont(resources_.qtFont(text.font));
    painter_.setPen(qtColour(text.colour));
    for (const Text::Piece& piece : text.pieces)
        painter_.drawText(QPointF(piece.x, text.baseline), QString::fromStdString(piece.text));
    painter_.restore();
}

void QtMetafilePainter::drawBitmap(const Bitmap& bitmap, const Box& target, const Box& source) {
    painter_.drawImage(qtRect(target), qtImage(bitmap), qtRect(source));
}

// Remembers one font, enough for a run of calls with the same one; asking for A, A, B, A builds
// three. The reference lasts until a different font is asked for.
const QFont& QtMetafileResources::qtFont(const Font& font) const {
    if (!lastFont_ || lastFont_->first != font) lastFont_.emplace(font, fontOf(font));
    return lastFont_->second;
}

FontMetrics QtMetafileResources::metrics(const Font& font) const {
    const QFontMetricsF metrics(qtFont(font));
    return {metrics.ascent(), metrics.descent(), metrics.height(), metrics.underlinePos(),
            metrics.lineWidth()};
}

double QtMetafileResources::advance(const Font& font, std::string_view text) const {
    return QFontMetricsF(qtFont(font))
        .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// fromRawData does not copy, so the bytes must live through the call, which decodes them before it
// returns. Undecodable bytes give an empty pointer.
std::shared_ptr<const Bitmap> QtMetafileResources::decodeBitmapFile(std::string_view bmp) const {
    QImage image =
        readRaster(QByteArray::fromRawData(bmp.data(), qsizetype(bmp.size())), "bmp").image;
    if (image.isNull()) return {};
    return std::make_shared<const QtBitmap>(std::move(image));
}

// The family Qt really matched, which differs from the requested one when that is not installed.
std::string QtMetafileResources::drawnFamily(const Font& font) const {
    return QFontInfo(qtFont(font)).family().toStdString();
}

}  // namespace vkr
