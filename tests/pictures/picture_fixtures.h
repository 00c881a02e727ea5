// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small picture files made byte by byte, so that the tests need no stored samples.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vkr::fixtures {

using PixelFunction = std::function<QRgb(int x, int y)>;

void writeFile(const std::filesystem::path& file, const QByteArray& bytes);

// 24 bits per pixel.
QByteArray bmpFile(int width, int height, const PixelFunction& colour);
// One bit per pixel; pixel gives the palette index.
QByteArray monochromeBmpFile(int width, int height, QRgb colour0, QRgb colour1,
                             const std::function<int(int x, int y)>& pixel);
// 24 bits per pixel with a mask: masked pixels are see-through.
QByteArray icoFile(int side, const PixelFunction& colour,
                   const std::function<bool(int x, int y)>& masked);

enum class JpegSpace { Rgb, Grey, AdobeCmyk, AdobeYcck };
QByteArray jpegFile(int width, int height, JpegSpace space, const PixelFunction& colour);

// A JPEG whose header claims another size than its data has.
QByteArray withJpegSize(QByteArray jpeg, int width, int height);

// A filled rectangle with the default black outline on a picture of the given size.
QByteArray emfFile(QSize size, QRect rectangle, QRgb fill);
// An EMF of the given size whose brush is `fill` and that fills the polygon of `points`.
QByteArray emfWithPolygon(QSize size, QRgb fill, const QList<QPoint>& points);
// An EMF with other bounds (left, top, right, bottom) or another frame (hundredths of a
// millimetre on a device of four pixels a millimetre).
QByteArray withEmfBounds(QByteArray emf, qint32 left, qint32 top, qint32 right, qint32 bottom);
QByteArray withEmfFrame(QByteArray emf, qint32 left, qint32 top, qint32 right, qint32 bottom);
// An EMF of the given size whose one StretchDIBits record holds a bitmap that claims `claimed`
// pixels but carries one row of one pixel.
QByteArray emfWithBitmap(QSize size, QSize claimed);
// An EMF of the given size that writes `glyphs` (glyph indices of the font `face` of the
// character set `charset`) with ExtTextOutW at 10, 10.
QByteArray emfWithGlyphIndices(QSize size, const QString& face, const QList<quint16>& glyphs,
                               quint8 charset = 0);
// The header of a 24-bit bitmap claiming `claimed` pixels, with one pixel of data.
QByteArray bmpClaiming(QSize claimed);
// Icons whose one entry holds a bitmap, or a PNG, claiming `claimed` pixels.
QByteArray icoClaiming(QSize claimed);
QByteArray icoOfPngClaiming(QSize claimed);

// Records of a Windows metafile, in the words the format stores.
class WmfBuilder {
  public:
    WmfBuilder& record(quint16 function, QList<int> words, QByteArray bytes = {});
    WmfBuilder& windowOrigin(int x, int y);
    WmfBuilder& windowExtent(int x, int y);
    // Creates the object in the next free slot and selects it; slots are never freed here.
    WmfBuilder& pen(int style, int width, QRgb colour);
    WmfBuilder& brush(QRgb colour);
    WmfBuilder& font(int height, std::string_view face);
    WmfBuilder& rectangle(QRect box);
    WmfBuilder& ellipse(QRect box);
    WmfBuilder& polygon(const QList<QPoint>& points);
    WmfBuilder& backgroundColour(QRgb colour);
    WmfBuilder& transparentText();
    WmfBuilder& baselineText();
    // Text is Windows-1251 bytes.
    WmfBuilder& textOut(QPoint at, const QByteArray& text);

    // With a placeable header whose frame is in units of which unitsPerInch make an inch.
    QByteArray placeable(QRect frame, int unitsPerInch) const;
    QByteArray plain() const;

  private:
    WmfBuilder& createAndSelect(quint16 function, QList<int> words, QByteArray bytes = {});
    QByteArray records_;
    int objects_ = 0;
};

struct SampleFile {
    const char* name;
    QByteArray bytes;
};
// Windows metafiles that between them use every record the player draws.
QList<SampleFile> sampleWmfFiles();

}  // namespace vkr::fixtures
