// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_fixtures.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace vkr::fixtures {
namespace {

// Builds small picture files in memory for tests: BMP, ICO, JPEG, EMF and WMF, some of which claim
// sizes their data does not fill. Numbers are appended low byte first, except in PNG and JPEG
// headers. The parts of a file are made before its header, because the header's sizes and offsets
// are computed from their lengths. JPEG data comes from libjpeg, while the others are put together
// field by field. WmfBuilder gathers records and counts the objects they create, and its final
// calls wrap those records in a file header without changing the builder.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, int(value & 0xFFFF));
    put16(out, int(value >> 16));
}

// Windows keeps red in the low byte.
quint32 colourRef(QRgb colour) {
    // For example, qRgb(200, 30, 30) gives 0x001E1EC8.
    return quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16;
}

// WMF records store a colour as two 16-bit words, the low one first: 0x001E1EC8 becomes 0x1EC8,
// 0x001E.
QList<int> colourWords(QRgb colour) {
    return {int(colourRef(colour) & 0xFFFF), int(colourRef(colour) >> 16)};
}

// Rows bottom-up, each padded to four bytes, as bitmaps store them.
QByteArray bitmapRows(int width, int height, int bitsPerPixel,
                      const std::function<quint32(int x, int y)>& value) {
    // Rounds the bits of a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which
    // gives 12 bytes, 3 of them padding.
    const int stride = ((width * bitsPerPixel + 31) / 32) * 4;
    QByteArray rows;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 v = value(x, y);
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit of its byte: pixel 10 sets 0x20 in byte 1.
                if (v) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            } else {
                // Any depth other than 1 is laid out as three bytes per pixel, in the order blue,
                // green, red.
                row[3 * x] = char(qBlue(v));
                row[3 * x + 1] = char(qGreen(v));
                row[3 * x + 2] = char(qRed(v));
            }
        }
        rows += row;
    }
    return rows;
}

QByteArray infoHeader(int width, int height, int bitsPerPixel, int colours) {
    QByteArray header;
    // The header starts with its own length, 40 bytes, which bmpOf and the icon and EMF builders
    // rely on when they take its size for offsets.
    put32(header, 40);
    put32(header, quint32(width));
    put32(header, quint32(height));
    put16(header, 1);
    put16(header, bitsPerPixel);
    // No compression, an image size left at 0 as uncompressed bitmaps allow, 2835 pixels per metre
    // (about 72 per inch) both ways, then the palette's length.
    for (const quint32 field : {0u, 0u, 2835u, 2835u, quint32(colours), 0u})
        put32(header, field);
    return header;
}

QByteArray bmpOf(const QByteArray& info, const QByteArray& palette, const QByteArray& rows) {
    QByteArray file("BM");
    // The file header itself takes 14 bytes. A 2 x 2 picture of 24 bits has 16 bytes of rows, so
    // the file is 14 + 40 + 16 = 70 bytes long and its rows start at 54.
    put32(file, quint32(14 + info.size() + palette.size() + rows.size()));
    put32(file, 0);
    put32(file, quint32(14 + info.size() + palette.size()));
    return file + info + palette + rows;
}

// GDI's right and bottom edges lie just outside the box.
QList<int> boxWords(QRect box) {
    // WMF stores these parameters last to first: bottom, right, top, left. QRect's own bottom()
    // and right() would be one less, so the edges are computed from the size: a box at 10,10 of 40
    // x 20 gives 30, 50, 10, 10.
    return {box.top() + box.height(), box.left() + box.width(), box.top(), box.left()};
}

}  // namespace

void writeFile(const std::filesystem::path& file, const QByteArray& bytes) {
    QFile out(file);
    // A short write counts as a failure too, so a test never goes on with a truncated file
    // unawares.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + file.string());
}

QByteArray bmpFile(int width, int height, const PixelFunction& colour) {
    return bmpOf(infoHeader(width, height, 24, 0), {}, bitmapRows(width, height, 24, colour));
}

