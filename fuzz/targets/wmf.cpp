// SPDX-License-Identifier: GPL-2.0-or-later
// A Windows metafile through the picture loader's record player, onto the windows' painter and
// onto the SVG painter: any declared size drawn on a canvas no larger than a control, every
// record read inside the file, and an SVG that is well-formed XML.

#include <string_view>

#include "fuzz_support.h"
#include "picture_checks.h"
#include "pictures/metafile_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    needGuiApplication();
    runInput([&] {
        checkMetafile(vkr::playWmf(pictureBytes(data, size)));
        checkSvg(vkr::wmfToSvg(std::string_view(reinterpret_cast<const char*>(data), size)));
    });
    return 0;
}
