#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "pictures/decoders.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {

QImage readWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

struct Format {
    std::string_view extension;
    PictureKind kind;
    QImage (*decode)(QByteArray bytes);
};

constexpr Format formats[] = {
    {"bmp", PictureKind::Bitmap, [](QByteArray bytes) { return readWithQt(bytes, "bmp"); }},
    {"ico", PictureKind::Icon, [](QByteArray bytes) { return decodeIcon(bytes); }},
    {"jpg", PictureKind::Jpeg, [](QByteArray bytes) { return decodeJpeg(bytes); }},
    {"jpeg", PictureKind::Jpeg, [](QByteArray bytes) { return decodeJpeg(bytes); }},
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

// Opened by the path's own bytes, which for a name from a Windows archive
// are no UTF-8 (a QFile would take them for it).
std::optional<QByteArray> readPictureFile(const std::filesystem::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return std::nullopt;
    return QByteArray::fromStdString(*bytes);
}

[[noreturn]] void fail(std::string_view before, const std::filesystem::path& file,
                       std::string_view after) {
    std::string message(before);
    message.append("«").append(shownPath(file)).append("»").append(after);
    throw MediaError(message);
}

}  // namespace

Picture loadPicture(const std::filesystem::path& file) {
    const Format* format = formatOf(file);
    if (!format)
        fail("Неизвестный формат рисунка ", file,
             ": рисунок должен быть файлом bmp, jpg, jpeg, ico, wmf или emf.");
    std::optional<QByteArray> bytes = readPictureFile(file);
    if (!bytes) fail("Не удалось прочитать файл рисунка ", file, ".");
    QImage image = format->decode(std::move(*bytes));
    if (image.isNull())
        fail("Не удалось распознать рисунок ", file,
             ": файл повреждён или не соответствует своему расширению.");
    return {std::move(image), format->kind};
}

}  // namespace vkr
