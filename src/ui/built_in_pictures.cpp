// SPDX-License-Identifier: GPL-2.0-or-later
#include "built_in_pictures.h"

#include <QFile>

#include "media_modules.h"

// The resources live in a static library: they must be registered by hand.
static void registerPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace vkr::ui {

// A picture of the program's resources by file name, decoded as a scenario's
// picture of that kind would be (the title picture with libjpeg).
Picture BuiltInPictures::builtInPicture(const char* name) {
    static const bool registered = (registerPictures(), true);
    (void)registered;
    QFile file(QStringLiteral(":/pictures/") + QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const bool jpeg = QString::fromLatin1(name).endsWith(QStringLiteral(".jpg"));
    return pictures_.decoder().decode(bytes, jpeg ? PictureKind::Jpeg : PictureKind::Bitmap);
}

const Picture& BuiltInPictures::decoded(std::optional<Picture>& picture, const char* name) {
    if (!picture) picture = builtInPicture(name);
    return *picture;
}

const QImage& BuiltInPictures::mark(std::optional<QImage>& image, const char* name) {
    if (!image) image = transparentImage(builtInPicture(name));
    return *image;
}

}  // namespace vkr::ui
