#pragma once
// Pictures named by scenarios: background, foreground and item pictures. The format follows the
// file's extension, as scenarios made on Windows expect.

#include <QImage>
#include <filesystem>

namespace vkr {

enum class PictureKind { Bitmap, Icon, Jpeg, Metafile };

struct Picture {
    QImage image;
    PictureKind kind;
};

// Decodes "bmp", "ico", "jpg", "jpeg", "wmf" or "emf", the extension compared without regard to
// case. Throws MediaError naming the file when it cannot be read, its extension is none of these
// or its content does not decode.
Picture loadPicture(const std::filesystem::path& file);

// The picture as a transparent picture control draws it: a bitmap is see-through wherever it has
// the colour of its bottom-left pixel, an icon keeps its mask, a metafile shows only what it
// draws, a JPEG is opaque. Always Format_ARGB32_Premultiplied.
QImage transparentImage(const Picture& picture);

}  // namespace vkr
