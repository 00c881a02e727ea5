// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/config_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "persistence/atomic_file.h"
#include "persistence/places.h"
#include "scenario/convert.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace {

constexpr std::string_view kSection = "config";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";

struct Key {
    std::string_view name;
    uint8_t Options::*option;
    uint8_t fallback;
    bool isFlag;
};

// In the order in which they are written; these spellings are the keys.
constexpr std::array<Key, 7> kKeys{{
    {"playmusic", &Options::playMusic, 1, true},
    {"playsound", &Options::playSound, 1, true},
    {"validatevers", &Options::validateVersions, 0, true},
    {"transparendbuttond", &Options::transparentButtons, 0, true},
    {"fullscreen", &Options::fullScreen, 0, true},
    {"bitperpixel", &Options::bitsPerPixel, 32, false},
    {"freqency", &Options::refreshRate, 85, false},
}};

// A flag is on for any integer but 0; a number keeps its low 8 bits, since
// the options are bytes.
uint8_t optionValue(const Key& key, int32_t value) {
    if (key.isFlag) return value != 0 ? 1 : 0;
    return static_cast<uint8_t>(value);
}

std::string valueText(const Key& key, uint8_t value) {
    if (key.isFlag) return value != 0 ? "1" : "0";
    return std::to_string(value);
}

std::string scaleText(double scale) {
    if (scale == 0) return std::string(kFitScale);
    char text[16];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldLatin(x) == foldLatin(y);
           });
}

std::string_view withoutLineEnd(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\n'));
    if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    return bytes;
}

// One line of the file: its bytes as they stand, line end included, and what
// the INI reader makes of them.
struct Line {
    std::string_view bytes;
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;   // of the section or the entry, without blanks
    std::string_view value;  // of an entry, without blanks
};

// A line ends at LF, a CR before it dropped; "[name]" opens a section (up to
// the line's last "]"); "name=value" is an entry; ";" and "#" begin comments.
// Whatever else a line holds, it is kept and means nothing.
Line classify(std::string_view bytes) {
    Line line;
    line.bytes = bytes;
    const std::string_view text = trimmed(withoutLineEnd(bytes));
    if (text.empty() || text[0] == ';' || text[0] == '#') return line;
    if (text[0] == '[') {
        const std::size_t close = text.rfind(']');
        if (close == std::string_view::npos) return line;
        line.kind = Line::Section;
        line.name = trimmed(text.substr(1, close - 1));
        return line;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Line::Entry;
    line.name = trimmed(text.substr(0, equals));
    line.value = trimmed(text.substr(equals + 1));
    return line;
}

std::vector<Line> linesOf(std::string_view bytes) {
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        lines.push_back(classify(bytes.substr(0, end)));
        bytes.remove_prefix(end);
    }
    return lines;
}

// The lines [begin, end) of the first section of that name: begin is its
// header's index. None when the file has no such section.
struct SectionSpan {
    std::size_t begin;
    std::size_t end;
};

std::optional<SectionSpan> sectionOf(const std::vector<Line>& lines, std::string_view name) {
    const auto isSection = [](const Line& line) { return line.kind == Line::Section; };
    const auto header = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
        return isSection(line) && sameName(line.name, name);
    });
    if (header == lines.end()) return std::nullopt;
    const auto next = std::find_if(header + 1, lines.end(), isSection);
    return SectionSpan{std::size_t(header - lines.begin()), std::size_t(next - lines.begin())};
}

// The index of the key's first entry in the section.
std::optional<std::size_t> entryOf(const std::vector<Line>& lines, SectionSpan section,
                                   std::string_view key) {
    for (std::size_t i = section.begin + 1; i < section.end; ++i) {
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

// New entries go after the section's last line that holds something, so that
// blank lines and comments before the next section stay with it.
std::size_t insertionPoint(const std::vector<Line>& lines, SectionSpan section) {
    std::size_t after = section.begin;
    for (std::size_t i = section.begin + 1; i < section.end; ++i) {
        if (lines[i].kind != Line::Other) after = i;
    }
    return after + 1;
}

// The lines one after the other; a line without its end (the file's last)
// gets one when another follows it.
std::string joined(const std::vector<std::string_view>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out.append(pieces[i]);
        if (i + 1 < pieces.size() && !pieces[i].ends_with('\n')) out.append(kLineEnd);
    }
    return out;
}

// The value of a key: its first entry in the first section of that name.
std::optional<std::string_view> entryValue(const std::vector<Line>& lines, std::string_view section,
                                           std::string_view key) {
    const std::optional<SectionSpan> span = sectionOf(lines, section);
    const auto entry = span ? entryOf(lines, *span, key) : std::nullopt;
    if (!entry) return std::nullopt;
    return lines[*entry].value;
}

// The text with these keys of the section written in: each key's line
// becomes "key=value" where the key stands, a missing key goes after the
// section's last entry, a missing section at the end. Every other line stays
// byte for byte.
std::string writeEntries(std::string_view existingBytes, std::string_view section,
                         const std::vector<std::pair<std::string_view, std::string>>& entries) {
    const std::vector<Line> lines = linesOf(existingBytes);
    const std::optional<SectionSpan> span = sectionOf(lines, section);
    std::vector<std::string> replaced(lines.size());
    std::string added;
    for (const auto& [key, value] : entries) {
        const auto entry = span ? entryOf(lines, *span, key) : std::nullopt;
        std::string& text = entry ? replaced[*entry] : added;
        text += std::string(entry ? lines[*entry].name : key) + "=" + value + std::string(kLineEnd);
    }
    if (!span && !added.empty())
        added = "[" + std::string(section) + "]" + std::string(kLineEnd) + added;
    const std::size_t insertAt = span ? insertionPoint(lines, *span) : lines.size();

    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i == insertAt && !added.empty()) pieces.push_back(added);
        if (i == lines.size()) break;
        pieces.push_back(replaced[i].empty() ? lines[i].bytes : std::string_view(replaced[i]));
    }
    return joined(pieces);
}

