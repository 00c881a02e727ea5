#pragma once
// The decoders behind loadPicture. Each takes the bytes of a whole file and returns a null image
// when they do not decode.

#include <QByteArray>
#include <QImage>

namespace vkr {

// A little-endian unsigned number at a byte offset; past the end of the data it reads zero.
template <typename T>
T readLittleEndian(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at > bytes.size() - qsizetype(sizeof(T))) return 0;
    T value = 0;
    for (qsizetype i = 0; i < qsizetype(sizeof(T)); ++i)
        value |= T(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// Through Qt's reader of the format, without guessing another format from the content.
QImage readWithQt(const QByteArray& bytes, const char* format);
// With the icon's mask as its alpha channel.
QImage decodeIcon(const QByteArray& bytes);
// Format_RGB32, whatever the colour space of the file.
QImage decodeJpeg(const QByteArray& bytes);
// Format_ARGB32_Premultiplied, transparent where the metafile draws nothing.
QImage renderEmf(QByteArray bytes);
QImage playWmf(const QByteArray& bytes);

}  // namespace vkr
