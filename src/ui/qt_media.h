// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The core's media port in the windows: the music and sound players on the
// audio module, and the desktop's decoders' answer to whether a file shows
// or plays. A picture found showable is kept until it is shown, which so
// decodes it no second time; the answers about music and sounds are kept
// while the file stays as it was.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "interpreter/screen.h"
#include "pictures/picture_loader.h"

namespace vkr {
struct Game;
}

namespace vkr::ui {

struct MediaModules;

class QtMedia final : public Media {
  public:
    QtMedia(const Game& game, MediaModules& modules) : game_(game), modules_(modules) {}

    MediaPlayer& music() override;
    MediaPlayer& sound() override;
    std::optional<std::string> problemWith(const std::filesystem::path& file, MediaUse use,
                                           DeviceType device) override;

    // A scenario's picture, decoded (MediaError when it cannot be): the one
    // just found showable, or decoded now.
    Picture scenarioPicture(const std::filesystem::path& file);

  private:
    // A file as it stood when it was asked about: a file that changes is asked about anew.
    struct Asked {
        std::filesystem::path file;
        MediaUse use;
        DeviceType device;
        std::filesystem::file_time_type written;
        std::uintmax_t size;
        auto key() const { return std::tie(file, use, device, written, size); }
        bool operator<(const Asked& other) const { return key() < other.key(); }
    };
    static Asked asked(const std::filesystem::path& file, MediaUse use, DeviceType device);

    const Game& game_;
    MediaModules& modules_;
    std::optional<std::pair<std::filesystem::path, Picture>> checkedPicture_;
    std::map<Asked, std::optional<std::string>> audioAnswers_;
};

}  // namespace vkr::ui