QByteArray monochromeBmpFile(int width, int height, QRgb colour0, QRgb colour1,
                             const std::function<int(int x, int y)>& pixel) {
    // Masking off the alpha leaves blue, green, red and a zero byte in the file, the form of a
    // palette entry. A pixel of 0 takes the first colour, any other value the second.
    QByteArray palette;
    for (const QRgb colour : {colour0, colour1})
        put32(palette, colour & 0xFFFFFF);
    return bmpOf(infoHeader(width, height, 1, 2), palette, bitmapRows(width, height, 1, pixel));
}

QByteArray icoFile(int side, const PixelFunction& colour,
                   const std::function<bool(int x, int y)>& masked) {
    // An icon's bitmap header states twice the height, because the colour rows are followed by the
    // rows of the mask, one bit per pixel. A set mask bit leaves the pixel transparent.
    const QByteArray image = infoHeader(side, 2 * side, 24, 0) +
                             bitmapRows(side, side, 24, colour) + bitmapRows(side, side, 1, masked);
    QByteArray file;
    for (const int field : {0, 1, 1})
        put16(file, field);
    // Each side has a single byte, so 256 is stored as 0, which is how icon files express it. The
    // two zeros are the palette size and a reserved byte.
    file.append(char(side)).append(char(side)).append('\0').append('\0');
    put16(file, 1);
    put16(file, 24);
    put32(file, quint32(image.size()));
    put32(file, 6 + 16);  // the image follows the directory and its one entry
    return file + image;
}

