// SPDX-License-Identifier: GPL-2.0-or-later
// A Windows metafile through the picture loader's record player: any declared size drawn on
// a canvas no larger than a control, every record read inside the file.

#include "fuzz_support.h"
#include "picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    needGuiApplication();
    runInput([&] { checkMetafile(vkr::playWmf(pictureBytes(data, size))); });
    return 0;
}
