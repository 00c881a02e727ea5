// SPDX-License-Identifier: GPL-2.0-or-later
// A JPEG through the picture loader's decoder: within the raster limits or refused from its
// header, opaque RGB32 when it decodes.

#include "fuzz_support.h"
#include "picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const vkr::Decoded decoded = vkr::readJpeg(pictureBytes(data, size));
        checkRaster(decoded);
        require(decoded.image.isNull() || decoded.image.format() == QImage::Format_RGB32,
                "a JPEG decoded to another format than RGB32");
    });
    return 0;
}
