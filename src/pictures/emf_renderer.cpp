// Enhanced metafiles: libemf2svg writes SVG, which Qt SVG draws.

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
#include <memory>
#include <optional>

#include "pictures/decoders.h"

#include <emf2svg.h>

namespace vkr {
namespace {

constexpr qsizetype headerSize = 88;
constexpr quint32 headerType = 1;
constexpr quint32 signature = 0x464D4520;  // " EMF"
constexpr qsizetype recordHeaderSize = 8;
constexpr int largestSide = 8192;

qint32 readI32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// The header's bounds include their right and bottom edges.
std::optional<QSize> sizeOfHeader(const QByteArray& bytes) {
    if (bytes.size() < headerSize || quint32(readI32(bytes, 0)) != headerType ||
        quint32(readI32(bytes, 40)) != signature)
        return std::nullopt;
    const QSize size(readI32(bytes, 16) - readI32(bytes, 8) + 1,
                     readI32(bytes, 20) - readI32(bytes, 12) + 1);
    if (size.isEmpty() || size.width() > largestSide || size.height() > largestSide)
        return std::nullopt;
    return size;
}

QByteArray toSvg(char* emf, qsizetype length) {
    generatorOptions options{};
    options.nameSpace = nullptr;  // with a prefix the XML comes out invalid
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t svgLength = 0;
    const bool converted = emf2svg(emf, length, &svg, &svgLength, &options) != 0;
    std::unique_ptr<char, decltype(&std::free)> owned(svg, &std::free);
    return converted && svg ? QByteArray(svg, static_cast<qsizetype>(svgLength)) : QByteArray();
}

}  // namespace

QImage renderEmf(QByteArray bytes) {
    const std::optional<QSize> size = sizeOfHeader(bytes);
    if (!size) return {};
    const qsizetype length = bytes.size();
    // libemf2svg reads a record's header before it checks it against the end of the data.
    bytes.append(recordHeaderSize, '\0');
    QSvgRenderer renderer(toSvg(bytes.data(), length));
    if (!renderer.isValid()) return {};
    QImage image(*size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The SVG is a pixel narrower than the bounds: draw it unscaled rather than stretch it.
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return image;
}

}  // namespace vkr
