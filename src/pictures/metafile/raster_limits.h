// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The largest raster pictures the program decodes, for every decoder: plain C++, so that the
// metafile player can hold the bitmaps inside metafiles to them too.

#include <cstdint>

namespace vkr {

// Raster pictures larger than this, on a side or in all, are refused before any pixel memory
// is taken: 64 megapixels in 32 bits are 256 MB.
inline constexpr std::int64_t kLargestSide = 16384;
inline constexpr std::int64_t kLargestArea = std::int64_t(64) << 20;
inline constexpr int kLargestRasterMegabytes = int(kLargestArea * 4 >> 20);

// Sides not below zero; the product is taken only once both are known to be small.
inline bool pastRasterLimits(std::int64_t width, std::int64_t height) {
    return width > kLargestSide || height > kLargestSide || width * height > kLargestArea;
}

inline bool withinRasterLimits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && !pastRasterLimits(width, height);
}

}  // namespace vkr
