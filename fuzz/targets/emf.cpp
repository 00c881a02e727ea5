// SPDX-License-Identifier: GPL-2.0-or-later
// An enhanced metafile through the picture loader's checks, libemf2svg and Qt SVG: any
// declared size drawn on a canvas no larger than a control, libemf2svg handed only records
// that lie inside the file.

#include "fuzz_support.h"
#include "picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    needGuiApplication();
    runInput([&] {
        // The decoder appends to its copy; the input itself stays as libFuzzer gave it.
        checkMetafile(
            vkr::renderEmf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    });
    return 0;
}
