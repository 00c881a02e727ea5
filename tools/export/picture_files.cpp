// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_files.h"

#include <QBuffer>
#include <QImage>

#include "export_error.h"
#include "pictures/metafile_svg.h"
#include "pictures/picture_loader.h"

namespace vkr {
namespace {

// Turns a scenario's picture into the bytes a browser shows. pictureFilesOf picks the way: a
// metafile becomes SVG, anything else is decoded by raster and saved as PNG, with a second,
// transparent PNG unless the source was a JPEG. A MediaError from either way means no result,
// while a picture that decodes but cannot be saved raises ExportError, which goes on to the
// caller.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw ExportError("картинку не записать в PNG.");
    return bytes;
}

std::optional<PictureFiles> raster(const std::filesystem::path& file, std::string_view shownName) {
    const Picture picture = loadPicture(file, shownName);
    PictureFiles files{{".png", png(picture.image)}, std::nullopt};
    if (picture.kind != PictureKind::Jpeg)
        files.foreground = PictureFile{".fg.png", png(transparentImage(picture))};
    return files;
}

}  // namespace

std::optional<PictureFiles> pictureFilesOf(const std::filesystem::path& file,
                                           std::string_view shownName) {
    try {
        if (!isMetafile(file)) return raster(file, shownName);
        return PictureFiles{{".svg", QByteArray::fromStdString(metafileToSvg(file, shownName))},
                            std::nullopt};
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

}  // namespace vkr
