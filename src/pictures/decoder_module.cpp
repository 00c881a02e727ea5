// SPDX-License-Identifier: GPL-2.0-or-later
// The picture decoders as a module: their libraries come into the process
// only when this is loaded.

#include "pictures/decoders.h"
#include "pictures/picture_decoder.h"

namespace vkr {
namespace {

class Decoders final : public PictureDecoder {
  public:
    Picture load(const std::filesystem::path& file, const std::string& shownName) override {
        return loadPicture(file, shownName);
    }
    Picture decode(const QByteArray& bytes, PictureKind kind) override {
        if (kind == PictureKind::Jpeg) return {decodeJpeg(bytes), kind};
        return {readWithQt(bytes, "bmp"), PictureKind::Bitmap};
    }
};

}  // namespace
}  // namespace vkr

extern "C" __attribute__((visibility("default"))) vkr::PictureDecoder* vkr_picture_decoder() {
    static vkr::Decoders decoders;
    return &decoders;
}
