// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows metafiles, played record by record onto a metafile painter.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pictures/metafile/metafile_painter.h"

namespace vkr::metafile {

// Where the picture's window lies in its logical units, and how large the picture is.
struct WmfLayout {
    Point windowOrigin;
    Point windowExtent;
    int width = 0;  // pixels
    int height = 0;
    std::ptrdiff_t firstRecord = 0;  // in words
    std::uint16_t objectCount = 0;
};

// None when the bytes are no metafile or give the picture no size.
std::optional<WmfLayout> readWmfLayout(std::string_view file);

// The window maps onto the whole picture, which the painter may cut.
void playWmf(std::string_view file, const WmfLayout& layout, MetafilePainter& painter,
             const MetafileResources& resources);

}  // namespace vkr::metafile
