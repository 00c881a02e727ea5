// SPDX-License-Identifier: GPL-2.0-or-later
// Enhanced metafiles: libemf2svg writes SVG, which Qt SVG draws. The header and the records
// are checked here first, in 64-bit arithmetic, so that libemf2svg only ever sees records
// that lie whole inside the file, and no bitmap past the raster limits.

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pictures/aliased_device.h"
#include "pictures/decoders.h"
#include "pictures/metafile_svg.h"

#include <emf2svg.h>

// libemf2svg finalises fontconfig after it looks up the font of text written by glyph
// indices, while Qt still holds fontconfig's caches for its own text: fontconfig then aborts
// the program, or its caches vanish under Qt. This program never finalises fontconfig, so
// this definition takes the place of fontconfig's own, for every library of the process
// (the executable's symbols come first).
extern "C" void FcFini() {}

namespace vkr {
namespace {

constexpr qsizetype kHeaderSize = 88;
constexpr quint32 kHeaderType = 1;
constexpr quint32 kEndType = 14;
constexpr quint32 kSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kRecordHeaderSize = 8;

quint32 unsignedField(const QByteArray& bytes, qsizetype at) {
    return readLittleEndian<quint32>(bytes, at);
}

qint64 signedField(const QByteArray& bytes, qsizetype at) {
    return qint32(readLittleEndian<quint32>(bytes, at));
}

// A side of the picture: no picture coordinate reaches past int.
std::optional<int> sideOf(qint64 pixels) {
    if (pixels <= 0 || pixels > INT_MAX) return std::nullopt;
    return int(pixels);
}

// The frame, in hundredths of a millimetre, on the reference device whose size the header
// gives in pixels and millimetres.
std::optional<int> frameSide(const QByteArray& bytes, qsizetype low, qsizetype high,
                             qsizetype devicePixels, qsizetype deviceMillimetres) {
    const qint64 pixels = signedField(bytes, devicePixels);
    const qint64 millimetres = signedField(bytes, deviceMillimetres);
    if (pixels <= 0 || millimetres <= 0) return std::nullopt;
    const double side = double(signedField(bytes, high) - signedField(bytes, low)) *
                        double(pixels) / (double(millimetres) * 100);
    return side >= 1 && side <= INT_MAX ? std::optional<int>(int(side)) : std::nullopt;
}

// The picture's size: its bounds, which include their right and bottom edges, or where they
// are empty its frame.
std::optional<QSize> naturalSizeOf(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || unsignedField(bytes, 0) != kHeaderType ||
        unsignedField(bytes, 40) != kSignature)
        return std::nullopt;
    const qint64 width = signedField(bytes, 16) - signedField(bytes, 8) + 1;
    const qint64 height = signedField(bytes, 20) - signedField(bytes, 12) + 1;
    std::optional<int> w, h;
    if (width > 0 && height > 0) {
        w = sideOf(width);
        h = sideOf(height);
    } else {
        w = frameSide(bytes, 24, 32, 72, 80);
        h = frameSide(bytes, 28, 36, 76, 84);
    }
    if (!w || !h) return std::nullopt;
    return QSize(*w, *h);
}

// Where the offsets of the bitmap-info headers of a record that carries bitmaps are, by
// record type; none is 0.
std::array<qsizetype, 2> bitmapInfoFields(quint32 type) {
    constexpr quint32 bitBlt = 76, stretchBlt = 77, maskBlt = 78, plgBlt = 79,
                      setDiBitsToDevice = 80, stretchDiBits = 81, monoBrush = 93,
                      dibPatternBrush = 94, alphaBlend = 114, transparentBlt = 116;
    switch (type) {
        case bitBlt:
        case stretchBlt:
        case alphaBlend:
        case transparentBlt:
            return {84, 0};
        case maskBlt:
            return {84, 112};
        case plgBlt:
            return {96, 124};
        case setDiBitsToDevice:
        case stretchDiBits:
            return {48, 0};
        case monoBrush:
        case dibPatternBrush:
            return {16, 0};
        default:
            return {0, 0};
    }
}

bool carriesLargeBitmap(const QByteArray& bytes, qsizetype record, quint32 type, qsizetype size) {
    constexpr qsizetype coreHeaderSize = 12;
    for (const qsizetype field : bitmapInfoFields(type)) {
        if (field == 0) continue;
        const qsizetype info = unsignedField(bytes, record + field);
        if (info < 8 || info + coreHeaderSize > size) continue;
        const qsizetype at = record + info;
        const bool core = unsignedField(bytes, at) == coreHeaderSize;
        const qint64 width =
            core ? readLittleEndian<quint16>(bytes, at + 4) : std::abs(signedField(bytes, at + 4));
        const qint64 height =
            core ? readLittleEndian<quint16>(bytes, at + 6) : std::abs(signedField(bytes, at + 8));
        if (pastRasterLimits(width, height)) return true;
    }
    return false;
}

// A record whose bitmap is past the raster limits becomes a private comment, which draws
// nothing; libemf2svg fails the whole picture over a bitmap it cannot take.
void leaveOut(QByteArray& bytes, qsizetype record, qsizetype size) {
    constexpr quint32 comment = 70;
    QByteArray header;
    for (const quint32 field : {comment, quint32(size), quint32(size - 12), quint32{0}}) {
        for (int i = 0; i < 4; ++i)
            header.append(char(field >> (8 * i)));
    }
    bytes.replace(record, header.size(), header);
}

// libemf2svg reverses the text of a Hebrew or Arabic font for the SVG, and reverses nothing
// at all (a null text) when such text is written by glyph indices in a font whose name it
// cannot read, which crashes the program. Qt lays right-to-left text out in order itself, so
// such fonts are given the default character set.
void leaveRightToLeftToQt(QByteArray& bytes, qsizetype record, quint32 type, qsizetype size) {
    constexpr quint32 createFont = 82;
    constexpr qsizetype charsetAt = 8 + 4 + 23;  // in the font's LOGFONTW after its index
    constexpr char hebrew = char(177), arabic = char(178), defaultCharset = 1;
    if (type != createFont || size <= charsetAt) return;
    char& charset = bytes[record + charsetAt];
    if (charset == hebrew || charset == arabic) charset = defaultCharset;
}

// The records up to the end record, or up to the first that does not lie whole inside the
// file, which ends the picture there: their length, or none when the header record itself
// does not lie inside.
std::optional<qsizetype> checkRecords(QByteArray& bytes) {
    qsizetype at = 0;
    while (at + kRecordHeaderSize <= bytes.size()) {
        const quint32 type = unsignedField(bytes, at);
        const qsizetype size = unsignedField(bytes, at + 4);
        if (size < kRecordHeaderSize || size % 4 != 0 || size > bytes.size() - at) break;
        if (at == 0 && size < kHeaderSize) return std::nullopt;
        if (carriesLargeBitmap(bytes, at, type, size)) leaveOut(bytes, at, size);
        leaveRightToLeftToQt(bytes, at, type, size);
        at += size;
        if (type == kEndType) break;
    }
    if (at == 0) return std::nullopt;
    return at;
}

QByteArray toSvg(char* emf, qsizetype length) {
    generatorOptions options{};
    options.nameSpace = nullptr;  // with a prefix the XML comes out invalid
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t svgLength = 0;
    const bool converted = emf2svg(emf, size_t(length), &svg, &svgLength, &options) != 0;
    std::unique_ptr<char, decltype(&std::free)> owned(svg, &std::free);
    return converted && svg ? QByteArray(svg, static_cast<qsizetype>(svgLength)) : QByteArray();
}

// The SVG as the windows show it: unscaled from its origin over the picture's whole size,
// which libemf2svg gives a pixel less (or none, for a picture sized by its frame). Its root
// element's size is the picture's, and its view box the same.
std::string withPictureSize(std::string svg, QSize size) {
    const std::size_t root = svg.find("<svg"), end = svg.find('>', root);
    if (root == std::string::npos || end == std::string::npos) return svg;
    std::string tag = svg.substr(root, end - root);
    const std::string width = std::to_string(size.width()), height = std::to_string(size.height());
    for (const auto& [name, value] :
         {std::pair{" width=\"", width}, std::pair{" height=\"", height}}) {
        const std::size_t at = tag.find(name);
        if (at == std::string::npos) return svg;
        const std::size_t from = at + std::strlen(name), to = tag.find('"', from);
        tag.replace(from, to - from, value);
    }
    if (tag.find("viewBox") == std::string::npos)
        tag += " viewBox=\"0 0 " + width + ' ' + height + '"';
    return svg.replace(root, end - root, tag);
}

}  // namespace

