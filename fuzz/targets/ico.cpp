// SPDX-License-Identifier: GPL-2.0-or-later
// An icon through Qt's reader and the mask applied by the picture loader: within the raster
// limits, the mask read only inside the file.

#include "fuzz_support.h"
#include "picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] { checkRaster(vkr::decodeIcon(pictureBytes(data, size))); });
    return 0;
}
