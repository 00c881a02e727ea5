#pragma once
// The decoders behind loadPicture. Each takes the bytes of a whole file and returns a null image
// when they do not decode.

#include <QByteArray>
#include <QImage>

namespace vkr {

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
