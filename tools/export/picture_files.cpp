// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_files.h"

#include <QBuffer>
#include <QImage>

#include "export_error.h"
#include "pictures/picture_loader.h"

namespace vkr {
namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw ExportError("картинку не записать в PNG.");
    return bytes;
}

std::optional<Picture> decoded(const std::filesystem::path& file, std::string_view shownName) {
    try {
        return loadPicture(file, shownName);
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<PictureFiles> pictureFilesOf(const std::filesystem::path& file,
                                           std::string_view shownName) {
    const std::optional<Picture> picture = decoded(file, shownName);
    if (!picture) return std::nullopt;
    PictureFiles files{png(picture->image), std::nullopt};
    if (picture->kind != PictureKind::Jpeg) files.foreground = png(transparentImage(*picture));
    return files;
}

}  // namespace vkr
