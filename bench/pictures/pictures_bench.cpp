// Decoding an 800 x 600 JPEG: loadPicture beside bare libjpeg calls on the same file. Pictures
// must switch without a visible pause, and the loader should stay within 1.2 times the bare
// decode.

#include <benchmark/benchmark.h>

#include <QSysInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "picture_fixtures.h"
#include "pictures/picture_loader.h"

#include <jpeglib.h>

namespace {

// Smooth shading with fine detail, so that the file is about as dense as a photograph.
QRgb photoLike(int x, int y) {
    const int detail = (x * 7 + y * 13) % 23;
    return qRgb((x * 255 / 800 + detail) % 256, (y * 255 / 600 + detail) % 256,
                int(128 + 100 * std::sin((x + y) / 40.0)));
}

const std::filesystem::path& photoFile() {
    static QTemporaryDir folder;
    static const std::filesystem::path file = [] {
        std::filesystem::path path = folder.path().toStdString() + "/photo.jpg";
        vkr::fixtures::writeFile(
            path, vkr::fixtures::jpegFile(800, 600, vkr::fixtures::JpegSpace::Rgb, photoLike));
        return path;
    }();
    return file;
}

void loadPictureJpeg(benchmark::State& state) {
    for (auto _ : state) {
        const vkr::Picture picture = vkr::loadPicture(photoFile());
        benchmark::DoNotOptimize(picture.image.constBits());
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(photoFile()));
}

// The same work with nothing around it: read the file, decode into one buffer of the same
// four-byte layout, many rows per call.
void bareLibjpeg(benchmark::State& state) {
    const J_COLOR_SPACE layout =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    for (auto _ : state) {
        std::vector<unsigned char> bytes(std::filesystem::file_size(photoFile()));
        std::ifstream(photoFile(), std::ios::binary)
            .read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), bytes.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = layout;
        jpeg_start_decompress(&info);
        const std::size_t stride = std::size_t(info.output_width) * 4;
        const auto pixels =
            std::make_unique_for_overwrite<unsigned char[]>(stride * info.output_height);
        std::vector<JSAMPROW> rows(info.output_height);
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.get() + y * stride;
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                                info.output_height - info.output_scanline);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
}

BENCHMARK(loadPictureJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLibjpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
