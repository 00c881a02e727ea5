// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "pictures/decoders.h"
#include "pictures/metafile_svg.h"
#include "pictures/picture_messages.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {

// Qt's readers refuse an image past the allocation limit before taking its memory; the size
// its header claims is checked first, for the images that are long and thin but small in
// bytes, and the size read again, for a header Qt reads otherwise when it decodes.
Decoded readRaster(const QByteArray& bytes, const char* format, QSize headerClaims) {
    // A header that already claims too much ends here, before a reader exists. The refusal carries
    // the claimed size, which the message to the player quotes.
    if (pastRasterLimits(headerClaims.width(), headerClaims.height()))
        return Decoded::refused(headerClaims);
    // The limit is static in QImageReader, so it holds for the readers of the whole process and
    // not just the one below.
    QImageReader::setAllocationLimit(kLargestRasterMegabytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With detection on, Qt would try its other readers when the named one fails, and a file with
    // the wrong extension would still decode. Off, such a file gives a null image.
    reader.setAutoDetectImageFormat(false);
    // A bitmap stored top-down claims a negative height.
    const QSize claimed(qAbs(reader.size().width()), qAbs(reader.size().height()));
    // A size Qt cannot tell is -1 x -1, which becomes 1 x 1 here and passes, so the outcome is
    // left to read().
    if (pastRasterLimits(claimed.width(), claimed.height())) return Decoded::refused(claimed);
    QImage image = reader.read();
    // A failed read is 0 x 0 and passes too. It goes back as a null image, which loadPicture
    // reports as undecodable.
    if (pastRasterLimits(image.width(), image.height())) return Decoded::refused(image.size());
    return Decoded::of(std::move(image));
}

namespace {

struct Format {
    std::string_view extension;
    PictureKind kind;
    Decoded (*decode)(QByteArray bytes);
    // A metafile's SVG; none for raster pictures.
    std::optional<std::string> (*toSvg)(std::string_view bytes) = nullptr;
};

// Extensions stand in lower case and without the dot, the form formatOf reduces a file's extension
// to. A row that ends without an SVG function counts as a raster picture.
constexpr Format formats[] = {
    {"bmp", PictureKind::Bitmap,
     [](QByteArray bytes) {
         // The file header of 14 bytes, then the bitmap's.
         const QSize claimed = bytes.startsWith("BM") ? bitmapHeaderClaims(bytes, 14) : QSize();
         return readRaster(bytes, "bmp", claimed);
     }},
    {"ico", PictureKind::Icon, [](QByteArray bytes) { return decodeIcon(bytes); }},
    {"jpg", PictureKind::Jpeg, [](QByteArray bytes) { return readJpeg(bytes); }},
    {"jpeg", PictureKind::Jpeg, [](QByteArray bytes) { return readJpeg(bytes); }},
    {"wmf", PictureKind::Metafile, [](QByteArray bytes) { return playWmf(bytes); }, wmfToSvg},
    {"emf", PictureKind::Metafile, [](QByteArray bytes) { return renderEmf(std::move(bytes)); },
     emfToSvg},
};

// The row for the file's extension, or null: "a.BMP" gives ".BMP", then "BMP", then "bmp", the
// first row. A name with no extension leaves an empty string, which matches no row. The pointer is
// into the constant table and stays valid.
const Format* formatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return foldLatin(c); });
    const auto* found = std::find_if(std::begin(formats), std::end(formats),
                                     [&](const Format& f) { return f.extension == extension; });
    return found == std::end(formats) ? nullptr : found;
}

// Opened by the path's own bytes, which for a name from a Windows archive
// are no UTF-8 (a QFile would take them for it).
std::optional<QByteArray> readPictureFile(const std::filesystem::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return std::nullopt;
    return QByteArray::fromStdString(*bytes);
}

// A failed file_size returns the largest uintmax_t, so the error must be tested too, or a missing
// file would count as too large. With false, it goes on to the read and is reported as unreadable.
bool tooLargeToRead(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size > kLargestMediaFile;
}

// Keeps the name the messages quote, so that the steps of one load report their errors alike.
class Failure {
  public:
    explicit Failure(std::string name) : name_(std::move(name)) {}

    // Being noreturn, it lets callers use a pointer or an optional straight after the check that
    // calls it.
    [[noreturn]] void fail(std::string_view before, std::string_view after) const {
        throw MediaError(std::string(before) + name_ + std::string(after));
    }

    // The area limit is shown in megapixels of 1048576 pixels, hence the shift: 67108864 >> 20 is
    // 64.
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

// The file's bytes, refused unread past the file size limit.
QByteArray readWithinLimits(const std::filesystem::path& file, const Failure& failure) {
    // A file of exactly kLargestMediaFile bytes still passes, which agrees with the message's
    // "more than".
    if (tooLargeToRead(file)) {
        failure.fail(text::kPictureFileTooLargeStart,
                     std::string(text::kPictureFileTooLargeMiddle) +
                         std::to_string(kLargestMediaFileMegabytes) +
                         std::string(text::kPictureFileTooLargeEnd));
    }
    std::optional<QByteArray> bytes = readPictureFile(file);
    if (!bytes) failure.fail(text::kPictureUnreadableStart, text::kPictureUnreadableEnd);
    return std::move(*bytes);
}

Failure failureNaming(const std::filesystem::path& file, std::string_view shownName) {
    return Failure(shownName.empty() ? shownPath(file.filename()) : std::string(shownName));
}

}  // namespace

// The extension is looked up before the disk is touched, so an unknown format is reported even for
// a file that does not exist.
Picture loadPicture(const std::filesystem::path& file, std::string_view shownName) {
    const Failure failure = failureNaming(file, shownName);
    const Format* format = formatOf(file);
    if (!format) failure.fail(text::kUnknownPictureFormatStart, text::kUnknownPictureFormatEnd);
    Decoded decoded = format->decode(readWithinLimits(file, failure));
    // Tested before the null image, so that a refused picture is reported with its size and not as
    // damaged.
    if (!decoded.tooLarge.isEmpty()) failure.tooLarge(decoded);
    if (decoded.image.isNull())
        failure.fail(text::kPictureUndecodableStart, text::kPictureUndecodableEnd);
    return {std::move(decoded.image), format->kind, decoded.naturalSize};
}

// Goes by the table's SVG function and not by the kind, so a true answer means metafileToSvg has
// something to call. The file itself is not opened.
bool isMetafile(const std::filesystem::path& file) {
    const Format* format = formatOf(file);
    return format && format->toSvg;
}

std::string metafileToSvg(const std::filesystem::path& file, std::string_view shownName) {
    const Format* format = formatOf(file);
    // A wrong extension is the caller's mistake and not the scenario's, so it is no MediaError.
    if (!format || !format->toSvg) throw std::invalid_argument("not a metafile: " + file.string());
    const Failure failure = failureNaming(file, shownName);
    // Kept in a variable because the view passed to toSvg points into these bytes.
    const QByteArray bytes = readWithinLimits(file, failure);
    std::optional<std::string> svg =
        format->toSvg(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!svg) failure.fail(text::kPictureUndecodableStart, text::kPictureUndecodableEnd);
    return std::move(*svg);
}

}  // namespace vkr
