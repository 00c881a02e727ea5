// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Bitmaps as PNG files, for the SVG of a metafile.

#include <string>

#include "pictures/metafile/metafile_painter.h"

namespace vkr::metafile {

// The part of `bitmap` from (left, top), `width` by `height` pixels, which lies inside it:
// RGB when every pixel of it is opaque, else RGBA.
std::string pngFile(const Bitmap& bitmap, int left, int top, int width, int height);

}  // namespace vkr::metafile
