// vkr-write-hostile-media DIR: writes the small hostile pictures of the robustness checks
// into DIR (the large sparse ones are made by the script that runs them):
//   huge.jpg              a JPEG whose header claims 30000 x 30000 pixels
//   int_min.emf           an EMF whose bounds run from INT_MIN to INT_MAX
//   bitmap_too_large.wmf  a WMF whose bitmap claims 30000 x 30000 pixels
//   bitmap_too_large.emf  an EMF whose bitmap claims 30000 x 30000 pixels

#include <climits>
#include <filesystem>
#include <iostream>

#include "picture_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vkr-write-hostile-media DIR\n";
        return 2;
    }
    using namespace vkr::fixtures;
    const std::filesystem::path dir = argv[1];
    const QRgb red = qRgb(220, 30, 30);
    writeFile(dir / "huge.jpg",
              withJpegSize(jpegFile(64, 64, JpegSpace::Rgb, [&](int, int) { return red; }), 30000,
                           30000));
    writeFile(dir / "int_min.emf", withEmfBounds(emfFile({20, 20}, {2, 2, 10, 10}, red), INT_MIN,
                                                 INT_MIN, INT_MAX, INT_MAX));
    const QByteArray dib = bmpClaiming({30000, 30000}).mid(14);
    writeFile(dir / "bitmap_too_large.wmf",
              WmfBuilder()
                  .record(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 40, 40, 10, 10}, dib)
                  .placeable({0, 0, 100, 100}, 96));
    writeFile(dir / "bitmap_too_large.emf", emfWithBitmap({100, 100}, {30000, 30000}));
    return 0;
}
