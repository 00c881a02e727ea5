#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "pictures/decoders.h"
#include "pictures/picture_messages.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {

// Qt's readers refuse an image past the allocation limit before taking its memory; the size
// its header claims is checked first, for the images that are long and thin but small in
// bytes, and the size read again, for a header Qt reads otherwise when it decodes.
Decoded readRaster(const QByteArray& bytes, const char* format) {
    QImageReader::setAllocationLimit(kLargestRasterMegabytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A bitmap stored top-down claims a negative height.
    const QSize claimed(qAbs(reader.size().width()), qAbs(reader.size().height()));
    if (pastRasterLimits(claimed.width(), claimed.height())) return Decoded::refused(claimed);
    QImage image = reader.read();
    if (pastRasterLimits(image.width(), image.height())) return Decoded::refused(image.size());
    return Decoded::of(std::move(image));
}

namespace {

struct Format {
    std::string_view extension;
    PictureKind kind;
    Decoded (*decode)(QByteArray bytes);
};

constexpr Format formats[] = {
    {"bmp", PictureKind::Bitmap, [](QByteArray bytes) { return readRaster(bytes, "bmp"); }},
    {"ico", PictureKind::Icon, [](QByteArray bytes) { return decodeIcon(bytes); }},
    {"jpg", PictureKind::Jpeg, [](QByteArray bytes) { return readJpeg(bytes); }},
    {"jpeg", PictureKind::Jpeg, [](QByteArray bytes) { return readJpeg(bytes); }},
    {"wmf", PictureKind::Metafile, [](QByteArray bytes) { return playWmf(bytes); }},
    {"emf", PictureKind::Metafile, [](QByteArray bytes) { return renderEmf(std::move(bytes)); }},
};

const Format* formatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return foldLatin(c); });
    const auto* found = std::find_if(std::begin(formats), std::end(formats),
                                     [&](const Format& f) { return f.extension == extension; });
    return found == std::end(formats) ? nullptr : found;
}

std::optional<QByteArray> readPictureFile(const std::filesystem::path& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

bool tooLargeToRead(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size > kLargestMediaFile;
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class Failure {
  public:
    explicit Failure(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void fail(std::string_view before, std::string_view after) const {
        throw MediaError(std::string(before) + name_ + std::string(after));
    }

    [[noreturn]] void tooLarge(const Decoded& decoded) const {
        const QSize size = decoded.tooLarge;
        std::string after(text::kPictureTooLargeMiddle);
        after += std::to_string(size.width()) + std::string(text::kPictureTooLargeTimes) +
                 std::to_string(size.height()) + std::string(text::kPictureTooLargeLimitStart) +
                 std::to_string(kLargestSide) + std::string(text::kPictureTooLargeLimitMiddle) +
                 std::to_string(kLargestArea >> 20) + std::string(text::kPictureTooLargeLimitEnd);
        fail(text::kPictureTooLargeStart, after);
    }

  private:
    std::string name_;
};

}  // namespace

Picture loadPicture(const std::filesystem::path& file, std::string_view shownName) {
    const Failure failure(shownName.empty() ? utf8(file.filename()) : std::string(shownName));
    const Format* format = formatOf(file);
    if (!format) failure.fail(text::kUnknownPictureFormatStart, text::kUnknownPictureFormatEnd);
    if (tooLargeToRead(file)) {
        failure.fail(text::kPictureFileTooLargeStart,
                     std::string(text::kPictureFileTooLargeMiddle) +
                         std::to_string(kLargestMediaFileMegabytes) +
                         std::string(text::kPictureFileTooLargeEnd));
    }
    std::optional<QByteArray> bytes = readPictureFile(file);
    if (!bytes) failure.fail(text::kPictureUnreadableStart, text::kPictureUnreadableEnd);
    Decoded decoded = format->decode(std::move(*bytes));
    if (!decoded.tooLarge.isEmpty()) failure.tooLarge(decoded);
    if (decoded.image.isNull())
        failure.fail(text::kPictureUndecodableStart, text::kPictureUndecodableEnd);
    return {std::move(decoded.image), format->kind, decoded.naturalSize};
}

std::string shownPictureName(const std::filesystem::path& file,
                             const std::filesystem::path& scenarioFolder) {
    const std::filesystem::path inside = file.lexically_relative(scenarioFolder);
    if (inside.empty() || *inside.begin() == "..") return utf8(file.filename());
    std::string name;
    for (const std::filesystem::path& part : inside)
        name += (name.empty() ? "" : "\\") + utf8(part);
    return name;
}

QImage transparentImage(const Picture& picture) {
    QImage image = picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.kind != PictureKind::Bitmap || image.isNull()) return image;
    const QRgb key = *reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), key, QRgb{0});
    }
    return image;
}

}  // namespace vkr
