// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture decoders as the player sees them: a module of its own, loaded
// when the first picture is shown, so that start-up loads none of their
// libraries (libjpeg, libemf2svg, Qt SVG).

#include <QByteArray>

#include "pictures/picture_loader.h"

namespace vkr {

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // A scenario's picture file, as loadPicture decodes it; its errors name
    // it `shownName`.
    virtual Picture load(const std::filesystem::path& file, const std::string& shownName) = 0;
    // A picture of the program's own, as a scenario's picture of that kind
    // would be decoded (a JPEG with libjpeg, a bitmap with Qt's reader).
    virtual Picture decode(const QByteArray& bytes, PictureKind kind) = 0;
};

// The module's one exported function: the process's decoder.
using PictureDecoderEntry = PictureDecoder* (*)();
inline constexpr const char* kPictureDecoderEntry = "vkr_picture_decoder";

}  // namespace vkr
