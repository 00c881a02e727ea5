// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Pictures named by scenarios: background, foreground and item pictures. The format follows the
// file's extension, as scenarios made on Windows expect.

#include <QImage>
#include <filesystem>
#include <string>
#include <string_view>

namespace vkr {

enum class PictureKind { Bitmap, Icon, Jpeg, Metafile };

struct Picture {
    QImage image;
    PictureKind kind;
    // The picture's own size. A metafile's image is only its top-left part, as much as a
    // control can show, when the metafile is larger.
    QSize naturalSize = image.size();
};

// Decodes "bmp", "ico", "jpg", "jpeg", "wmf" or "emf", the extension compared without regard to
// case. Throws MediaError when the file cannot be read, its extension is none of these, its
// content does not decode, or it is larger than the program shows: a file of more than
// kLargestMediaFile bytes, refused before it is read, or a raster picture (a metafile's
// bitmaps too) past 16384 pixels on a side or 64 megapixels, refused before its pixels are.
// The message names the picture by shownName (UTF-8), the name the script gives it; when
// that is empty, by the file's own name.
Picture loadPicture(const std::filesystem::path& file, std::string_view shownName = {});

// The picture as a transparent picture control draws it: a bitmap is see-through wherever it has
// the colour of its bottom-left pixel, an icon keeps its mask, a metafile shows only what it
// draws, a JPEG is opaque. Always Format_ARGB32_Premultiplied.
QImage transparentImage(const Picture& picture);

}  // namespace vkr
