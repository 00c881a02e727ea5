#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "pictures/decoders.h"
#include "scenario/errors.h"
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

std::optional<QByteArray> readFile(const std::filesystem::path& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

[[noreturn]] void fail(std::string_view before, const std::filesystem::path& file,
                       std::string_view after) {
    const std::u8string name = file.u8string();
    std::string message(before);
    message.append("«").append(name.begin(), name.end()).append("»").append(after);
    throw MediaError(message);
}

}  // namespace

Picture loadPicture(const std::filesystem::path& file) {
    const Format* format = formatOf(file);
    if (!format)
        fail("Неизвестный формат рисунка ", file,
             ": рисунок должен быть файлом bmp, jpg, jpeg, ico, wmf или emf.");
    std::optional<QByteArray> bytes = readFile(file);
    if (!bytes) fail("Не удалось прочитать файл рисунка ", file, ".");
    QImage image = format->decode(std::move(*bytes));
    if (image.isNull())
        fail("Не удалось распознать рисунок ", file,
             ": файл повреждён или не соответствует своему расширению.");
    return {std::move(image), format->kind};
}

}  // namespace vkr
