// SPDX-License-Identifier: GPL-2.0-or-later
// An 800 x 600 JPEG: decoded by loadPicture, shown as the game window's background (decode,
// hand-over and repaint), and decoded by bare libjpeg calls. Pictures must switch without a
// visible pause: both the loader and the whole show should stay within 1.2 times the bare
// decode.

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
#include <vector>

#include "game_window.h"
#include "interpreter/screen.h"
#include "media_modules.h"
#include "picture_fixtures.h"
#include "picture_view.h"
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
