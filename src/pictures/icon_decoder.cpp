// SPDX-License-Identifier: GPL-2.0-or-later
// Icons through Qt's reader, with their mask applied here: for icons of fewer than 32 bits per
// pixel Qt 6.4 sets the alpha channel from a mask whose two colours are both opaque, which
// leaves the whole icon opaque.

#include "pictures/decoders.h"

#include <climits>

namespace vkr {
namespace {

constexpr qsizetype directorySize = 6;
constexpr int bitsWithAlpha = 32;

int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Where the mask of the first icon starts (Qt's reader reads the first), or -1 when the icon
// has none: it is a PNG, carries its own alpha or is cut short.
qsizetype maskOffset(const QByteArray& bytes, QSize size) {
    constexpr quint32 infoHeaderSize = 40;
    const qsizetype image = readLittleEndian<quint32>(bytes, directorySize + 12);
    const quint32 headerSize = readLittleEndian<quint32>(bytes, image);
    const int bits = readLittleEndian<quint16>(bytes, image + 14);
    const quint32 colorsUsed = readLittleEndian<quint32>(bytes, image + 32);
    if (headerSize != infoHeaderSize || bits >= bitsWithAlpha) return -1;
    const qsizetype colors = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : 0;
    const qsizetype mask =
        image + headerSize + 4 * colors + qsizetype(rowBytes(size.width(), bits)) * size.height();
    const qsizetype maskLength = qsizetype(rowBytes(size.width(), 1)) * size.height();
    return mask + maskLength <= bytes.size() ? mask : -1;
}

quint32 readBigEndian32(const QByteArray& bytes, qsizetype at) {
    const quint32 little = readLittleEndian<quint32>(bytes, at);
    return (little >> 24) | ((little >> 8) & 0xFF00) | ((little << 8) & 0xFF0000) | (little << 24);
}

// The size the first icon's own header claims: a PNG's, or a bitmap's of twice the icon's
// height (the colours and the mask).
QSize firstIconClaims(const QByteArray& bytes) {
    const qsizetype image = readLittleEndian<quint32>(bytes, directorySize + 12);
    if (bytes.mid(image, 8) == QByteArray("\x89PNG\r\n\x1A\n", 8)) {
        const auto side = [&](qsizetype at) {
            return int(qMin<quint32>(readBigEndian32(bytes, image + at), INT_MAX));
        };
        return {side(16), side(20)};
    }
    const QSize bitmap = bitmapHeaderClaims(bytes, image);
    return {bitmap.width(), bitmap.height() / 2};
}

}  // namespace

Decoded decodeIcon(const QByteArray& bytes) {
    Decoded decoded = readRaster(bytes, "ico", firstIconClaims(bytes));
    QImage& icon = decoded.image;
    const qsizetype mask = icon.isNull() ? -1 : maskOffset(bytes, icon.size());
    if (mask < 0) return decoded;
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    const int stride = rowBytes(icon.width(), 1);
    for (int y = 0; y < icon.height(); ++y) {
        // Mask rows run bottom-up like the bitmap's; a set bit is see-through.
        const auto* bits = reinterpret_cast<const uchar*>(bytes.constData()) + mask +
                           qsizetype(icon.height() - 1 - y) * stride;
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            if (bits[x / 8] & (0x80 >> (x % 8))) line[x] = 0;
    }
    return decoded;
}

}  // namespace vkr
