// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The decoders behind loadPicture. Each takes the bytes of a whole file and says what it made
// of them: the picture, or none because the bytes do not decode or because the picture is
// larger than the program shows.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "pictures/metafile/raster_limits.h"

namespace vkr {

// A control shows a picture at its natural size from its top-left corner, cut at its edges,
// and no control is larger than this: of a metafile only this much is ever drawn.
inline constexpr QSize kLargestMetafileCanvas(1024, 1024);

struct Decoded {
    QImage image;  // null when there is no picture
    // The picture's own size: the image's, except for a metafile cut to the canvas.
    QSize naturalSize;
    // The size a picture refused as too large claims; empty when it was not refused for it.
    QSize tooLarge;

    static Decoded of(QImage image) {
        const QSize size = image.size();
        return {std::move(image), size, {}};
    }
    static Decoded refused(QSize claimed) { return {{}, {}, claimed}; }
};

// A little-endian unsigned number at a byte offset; past the end of the data it reads zero.
template <typename T>
T readLittleEndian(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at > bytes.size() - qsizetype(sizeof(T))) return 0;
    T value = 0;
    for (qsizetype i = 0; i < qsizetype(sizeof(T)); ++i)
        value |= T(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// The size the header of a device-independent bitmap at byte `at` claims (a bitmap stored
// top-down claims a negative height), sides at most INT_MAX; empty when none is there.
inline QSize bitmapHeaderClaims(const QByteArray& bytes, qsizetype at) {
    const quint32 header = readLittleEndian<quint32>(bytes, at);
    if (header == 12) {
        return {readLittleEndian<quint16>(bytes, at + 4), readLittleEndian<quint16>(bytes, at + 6)};
    }
    // The sizes of the headers Windows and OS/2 wrote; any other is damage.
    constexpr quint32 kHeaderSizes[] = {16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), header) ==
        std::end(kHeaderSizes))
        return {};
    const auto side = [&](qsizetype offset) {
        const qint64 value = qint32(readLittleEndian<quint32>(bytes, at + offset));
        return int(qMin<qint64>(qAbs(value), std::numeric_limits<int>::max()));
    };
    return {side(4), side(8)};
}

// Through Qt's reader of the format, without guessing another format from the content. A
// size the file's header claims, read by the program itself, is checked first: Qt's readers
// take some headers past their own limits for no picture at all.
Decoded readRaster(const QByteArray& bytes, const char* format, QSize headerClaims = {});
// With the icon's mask as its alpha channel.
Decoded decodeIcon(const QByteArray& bytes);
// Format_RGB32, whatever the colour space of the file.
Decoded readJpeg(const QByteArray& bytes);
// Format_ARGB32_Premultiplied, transparent where the metafile draws nothing, cut to the
// largest canvas. A bitmap inside past the raster limits is left out, undecoded.
Decoded renderEmf(QByteArray bytes);
Decoded playWmf(const QByteArray& bytes);

// What libemf2svg writes of an EMF's records once they are checked, and the picture's size;
// none when the bytes do not decode that far.
struct EmfSvg {
    QByteArray svg;
    QSize naturalSize;
};
std::optional<EmfSvg> convertEmf(QByteArray bytes);

// The image alone, for the program's own built-in pictures.
inline QImage readWithQt(const QByteArray& bytes, const char* format) {
    return readRaster(bytes, format).image;
}
inline QImage decodeJpeg(const QByteArray& bytes) {
    return readJpeg(bytes).image;
}

}  // namespace vkr
