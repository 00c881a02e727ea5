// SPDX-License-Identifier: GPL-2.0-or-later
// An 800 x 600 JPEG: decoded by loadPicture, shown as the game window's background (decode,
// hand-over and repaint), and decoded by bare libjpeg calls. Pictures must switch without a
// visible pause: both the loader and the whole show should stay within 1.2 times the bare
// decode. Beside it, the WMF record player on the demo's stairs and on a denser drawing, as the
// windows show them and as SVG.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game_window.h"
#include "interpreter/screen.h"
#include "media_modules.h"
#include "picture_fixtures.h"
#include "picture_view.h"
#include "pictures/metafile_svg.h"
#include "pictures/picture_loader.h"
#include "program.h"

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

// 1500 shapes of every kind and 100 lines of text on a 640 x 480 picture.
const std::filesystem::path& denseWmfFile() {
    static QTemporaryDir folder;
    static const std::filesystem::path file = [] {
        vkr::fixtures::WmfBuilder records;
        records.font(-14, "DejaVu Sans").transparentText();
        for (int i = 0; i < 500; ++i) {
            const int x = i * 37 % 600, y = i * 53 % 440;
            records.pen(0, 1 + i % 3, qRgb(i % 256, 80, 160))
                .brush(qRgb(200, i % 256, 40))
                .rectangle({x, y, 30, 20})
                .ellipse({y, x % 440, 25, 25})
                .polygon({{x, y}, {x + 40, y + 10}, {x + 15, y + 35}});
            if (i % 5 == 0) records.textOut({x, y}, "Mayak");
        }
        std::filesystem::path path = folder.path().toStdString() + "/dense.wmf";
        vkr::fixtures::writeFile(path, records.placeable({0, 0, 640, 480}, 96));
        return path;
    }();
    return file;
}

const std::filesystem::path& demoWmfFile() {
    static const std::filesystem::path file(VKR_DEMO_WMF);
    return file;
}

void loadPictureWmf(benchmark::State& state, const std::filesystem::path& (*file)()) {
    for (auto _ : state) {
        const vkr::Picture picture = vkr::loadPicture(file());
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}

// The same files as SVG, as the web export writes them.
void svgOfWmf(benchmark::State& state, const std::filesystem::path& (*file)()) {
    for (auto _ : state) {
        const std::string svg = vkr::metafileToSvg(file());
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["svg_bytes"] = double(vkr::metafileToSvg(file()).size());
}

void loadPictureJpeg(benchmark::State& state) {
    for (auto _ : state) {
        const vkr::Picture picture = vkr::loadPicture(photoFile());
        benchmark::DoNotOptimize(picture.image.constBits());
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(photoFile()));
}

// No box is ever shown while a background is loaded.
class NoDialogs : public vkr::ui::Dialogs {
  public:
    void message(QWidget*, const QString&) override {}
    void errorReport(QWidget*, const QString&) override {}
    void errorDialog(QWidget*, const QString&) override {}
    bool confirmOkCancel(QWidget*, const QString&) override { return false; }
    bool confirmYesNo(QWidget*, const QString&) override { return false; }
    QString chooseFileToSave(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

void showJpegBackground(benchmark::State& state) {
    vkr::ui::MediaModules media(QStringLiteral(VKR_MODULE_FOLDER "/"));
    NoDialogs dialogs;
    vkr::ui::Program program(QDir::tempPath() + QStringLiteral("/"), dialogs, media);
    vkr::ui::GameWindow& window = program.gameWindow();
    window.show();
    auto* background = window.clientArea().findChild<QWidget*>(QStringLiteral("Image1"));
    vkr::Screen& screen = program.screen();
    for (auto _ : state) {
        // As the core shows it: found showable, then shown.
        if (screen.media().problemWith(photoFile(), vkr::MediaUse::Picture,
                                       vkr::DeviceType::Automatic)) {
            state.SkipWithError("the photo does not decode");
            break;
        }
        screen.stage().showBackground(photoFile());
        background->repaint();
    }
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
BENCHMARK(showJpegBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPictureWmf, demoStairs, demoWmfFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPictureWmf, dense, denseWmfFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(svgOfWmf, demoStairs, demoWmfFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(svgOfWmf, dense, denseWmfFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
