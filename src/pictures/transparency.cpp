// SPDX-License-Identifier: GPL-2.0-or-later
// How a transparent picture control draws a picture. Plain Qt: the windows
// need it without the decoders' libraries.

#include <algorithm>

#include "pictures/picture_loader.h"

namespace vkr {

QImage transparentImage(const Picture& picture) {
    QImage image = picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.kind != PictureKind::Bitmap || image.isNull()) return image;
    const QRgb key = *reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), key, QRgb{0});
    }
    return image;
}

}  // namespace vkr
