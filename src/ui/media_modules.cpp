#include "media_modules.h"

#include <QLibrary>
#include <cstdio>

#include "scenario/errors.h"
#include "window_texts.h"

namespace vkr::ui {

void* moduleEntry(const QString& path, const char* entry) {
    QLibrary module(path);
    void* function = reinterpret_cast<void*>(module.resolve(entry));
    if (!function) std::fprintf(stderr, "vkr: %s\n", qPrintable(module.errorString()));
    return function;  // QLibrary leaves the module loaded
}

PictureDecoder& PicturesOnDemand::decoder() {
    if (!decoder_) {
        const auto entry =
            reinterpret_cast<PictureDecoderEntry>(moduleEntry(modulePath_, kPictureDecoderEntry));
        if (!entry) throw MediaError(texts::kNoPictureModule);
        decoder_ = entry();
    }
    return *decoder_;
}

}  // namespace vkr::ui
