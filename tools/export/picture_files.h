// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A scenario's picture as the desktop shows it, for a browser: the page shows
// these files instead of decoding the original, so that it shows what the
// desktop's own decoders make of it.

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vkr {

struct PictureFiles {
    QByteArray image;  // PNG: the picture as decoded (background, item card)
    // PNG: as a transparent picture control draws it (foreground); none for
    // a JPEG, which such a control draws opaque, as `image`.
    std::optional<QByteArray> foreground;
};

// None when the desktop shows no picture from the file: not a picture
// format, or a file that does not decode (its message is in the manifest).
// shownName names the file in the decoder's messages.
std::optional<PictureFiles> pictureFilesOf(const std::filesystem::path& file,
                                           std::string_view shownName);

}  // namespace vkr
