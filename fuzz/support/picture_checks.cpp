// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_checks.h"

#include <QGuiApplication>
#include <QXmlStreamReader>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"

namespace vkr::fuzz {

// Checks what the picture decoders return, ending in finding when a rule is broken. A raster
// picture may be refused for its size, whereas a metafile never is: its image is cut to the canvas
// instead. In both, a null image is an accepted answer. pictureBytes only borrows the input, so
// its result must not outlive that buffer.
QByteArray pictureBytes(const uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

void needGuiApplication() {
    // QGuiApplication keeps references to argc and argv, so they have to live as long as it does,
    // hence static.
    static int argc = 1;
    static char name[] = "vkr_fuzz";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QGuiApplication> application = [] {
        // Has to come before the constructor, which reads the variable to choose its platform
        // plugin.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

void checkRaster(const Decoded& decoded) {
    if (!decoded.tooLarge.isEmpty()) {
        require(decoded.image.isNull(), "a picture refused for its size came with an image");
        require(pastRasterLimits(decoded.tooLarge.width(), decoded.tooLarge.height()),
                "a picture within the limits was refused for its size");
        return;
    }
    if (decoded.image.isNull()) return;
    const QSize size = decoded.image.size();
    require(withinRasterLimits(size.width(), size.height()), "a picture past the raster limits");
    require(decoded.naturalSize == size, "a raster picture's natural size is not its image's");
}

void checkMetafile(const Decoded& decoded) {
    require(decoded.tooLarge.isEmpty(), "a metafile refused for its size");
    if (decoded.image.isNull()) return;
    const QSize size = decoded.image.size();
    // boundedTo takes the smaller of each dimension separately: were the canvas 400x300, a natural
    // size of 1000x50 would need an image of 400x50.
    require(size == decoded.naturalSize.boundedTo(kLargestMetafileCanvas),
            "a metafile's image is not its natural size cut to the canvas");
    require(decoded.image.format() == QImage::Format_ARGB32_Premultiplied,
            "a metafile's image is not premultiplied ARGB");
}

void checkSvg(const std::optional<std::string>& svg) {
    if (!svg) return;
    QXmlStreamReader reader(QByteArray::fromRawData(svg->data(), qsizetype(svg->size())));
    int roots = 0;
    for (int depth = 0; !reader.atEnd();) {
        reader.readNext();
        // depth is 0 only outside the root, so just a top-level element is tested and counted. For
        // an svg holding one g, depth runs 1, 2, 1, 0 and roots ends at 1.
        if (reader.isStartElement() && depth++ == 0) {
            require(reader.name() == QLatin1String("svg"), "an SVG whose root is no svg element");
            ++roots;
        }
        if (reader.isEndElement()) --depth;
    }
    // atEnd also turns true on a parse error, so the loop stops there and the error is told apart
    // from a normal end only here.
    require(!reader.hasError(), "an SVG that is no well-formed XML");
    require(roots == 1, "an SVG of more or fewer than one svg element");
}

}  // namespace vkr::fuzz