QByteArray jpegFile(int width, int height, JpegSpace space, const PixelFunction& colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard handler ends the process on a fatal error, so no error return is checked
    // below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed; it is freed at
    // the end of this function.
    jpeg_mem_dest(&info, &buffer, &size);
    const bool grey = space == JpegSpace::Grey;
    const bool ink = space == JpegSpace::AdobeCmyk || space == JpegSpace::AdobeYcck;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : ink ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the calls below then
    // override single settings and must come after.
    jpeg_set_defaults(&info);
    // For CMYK input the default is to store CMYK, so only YCCK has to be asked for.
    if (space == JpegSpace::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colour(x, y);
            JSAMPLE* out = row.data() + x * info.input_components;
            if (grey) {
                out[0] = JSAMPLE(qGray(c));
            } else if (ink) {
                // Adobe's inverted CMYK: 255 is no ink; the key carries the brightness.
                const int k = std::max({qRed(c), qGreen(c), qBlue(c), 1});
                // Scales each colour by the brightest one: (200, 100, 50) gives k = 200 and 255,
                // 127, 63. Multiplying by k / 255 restores about the same colour. The floor of 1
                // for k avoids dividing by zero on black.
                out[0] = JSAMPLE(qRed(c) * 255 / k);
                out[1] = JSAMPLE(qGreen(c) * 255 / k);
                out[2] = JSAMPLE(qBlue(c) * 255 / k);
                out[3] = JSAMPLE(k);
            } else {
                out[0] = JSAMPLE(qRed(c));
                out[1] = JSAMPLE(qGreen(c));
                out[2] = JSAMPLE(qBlue(c));
            }
        }
        JSAMPROW rows[] = {row.data()};
        // Each call advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and sets the final buffer and size, so both are read only
    // afterwards.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // QByteArray copies the bytes, which is why the buffer can be freed before returning.
    QByteArray file(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return file;
}

namespace {

// The stated size includes the eight bytes of type and size, so offsets inside a record count from
// its type field.
QByteArray emfRecord(quint32 type, const QByteArray& parameters) {
    QByteArray record;
    put32(record, type);
    put32(record, quint32(8 + parameters.size()));
    return record + parameters;
}

QByteArray words32(QList<quint32> fields) {
    QByteArray out;
    for (const quint32 field : fields)
        put32(out, field);
    return out;
}

// The header of a picture of the given size on a reference device where one pixel is a
// quarter of a millimetre, the records, and the end record.
QByteArray emfOf(QSize size, QByteArray records) {
    constexpr quint32 header = 1, eof = 14;
    // The end record has no palette and repeats its own size, 8 + 12 = 20, as its last field.
    records += emfRecord(eof, words32({0, 16, 20}));
    const quint32 width = quint32(size.width()), height = quint32(size.height());
    QByteArray file;
    put32(file, header);
    put32(file, 88);
    // The bounds are in pixels and include their last row and column, hence the -1.
    for (const quint32 field : {0u, 0u, width - 1, height - 1})
        put32(file, field);
    // The frame is in hundredths of a millimetre, 25 to a pixel: a width of 100 pixels ends at
    // 2499.
    for (const quint32 field : {0u, 0u, width * 25 - 1, height * 25 - 1})
        put32(file, field);
    put32(file, 0x464D4520);
    put32(file, 0x10000);
    put32(file, quint32(88 + records.size()));
    put32(file, 5);
    // Two handles: index 0 is reserved for the metafile itself, and 1 is the object the drawing
    // records create.
    put16(file, 2);
    put16(file, 0);
    // After the empty description and palette come the device's 1024 x 768 pixels and its 256 x
    // 192 millimetres, which make the quarter of a millimetre per pixel.
    for (const quint32 field : {0u, 0u, 0u, 1024u, 768u, 256u, 192u})
        put32(file, field);
    return file + records;
}

// Overwrites four bytes per field from `at` on, so the length and all later offsets stay as they
// were.
QByteArray withFields(QByteArray bytes, int at, QList<qint32> fields) {
    for (const qint32 field : fields) {
        QByteArray little;
        put32(little, quint32(field));
        bytes.replace(at, 4, little);
        at += 4;
    }
    return bytes;
}

}  // namespace

QByteArray withJpegSize(QByteArray jpeg, int width, int height) {
    // Starts behind the two-byte start marker and goes from segment to segment; the bound keeps
    // the size bytes, up to at + 8, inside the data.
    for (qsizetype at = 2; at + 9 <= jpeg.size();) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            // Marker, length and precision take five bytes, then height comes before width, each
            // high byte first. The compressed data is left alone, so the picture only claims the
            // new size.
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
        // A segment's length counts its own two bytes but not the two of the marker.
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    throw std::runtime_error("no frame header in the JPEG");
}

QByteArray emfFile(QSize size, QRect rectangle, QRgb fill) {
    constexpr quint32 selectObject = 37, createBrush = 39, rectangleType = 43;
    // The brush is created under handle 1 and must be selected before the shape, which is filled
    // with whatever brush is current.
    return emfOf(size, emfRecord(createBrush, words32({1, 0, colourRef(fill), 0})) +
                           emfRecord(selectObject, words32({1})) +
                           emfRecord(rectangleType,
                                     words32({quint32(rectangle.left()), quint32(rectangle.top()),
                                              quint32(rectangle.left() + rectangle.width()),
                                              quint32(rectangle.top() + rectangle.height())})));
}

QByteArray emfWithPolygon(QSize size, QRgb fill, const QList<QPoint>& points) {
    constexpr quint32 selectObject = 37, createBrush = 39, polygon = 3;
    QList<quint32> fields{0, 0, quint32(size.width()), quint32(size.height()),
                          quint32(points.size())};
    for (const QPoint& point : points)
        fields << quint32(point.x()) << quint32(point.y());
    return emfOf(size, emfRecord(createBrush, words32({1, 0, colourRef(fill), 0})) +
                           emfRecord(selectObject, words32({1})) +
                           emfRecord(polygon, words32(fields)));
}

QByteArray withEmfBounds(QByteArray emf, qint32 left, qint32 top, qint32 right, qint32 bottom) {
    // The bounds follow the header's type and size, at byte 8; the frame follows their 16 bytes,
    // at 24.
    return withFields(std::move(emf), 8, {left, top, right, bottom});
}

QByteArray withEmfFrame(QByteArray emf, qint32 left, qint32 top, qint32 right, qint32 bottom) {
    return withFields(std::move(emf), 24, {left, top, right, bottom});
}

QByteArray emfWithBitmap(QSize size, QSize claimed) {
    constexpr quint32 stretchDiBits = 81, sourceCopy = 0x00CC0020;
    const QByteArray info = infoHeader(claimed.width(), claimed.height(), 24, 0);
    // Four bytes of pixels, whatever size the bitmap header claims.
    const QByteArray bits(4, '\0');
    // Bounds, destination and source, then where the bitmap lies in the record.
    const quint32 infoAt = 8 + 72;
    // These 18 fields take 72 bytes, so the bitmap header starts at 80 from the record's start and
    // the pixels at 80 + 40 = 120.
    QByteArray parameters =
        words32({0, 0, 10, 10, 0, 0, 0, 0, 1, 1, infoAt, quint32(info.size()),
                 infoAt + quint32(info.size()), quint32(bits.size()), 0, sourceCopy, 10, 10});
    return emfOf(size, emfRecord(stretchDiBits, parameters + info + bits));
}

QByteArray emfWithGlyphIndices(QSize size, const QString& face, const QList<quint16>& glyphs,
                               quint8 charset) {
    constexpr quint32 createFont = 82, selectObject = 37, extTextOutW = 84, glyphIndex = 0x10;
    // The font: a LOGFONTW and the rest of a LOGFONT_PANOSE, all zero but height and face.
    QByteArray font = words32({1, quint32(-20), 0, 0, 0, 400, quint32(charset) << 24, 0});
    // The face always fills 32 UTF-16 units, padded with zeros. The font's fields before it take
    // 28 bytes, which makes the 92 subtracted from the full 320 below.
    for (qsizetype i = 0; i < 32; ++i)
        put16(font, i < face.size() ? face[i].unicode() : 0);
    font.append(320 - 92, '\0');
    // Bounds, graphics mode, scales, then the text: reference, count, where it is (from the
    // record's start), options, rectangle, where the advances are.
    const quint32 textAt = 76;
    const quint32 count = quint32(glyphs.size());
    // The glyphs take two bytes each, rounded up to a multiple of four: three of them take 8, so
    // the advances start at 84.
    const quint32 advancesAt = textAt + (2 * count + 3) / 4 * 4;
    QByteArray text = words32({0, 0, quint32(size.width()), quint32(size.height()), 1, 0, 0, 10, 10,
                               count, textAt, glyphIndex, 0, 0, 0, 0, advancesAt});
    for (const quint16 glyph : glyphs)
        put16(text, glyph);
    // The record's type and size are not yet in `text`, hence the 8.
    while (text.size() + 8 < qsizetype(advancesAt))
        text.append('\0');
    for (quint32 i = 0; i < count; ++i)
        put32(text, 10);
    return emfOf(size, emfRecord(createFont, font) + emfRecord(selectObject, words32({1})) +
                           emfRecord(extTextOutW, text));
}

QByteArray bmpClaiming(QSize claimed) {
    return bmpOf(infoHeader(claimed.width(), claimed.height(), 24, 0), {}, QByteArray(4, '\0'));
}

namespace {

// An icon file of one entry (the directory's sides say 256) holding `image`.
QByteArray iconOf(const QByteArray& image) {
    QByteArray file;
    for (const int field : {0, 1, 1})
        put16(file, field);
    file.append(4, '\0');
    put16(file, 1);
    put16(file, 32);
    put32(file, quint32(image.size()));
    put32(file, 6 + 16);
    return file + image;
}

// PNG stores its numbers high byte first, unlike the other formats put together here.
void putBigEndian32(QByteArray& out, quint32 value) {
    for (const int shift : {24, 16, 8, 0})
        out.append(char((value >> shift) & 0xFF));
}

}  // namespace

QByteArray icoClaiming(QSize claimed) {
    return iconOf(infoHeader(claimed.width(), 2 * claimed.height(), 32, 0) + QByteArray(4, '\0'));
}

QByteArray icoOfPngClaiming(QSize claimed) {
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // Counts the chunk's contents without its name: two sizes of four bytes and five single bytes.
    putBigEndian32(png, 13);
    QByteArray header("IHDR");
    putBigEndian32(header, quint32(claimed.width()));
    putBigEndian32(header, quint32(claimed.height()));
    // The length is given because the bytes include zeros, at which a plain string would end.
    header.append("\x08\x06\x00\x00\x00", 5);
    png += header;
    putBigEndian32(png, 0);  // no reader gets as far as the checksum
    return iconOf(png);
}

WmfBuilder& WmfBuilder::record(quint16 function, QList<int> words, QByteArray bytes) {
    // WMF counts in 16-bit words, so odd data gets a zero byte before the size is worked out. The
    // size includes three words for itself and the function: a rectangle with four parameters
    // states 7.
    if (bytes.size() % 2) bytes.append('\0');
    put32(records_, quint32(3 + words.size() + bytes.size() / 2));
    put16(records_, function);
    for (const int word : words)
        put16(records_, word);
    records_ += bytes;
    return *this;
}

WmfBuilder& WmfBuilder::windowOrigin(int x, int y) {
    // Parameters are stored last to first, so y comes before x.
    return record(0x020B, {y, x});
}

WmfBuilder& WmfBuilder::windowExtent(int x, int y) {
    return record(0x020C, {y, x});
}

WmfBuilder& WmfBuilder::createAndSelect(quint16 function, QList<int> words, QByteArray bytes) {
    record(function, std::move(words), std::move(bytes));
    // A player puts each new object in the lowest free slot. With no object deleted, that is the
    // order of creation, so the counter gives the slot just filled.
    return record(0x012D, {objects_++});
}

WmfBuilder& WmfBuilder::pen(int style, int width, QRgb colour) {
    return createAndSelect(0x02FA, QList<int>{style, width, 0} + colourWords(colour));
}

WmfBuilder& WmfBuilder::brush(QRgb colour) {
    return createAndSelect(0x02FC, QList<int>{0} + colourWords(colour) + QList<int>{0});
}

WmfBuilder& WmfBuilder::font(int height, std::string_view face) {
    constexpr char russianCharset = char(204);
    // These eight single-byte font fields begin with italic, underline and strikeout; the charset
    // is the fourth.
    QByteArray bytes(8, '\0');
    bytes[3] = russianCharset;
    bytes.append(face.data(), qsizetype(face.size()));
    // The name is padded to 32 bytes and must not be longer.
    bytes.append(32 - qsizetype(face.size()), '\0');
    return createAndSelect(0x02FB, {height, 0, 0, 0, 400}, bytes);
}

WmfBuilder& WmfBuilder::rectangle(QRect box) {
    return record(0x041B, boxWords(box));
}

WmfBuilder& WmfBuilder::ellipse(QRect box) {
    return record(0x0418, boxWords(box));
}

WmfBuilder& WmfBuilder::polygon(const QList<QPoint>& points) {
    QList<int> words{int(points.size())};
    // Points are an array rather than single parameters, so here x comes before y.
    for (const QPoint& point : points)
        words << point.x() << point.y();
    return record(0x0324, words);
}

WmfBuilder& WmfBuilder::backgroundColour(QRgb colour) {
    return record(0x0201, colourWords(colour));
}

WmfBuilder& WmfBuilder::transparentText() {
    return record(0x0102, {1});
}

WmfBuilder& WmfBuilder::baselineText() {
    return record(0x012E, {24});
}

WmfBuilder& WmfBuilder::textOut(QPoint at, const QByteArray& text) {
    QByteArray bytes = text;
    // Padding comes before the position, which must start on a word, while the count below stays
    // the true length: "abc" is stored as 3, four bytes of text, then y and x.
    if (bytes.size() % 2) bytes.append('\0');
    put16(bytes, at.y());
    put16(bytes, at.x());
    return record(0x0521, {int(text.size())}, bytes);
}

QByteArray WmfBuilder::placeable(QRect frame, int unitsPerInch) const {
    QByteArray header;
    put32(header, 0x9AC6CDD7);
    for (const int field : {0, frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height(), unitsPerInch, 0, 0})
        put16(header, field);
    quint16 checksum = 0;
    // The checksum is the exclusive or of the ten words before it, so it has to be computed once
    // all of them are in place.
    for (int i = 0; i < header.size(); i += 2)
        checksum ^= quint16(quint8(header[i]) | quint8(header[i + 1]) << 8);
    put16(header, checksum);
    return header + plain();
}

QByteArray WmfBuilder::plain() const {
    QByteArray file;
    // The end record, three words long with function 0, closes every file; its length is given
    // because of the zeros.
    const QByteArray body = records_ + QByteArray("\x03\0\0\0\0\0", 6);
    for (const int field : {1, 9, 0x0300})
        put16(file, field);
    // The file's size in words, including the nine of this header.
    put32(file, quint32(9 + body.size() / 2));
    put16(file, objects_);
    put32(file, 0);
    put16(file, 0);
    return file + body;
}

}  // namespace vkr::fixtures