// An on/off setting of the section "player": any number, 0 meaning off.
void readSwitch(const std::vector<Line>& lines, std::string_view key,
                std::optional<bool>& setting) {
    const auto text = entryValue(lines, kPlayerSection, key);
    const auto value = text ? parseInteger(*text) : std::nullopt;
    if (value) setting = *value != 0;
}

std::optional<std::string> readConfigFile() {
    const auto file = configFile();
    return readTextFile(file, kConfigFile, shownPath(file));
}

// The file as it stands, empty when there is none; written back whole.
std::string existingConfig() {
    return readConfigFile().value_or(std::string());
}

void writeConfigFile(const std::string& bytes) {
    makeConfigFolder();
    writeFileAtomically(configFile(), bytes, configAccess());
}

}  // namespace

void readConfig(std::string_view iniBytes, Options& options) {
    const std::vector<Line> lines = linesOf(iniBytes);
    for (const Key& key : kKeys) {
        const auto text = entryValue(lines, kSection, key.name);
        const auto value = text ? parseInteger(*text) : std::nullopt;
        options.*key.option = value ? optionValue(key, *value) : key.fallback;
    }
}

std::string writeConfig(std::string_view existingBytes, const Options& options) {
    std::vector<std::pair<std::string_view, std::string>> entries;
    for (const Key& key : kKeys)
        entries.emplace_back(key.name, valueText(key, options.*key.option));
    return writeEntries(existingBytes, kSection, entries);
}

bool holdsOptions(std::string_view iniBytes) {
    bool inPlayerSection = false;
    for (const Line& line : linesOf(iniBytes)) {
        if (line.kind == Line::Section) {
            inPlayerSection = sameName(line.name, kPlayerSection);
            if (!inPlayerSection) return true;
        } else if (!inPlayerSection && !trimmed(withoutLineEnd(line.bytes)).empty()) {
            return true;
        }
    }
    return !inPlayerSection;
}

bool loadOptions(Options& options) {
    const auto bytes = readConfigFile();
    if (!bytes || !holdsOptions(*bytes)) return false;
    readConfig(*bytes, options);
    return true;
}

void saveOptions(const Options& options) {
    writeConfigFile(writeConfig(existingConfig(), options));
}

void readPlayerSettings(std::string_view iniBytes, PlayerSettings& settings) {
    const std::vector<Line> lines = linesOf(iniBytes);
    const auto scale = entryValue(lines, kPlayerSection, "scale");
    if (scale && *scale == kFitScale) {
        settings.scale = 0;
    } else if (scale) {
        const std::string text(*scale);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && *end == '\0' && value >= 1 && value <= 3) settings.scale = value;
    }
    readSwitch(lines, "speech", settings.speech);
    readSwitch(lines, "autosave", settings.autosave);
}

std::string writePlayerSettings(std::string_view existingBytes, const PlayerSettings& settings) {
    std::vector<std::pair<std::string_view, std::string>> entries;
    if (settings.scale) entries.emplace_back("scale", scaleText(*settings.scale));
    if (settings.speech) entries.emplace_back("speech", *settings.speech ? "1" : "0");
    if (settings.autosave) entries.emplace_back("autosave", *settings.autosave ? "1" : "0");
    return writeEntries(existingBytes, kPlayerSection, entries);
}

void loadPlayerSettings(PlayerSettings& settings) {
    const TextFileRead read = readTextFileUpTo(configFile(), kConfigFile.largest);
    if (read.bytes) readPlayerSettings(*read.bytes, settings);
}

void savePlayerSettings(const PlayerSettings& settings) {
    writeConfigFile(writePlayerSettings(existingConfig(), settings));
}

}  // namespace vkr
