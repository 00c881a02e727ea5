// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the desktop's decoders said of the media files of a folder of
// scenarios, written ahead of time so that a front end without those
// decoders (the web player, vkr-walk on a bare core) gives the same answers:
// every picture that does not show, every music or sound that does not play,
// with the message the player sees. A file it does not name shows and plays.
//
// The file is UTF-8 text: a first line "vkr media manifest 1", then one line
// per answer, four fields separated by tabs: the use (picture, music or
// sound), the device (automatic or midi; "-" for a picture), the file's path
// below the folder (names as shown, '/' between) and the message, in which
// "{file}" stands for the file's own path as it is asked about. A tab, a line
// end or a backslash in a field is written \t, \n or \\.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "interpreter/media_player.h"

namespace vkr {

// A manifest of more than this many bytes is no manifest.
inline constexpr std::size_t kLargestMediaManifest = 16u << 20;

class MediaManifest {
  public:
    // The message for the file at `path` below the folder, with the file's
    // path as it is asked about written "{file}".
    void note(std::string path, MediaUse use, DeviceType device, std::string message);
    // The message for `file`, lying below `folder`, or none.
    std::optional<std::string> problemWith(const std::filesystem::path& file,
                                           const std::filesystem::path& folder, MediaUse use,
                                           DeviceType device) const;

    std::string text() const;
    // Throws FileError naming `source` when the text is no manifest.
    static MediaManifest parse(std::string_view text, const std::string& source);
    // The manifest in the file; FileError when it cannot be read, is larger
    // than kLargestMediaManifest (refused before it is read) or is none.
    static MediaManifest read(const std::filesystem::path& file);

  private:
    using Key = std::tuple<std::string, MediaUse, DeviceType>;
    std::map<Key, std::string> messages_;
};

// A host file's path below `folder` as a manifest names it; empty when the
// file does not lie below it.
std::string manifestPath(const std::filesystem::path& file, const std::filesystem::path& folder);

// The placeholder of the file's own path in a message.
inline constexpr std::string_view kManifestFileMark = "{file}";

}  // namespace vkr
