#include "persistence/config_file.h"

#include <SimpleIni.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>

#include "persistence/atomic_file.h"
#include "persistence/places.h"
#include "scenario/convert.h"
#include "scenario/lines.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

constexpr const char* kSection = "config";
constexpr const char* kPlayerSection = "player";

struct Key {
    const char* name;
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

struct PlayerKey {
    const char* name;
    uint8_t PlayerSettings::*setting;
    uint8_t fallback;
};

// The program's own settings, each a flag.
constexpr std::array<PlayerKey, 1> kPlayerKeys{{
    {"autosave", &PlayerSettings::autosave, 1},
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

// On plain char data SimpleIni fails only when memory runs out.
void check(SI_Error result) {
    if (result < 0) throw std::bad_alloc();
}

void load(CSimpleIniA& ini, std::string_view bytes) {
    ini.SetUnicode(false);  // the bytes stay Windows-1251
    ini.SetSpaces(false);   // "key=value", as Windows writes it
    check(ini.LoadData(bytes.data(), bytes.size()));
}

// SimpleIni writes LF; Windows writes INI files with CR LF.
class CrLfWriter : public CSimpleIniA::OutputWriter {
  public:
    explicit CrLfWriter(std::string& out) : out_(out) {}
    void Write(const char* text) override {
        for (; *text != '\0'; ++text) {
            if (*text == '\n') out_ += '\r';
            out_ += *text;
        }
    }

  private:
    std::string& out_;
};

bool isBlankOrComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// SimpleIni drops the comment lines that follow the last entry of a file, so
// they are cut off before it parses the text and put back afterwards.
struct SplitText {
    std::string_view entries;
    std::string_view trailing;
};

SplitText splitTrailingComments(std::string_view text) {
    std::size_t entriesEnd = 0;
    for (std::size_t start = 0; start < text.size();) {
        // SimpleIni ends a line at a CR too; CR LF is one line end.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        const std::size_t next = std::min(end + (crLf ? 2 : 1), text.size());
        if (!isBlankOrComment(text.substr(start, next - start))) entriesEnd = next;
        start = next;
    }
    return {text.substr(0, entriesEnd), text.substr(entriesEnd)};
}

std::string withCrLf(std::string_view text) {
    std::string out;
    LineReader in(text);
    while (!in.atEnd()) {
        out.append(in.line());
        out.append("\r\n");
    }
    return out;
}

}  // namespace

std::string configTextAsRead(std::string_view bytes) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::size_t first = text.find_first_not_of(" \t", start);
        if (first < end && text[first] == '[' && text.find(']', first) >= end) text[first] = ';';
        start = end + 1;
    }
    return text;
}

namespace {

std::optional<int32_t> valueOf(const CSimpleIniA& ini, const char* section, const char* key) {
    const char* text = ini.GetValue(section, key);
    return text ? parseInteger(text) : std::nullopt;
}

void readPlayerSettings(const CSimpleIniA& ini, PlayerSettings& settings) {
    for (const PlayerKey& key : kPlayerKeys) {
        const auto value = valueOf(ini, kPlayerSection, key.name);
        settings.*key.setting = value ? (*value != 0 ? 1 : 0) : key.fallback;
    }
}

// A setting is written only where it stands already or differs from its
// default, so that with the defaults the file holds what the options alone
// make of it, byte for byte.
void writePlayerSettings(CSimpleIniA& ini, const PlayerSettings& settings) {
    for (const PlayerKey& key : kPlayerKeys) {
        const uint8_t value = settings.*key.setting != 0 ? 1 : 0;
        if (value == key.fallback && !ini.GetValue(kPlayerSection, key.name)) continue;
        check(ini.SetValue(kPlayerSection, key.name, value ? "1" : "0"));
    }
}

}  // namespace

void readConfig(std::string_view iniBytes, Options& options) {
    CSimpleIniA ini;
    load(ini, configTextAsRead(iniBytes));
    for (const Key& key : kKeys) {
        const auto value = valueOf(ini, kSection, key.name);
        options.*key.option = value ? optionValue(key, *value) : key.fallback;
    }
    readPlayerSettings(ini, options.player);
}

std::string writeConfig(std::string_view existingBytes, const Options& options) {
    const std::string existing = configTextAsRead(existingBytes);
    const SplitText split = splitTrailingComments(existing);
    CSimpleIniA ini;
    load(ini, split.entries);
    for (const Key& key : kKeys) {
        check(ini.SetValue(kSection, key.name, valueText(key, options.*key.option).c_str()));
    }
    writePlayerSettings(ini, options.player);
    std::string saved;
    CrLfWriter writer(saved);
    check(ini.Save(writer));
    const std::string comments = withCrLf(split.trailing);
    // A file of comments only keeps them above the new section.
    return split.entries.empty() ? comments + saved : saved + comments;
}

bool loadOptions(Options& options) {
    const auto bytes = readFile(configFile());
    if (!bytes) return false;
    readConfig(*bytes, options);
    return true;
}

void saveOptions(const Options& options) {
    const auto existing = readFile(configFile());
    writeFileAtomically(configFile(), writeConfig(existing ? *existing : std::string(), options));
}

}  // namespace vkr
