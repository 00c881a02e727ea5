// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A scenario's picture as the desktop shows it, for a browser: the page shows
// these files instead of decoding the original, so that it shows what the
// desktop's own decoders and renderers make of it.

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vkr {

// A file the page shows the picture from: the ending its name gets after the
// original's name, and its bytes.
struct PictureFile {
    std::string_view suffix;
    QByteArray bytes;
};

struct PictureFiles {
    // ".png", the picture as decoded (background, item card); ".svg" for a
    // metafile, as the desktop's renderers draw it.
    PictureFile image;
    // ".fg.png", as a transparent picture control draws it (foreground); none
    // where that is `image`: a JPEG, drawn opaque, and a metafile, which shows
    // only what it draws either way.
    std::optional<PictureFile> foreground;
};

// None when the desktop shows no picture from the file: not a picture
// format, or a file that does not decode (its message is in the manifest).
// shownName names the file in the decoder's messages.
std::optional<PictureFiles> pictureFilesOf(const std::filesystem::path& file,
                                           std::string_view shownName);

}  // namespace vkr
