// SPDX-License-Identifier: GPL-2.0-or-later
// Windows metafiles for the windows and for the SVG: the program's own record player onto the
// Qt painter or onto the SVG painter, with Qt's fonts and bitmap reader either way.

#include <optional>
#include <string>
#include <string_view>

#include "pictures/decoders.h"
#include "pictures/metafile/svg_painter.h"
#include "pictures/metafile/wmf_player.h"
#include "pictures/metafile_svg.h"
#include "pictures/qt_metafile_painter.h"

namespace vkr {

Decoded playWmf(const QByteArray& bytes) {
    const std::string_view file(bytes.constData(), std::size_t(bytes.size()));
    const std::optional<metafile::WmfLayout> layout = metafile::readWmfLayout(file);
    if (!layout) return {};
    const QSize size(layout->width, layout->height);
    QImage canvas(size.boundedTo(kLargestMetafileCanvas), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return {};
    canvas.fill(Qt::transparent);
    {
        const QtMetafileResources resources;
        QtMetafilePainter painter(canvas, resources);
        metafile::playWmf(file, *layout, painter, resources);
    }
    return {std::move(canvas), size, {}};
}

std::optional<std::string> wmfToSvg(std::string_view bytes) {
    const std::optional<metafile::WmfLayout> layout = metafile::readWmfLayout(bytes);
    if (!layout) return std::nullopt;
    const QtMetafileResources resources;
    metafile::SvgPainter painter(layout->width, layout->height, [&](const metafile::Font& font) {
        return resources.drawnFamily(font);
    });
    metafile::playWmf(bytes, *layout, painter, resources);
    return painter.document();
}

}  // namespace vkr
