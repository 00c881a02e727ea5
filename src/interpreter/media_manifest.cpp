// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/media_manifest.h"

#include <array>
#include <utility>

#include "scenario/errors.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// Keeps the messages for media files that do not show or play, keyed by path, use and device, and
// converts them to and from text. Reading goes from the file through parse, which enters each line
// with note; text writes the same form back. Both note and problemWith pass the device through
// keyDevice, so a stored picture is found whatever device is asked for. Malformed input throws
// FileError and yields no partial manifest.
constexpr std::string_view kFirstLine = "vkr media manifest 1";

// This table and the next serve both directions: text looks up the word for a value, parse the
// value for a word. Changing a word makes existing manifests unreadable.
constexpr std::array<std::pair<MediaUse, std::string_view>, 3> kUses{{
    {MediaUse::Picture, "picture"},
    {MediaUse::Music, "music"},
    {MediaUse::Sound, "sound"},
}};
constexpr std::array<std::pair<DeviceType, std::string_view>, 2> kDevices{{
    {DeviceType::Automatic, "automatic"},
    {DeviceType::MidiSequencer, "midi"},
}};

template <class Value, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
    for (const auto& [known, name] : names) {
        if (known == value) return name;
    }
    return {};
}

// An unknown word gives nullopt, which parse turns into an error.
template <class Value, std::size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                             std::string_view name) {
    for (const auto& [value, known] : names) {
        if (known == name) return value;
    }
    return std::nullopt;
}

// Leaves no raw tab or line end in a field, so parse can split the text first and undo the escapes
// afterwards. The backslash must be doubled too, or a path part such as \n would come back as a
// line end.
std::string escaped(std::string_view field) {
    std::string out;
    for (char c : field) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the field is refused, as is an
        // unknown escape such as \x.
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// A picture's answer holds whatever device it was asked with.
DeviceType keyDevice(MediaUse use, DeviceType device) {
    return use == MediaUse::Picture ? DeviceType::Automatic : device;
}

FileError unreadable(const std::string& source) {
    return FileError(std::string(text::kMediaManifestUnreadable) + " \"" + source + "\".");
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

void MediaManifest::note(std::string path, MediaUse use, DeviceType device, std::string message) {
    // A second note for the same key replaces the first message.
    messages_[{std::move(path), use, keyDevice(use, device)}] = std::move(message);
}

std::optional<std::string> MediaManifest::problemWith(const std::filesystem::path& file,
                                                      const std::filesystem::path& folder,
                                                      MediaUse use, DeviceType device) const {
    const auto found = messages_.find({manifestPath(file, folder), use, keyDevice(use, device)});
    if (found == messages_.end()) return std::nullopt;
    std::string message = found->second;
    const std::string asked = utf8(file);
    for (std::size_t at; (at = message.find(kManifestFileMark)) != std::string::npos;)
        message.replace(at, kManifestFileMark.size(), asked);
    return message;
}

std::string MediaManifest::text() const {
    std::string out = std::string(kFirstLine) + '\n';
    // The map is sorted by path, then use, then device, so the same answers give the same text in
    // whatever order they were noted.
    for (const auto& [key, message] : messages_) {
        const auto& [path, use, device] = key;
        out += std::string(nameOf(kUses, use)) + '\t' +
               std::string(use == MediaUse::Picture ? "-" : nameOf(kDevices, device)) + '\t' +
               escaped(path) + '\t' + escaped(message) + '\n';
    }
    return out;
}

MediaManifest MediaManifest::parse(std::string_view text, const std::string& source) {
    const auto broken = [&source] { return unreadable(source); };
    if (text.size() > kLargestMediaManifest) throw broken();
    std::size_t end = text.find('\n');
    // Without a line end, end is npos and the whole text is compared, so the first line alone is a
    // valid, empty manifest.
    if (text.substr(0, end) != kFirstLine) throw broken();
    MediaManifest manifest;
    // The size test keeps a final line end from counting as one more line. An empty line elsewhere
    // is still refused, since it has no tab.
    while (end != std::string_view::npos && end + 1 < text.size()) {
        const std::size_t start = end + 1;
        end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        std::array<std::string_view, 4> fields;
        std::size_t from = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The first three fields end at a tab and the last takes the rest of the line. In a
            // line starting with "music" the first tab is at 5, so the second field starts at 6.
            const std::size_t tab = i + 1 < fields.size() ? line.find('\t', from) : line.size();
            if (tab == std::string_view::npos) throw broken();
            fields[i] = line.substr(from, tab - from);
            from = tab + 1;
        }
        const auto use = valueOf(kUses, fields[0]);
        const auto device =
            fields[1] == "-" ? std::optional(DeviceType::Automatic) : valueOf(kDevices, fields[1]);
        auto path = unescaped(fields[2]);
        auto message = unescaped(fields[3]);
        if (!use || !device || !path || !message) throw broken();
        manifest.note(std::move(*path), *use, *device, std::move(*message));
    }
    return manifest;
}

MediaManifest MediaManifest::read(const std::filesystem::path& file) {
    const std::string source = utf8(file);
    std::error_code error;
    // The error_code form keeps a missing file from throwing a filesystem_error; it ends in the
    // same FileError as an oversized or unreadable one.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    const auto text = !error && size <= kLargestMediaManifest ? readFile(file) : std::nullopt;
    if (!text) throw unreadable(source);
    return parse(*text, source);
}

std::string manifestPath(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Works on the path text alone, without touching the disk or following links: "/g/a/../b.bmp"
    // below "/g" gives "b.bmp".
    const std::filesystem::path relative =
        file.lexically_normal().lexically_relative(folder.lexically_normal());
    // The result is empty when the paths cannot be related, such as an absolute and a relative
    // one, and starts with ".." when the file lies outside the folder.
    if (relative.empty() || *relative.begin() == "..") return {};
    return shownPath(relative);
}

}  // namespace vkr
