// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-media-probe FILE...: opens each file as the player does, a picture ("bmp", "jpg",
// "jpeg", "ico", "wmf", "emf") through the picture loader and anything else with the music
// player on SDL's dummy driver, and prints one line per file:
//   FILE: shown W x H [drawn W x H]   a picture; its natural size, and the part drawn if less
//   FILE: opened                       a music file
//   FILE: error: MESSAGE               the program's error
// Exit status: 0 when every file opened, 1 when one gave the program's error, 2 for bad usage.

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "pictures/picture_loader.h"
#include "scenario/errors.h"
#include "scenario/text.h"

namespace {

bool isPicture(const std::filesystem::path& file) {
    const std::string extension = vkr::foldLatin(file.extension().string());
    for (const char* known : {".bmp", ".jpg", ".jpeg", ".ico", ".wmf", ".emf"})
        if (extension == known) return true;
    return false;
}

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string open(const std::filesystem::path& file) {
    if (isPicture(file)) {
        const vkr::Picture picture = vkr::loadPicture(file);
        std::string shown = "shown " + sizeText(picture.naturalSize);
        if (picture.image.size() != picture.naturalSize)
            shown += " drawn " + sizeText(picture.image.size());
        return shown;
    }
    static vkr::AudioOutput output;
    const std::unique_ptr<vkr::MediaPlayer> music = vkr::makeMusicPlayer(output);
    music->setFileName(file);
    music->open();
    return "opened";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vkr-media-probe FILE...\n";
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string result;
        try {
            result = open(argv[i]);
        } catch (const vkr::Error& error) {
            result = std::string("error: ") + error.what();
            status = 1;
        }
        std::cout << argv[i] << ": " << result << std::endl;
    }
    return status;
}
