// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/scenario_text.h"

#include <string_view>

#include "scenario/errors.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Decides whether a scenario file is UTF-8 or Windows-1251 and hands on Windows-1251 either way.
// readScenarioText reads the file within its size limit, scenarioText picks the encoding, and
// fromUtf8 converts and records what did not fit. For scripts the line length is checked last, on
// the converted bytes, so that one character counts as one column.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // bounds of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    // Leads C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they
    // keep length 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // The four special leads narrow the second byte: E0 A0 80 is U+0800, the first character
    // needing three bytes, and ED 9F BF is U+D7FF, the last before the surrogates.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    // Must come before byte(1), which reads without a bounds check.
    if (length == 0 || i + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!isContinuation(byte(k))) return 0;
    }
    return length;
}

// Valid UTF-8 with at least one multi-byte sequence: a Windows-1251 text in
// Russian never is, its letters being single bytes above 0x7F.
bool isUtf8BeyondAscii(std::string_view text) {
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        // A single malformed byte anywhere makes the whole text count as Windows-1251.
        if (length == 0) return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

ScenarioText fromUtf8(std::string_view text) {
    ScenarioText result;
    result.utf8 = true;
    result.bytes.reserve(text.size());
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        // A malformed byte is taken alone, so the loop moves on by at least one byte. This arises
        // only after a byte-order mark, since otherwise isUtf8BeyondAscii has checked the text.
        const std::string_view character = text.substr(i, length == 0 ? 1 : length);
        i += character.size();
        if (character == "\n") ++line;
        const std::string converted = length == 0 ? "?" : utf8ToCp1251(character);
        // utf8ToCp1251 gives "?" for what it cannot map; comparing with the source keeps a real
        // question mark out of the list.
        if (converted == "?" && character != "?") {
            result.unfit.push_back({line, std::string(length == 0 ? kReplacement : character)});
        }
        result.bytes += converted;
    }
    return result;
}

}  // namespace

ScenarioText scenarioText(std::string bytes) {
    const std::string_view text = bytes;
    if (text.starts_with(kByteOrderMark)) return fromUtf8(text.substr(kByteOrderMark.size()));
    if (isUtf8BeyondAscii(text)) return fromUtf8(text);
    ScenarioText result;
    // The view `text` refers to these bytes, so they are moved only after its last use.
    result.bytes = std::move(bytes);
    return result;
}

std::optional<ScenarioText> readScenarioText(const std::filesystem::path& file,
                                             const TextFileKind& kind) {
    const std::string shown = shownPath(file.filename());
    auto bytes = readTextFile(file, kind, shown);
    if (!bytes) return std::nullopt;
    ScenarioText text = scenarioText(std::move(*bytes));
    // The kind is recognised by its label, so the script's label must differ from those of the
    // other kinds.
    if (kind.what != kScriptFile.what) return text;
    if (const auto line = firstLineTooLong(text.bytes)) {
        throw FileError(std::string(text::kScriptLineTooLongStart) + std::to_string(*line) +
                        std::string(text::kScriptLineTooLongMiddle) + shown +
                        std::string(text::kScriptLineTooLongEnd));
    }
    return text;
}

std::optional<std::string> readScenarioFile(const std::filesystem::path& file,
                                            const TextFileKind& kind) {
    auto text = readScenarioText(file, kind);
    if (!text) return std::nullopt;
    // The explicit move is needed because a member of a local is not moved on return by itself.
    return std::move(text->bytes);
}

}  // namespace vkr
