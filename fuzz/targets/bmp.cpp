// SPDX-License-Identifier: GPL-2.0-or-later
// A bitmap through Qt's reader as the picture loader sets it up: within the raster limits or
// refused before its pixels are taken.

#include "fuzz_support.h"
#include "picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] { checkRaster(vkr::readRaster(pictureBytes(data, size), "bmp")); });
    return 0;
}
