// Enhanced metafiles: libemf2svg writes SVG, which Qt SVG draws.

#include <QPainter>
#include <QSvgRenderer>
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

// The header's bounds include their right and bottom edges.
std::optional<QSize> sizeOfHeader(const QByteArray& bytes) {
    const auto field = [&](qsizetype at) { return readLittleEndian<quint32>(bytes, at); };
    if (bytes.size() < headerSize || field(0) != headerType || field(40) != signature)
        return std::nullopt;
    const auto edge = [&](qsizetype at) { return qint32(field(at)); };
    const QSize size(edge(16) - edge(8) + 1, edge(20) - edge(12) + 1);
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