std::optional<EmfSvg> convertEmf(QByteArray bytes) {
    const std::optional<QSize> natural = naturalSizeOf(bytes);
    const std::optional<qsizetype> length = natural ? checkRecords(bytes) : std::nullopt;
    if (!length) return std::nullopt;
    bytes.truncate(*length);
    // libemf2svg reads a record's header before it checks it against the end of the data.
    bytes.append(kRecordHeaderSize, '\0');
    return EmfSvg{toSvg(bytes.data(), *length), *natural};
}

Decoded renderEmf(QByteArray bytes) {
    const std::optional<EmfSvg> converted = convertEmf(std::move(bytes));
    if (!converted) return {};
    QSvgRenderer renderer(converted->svg);
    if (!renderer.isValid()) return {};
    const QSize natural = converted->naturalSize;
    QImage image(natural.boundedTo(kLargestMetafileCanvas), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    AliasedDevice device(image);
    QPainter painter(&device);
    // The SVG, whose origin is the bounds' top-left corner, is a pixel narrower than the
    // bounds: drawn unscaled rather than stretched; the canvas cuts it.
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.viewBoxF().size()));
    painter.end();
    return {std::move(image), natural, {}};
}

std::optional<std::string> emfToSvg(std::string_view bytes) {
    const std::optional<EmfSvg> converted =
        convertEmf(QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (!converted || !QSvgRenderer(converted->svg).isValid()) return std::nullopt;
    return withPictureSize(converted->svg.toStdString(), converted->naturalSize);
}

}  // namespace vkr
