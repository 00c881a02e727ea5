// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-write-pictures DIR: writes into DIR pictures made by the project's own fixtures: small
// ordinary ones of every format (the seeds of the decoders' fuzz corpora) and the small
// hostile ones of the robustness checks (the large sparse ones are made by the script that
// runs them):
//   huge.jpg              a JPEG whose header claims 30000 x 30000 pixels
//   huge.bmp              a bitmap whose header claims 10000 x 10000 pixels
//   int_min.emf           an EMF whose bounds run from INT_MIN to INT_MAX
//   bitmap_too_large.wmf  a WMF whose bitmap claims 30000 x 30000 pixels
//   bitmap_too_large.emf  an EMF whose bitmap claims 30000 x 30000 pixels
//   objects.wmf           a WMF that makes 300000 pens and deletes none

#include <climits>
#include <filesystem>
#include <iostream>

#include "picture_fixtures.h"

namespace {

using namespace vkr::fixtures;

constexpr QRgb red = qRgb(220, 30, 30);
constexpr QRgb green = qRgb(30, 160, 60);
constexpr QRgb blue = qRgb(30, 60, 220);

QRgb stripes(int x, int y) {
    return (x / 4 + y / 4) % 3 == 0 ? red : (x / 4 + y / 4) % 3 == 1 ? green : blue;
}

void writeSamples(const std::filesystem::path& dir) {
    writeFile(dir / "sample_rgb.jpg", jpegFile(24, 16, JpegSpace::Rgb, stripes));
    writeFile(dir / "sample_grey.jpg", jpegFile(16, 8, JpegSpace::Grey, stripes));
    writeFile(dir / "sample_cmyk.jpg", jpegFile(16, 8, JpegSpace::AdobeCmyk, stripes));
    writeFile(dir / "sample_ycck.jpg", jpegFile(16, 8, JpegSpace::AdobeYcck, stripes));
    writeFile(dir / "sample_24.bmp", bmpFile(5, 3, stripes));
    writeFile(dir / "sample_1.bmp", monochromeBmpFile(9, 4, qRgb(0, 0, 0), qRgb(255, 255, 255),
                                                      [](int x, int y) { return (x + y) % 2; }));
    writeFile(dir / "sample.ico", icoFile(16, stripes, [](int x, int) { return x < 4; }));
    for (const SampleFile& sample : sampleWmfFiles())
        writeFile(dir / sample.name, sample.bytes);
    writeFile(dir / "sample.emf", emfFile({100, 50}, {10, 10, 40, 20}, green));
    writeFile(dir / "sample_bitmap.emf", emfWithBitmap({40, 40}, {1, 1}));
    writeFile(dir / "sample_glyph_indices.emf",
              emfWithGlyphIndices({100, 40}, "DejaVu Sans", {36, 37, 38}));
    writeFile(
        dir / "sample_hebrew_glyph_indices.emf",
        emfWithGlyphIndices({100, 40}, QStringLiteral("Da") + QChar(0xDC79), {36, 37, 38}, 177));
    writeFile(dir / "sample_frame.emf",
              withEmfFrame(withEmfBounds(emfFile({60, 40}, {5, 5, 20, 20}, red), 0, 0, -1, -1), 0,
                           0, 1500, 1000));
}

void writeHostile(const std::filesystem::path& dir) {
    writeFile(dir / "huge.jpg",
              withJpegSize(jpegFile(64, 64, JpegSpace::Rgb, stripes), 30000, 30000));
    writeFile(dir / "huge.bmp", bmpClaiming({10000, 10000}));
    writeFile(dir / "int_min.emf", withEmfBounds(emfFile({20, 20}, {2, 2, 10, 10}, red), INT_MIN,
                                                 INT_MIN, INT_MAX, INT_MAX));
    writeFile(dir / "bitmap_too_large.wmf",
              WmfBuilder()
                  .record(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 40, 40, 10, 10},
                          bmpClaiming({30000, 30000}).mid(14))
                  .placeable({0, 0, 100, 100}, 96));
    writeFile(dir / "bitmap_too_large.emf", emfWithBitmap({100, 100}, {30000, 30000}));
    WmfBuilder pens;
    for (int i = 0; i < 300000; ++i)
        pens.record(0x02FA, {0, 1, 0, i & 0xFFFF, 0});
    writeFile(dir / "objects.wmf",
              pens.brush(red).rectangle({10, 10, 30, 30}).placeable({0, 0, 100, 100}, 96));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vkr-write-pictures DIR\n";
        return 2;
    }
    writeSamples(argv[1]);
    writeHostile(argv[1]);
    return 0;
}
