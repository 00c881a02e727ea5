// config.ini: read into the options; written over the fuzzed bytes and read
// again, which must give back the options written, leave every other section
// as it was, and change nothing but blank lines when written a second time.

#include <SimpleIni.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "persistence/config_file.h"

namespace vkr::fuzz {
namespace {

bool sameKeptOptions(const Options& a, const Options& b) {
    return a.playMusic == b.playMusic && a.playSound == b.playSound &&
           a.validateVersions == b.validateVersions &&
           a.transparentButtons == b.transparentButtons && a.fullScreen == b.fullScreen &&
           a.bitsPerPixel == b.bitsPerPixel && a.refreshRate == b.refreshRate &&
           a.player.autosave == b.player.autosave;
}

// Options unlike the defaults, so that a value that was not written shows.
Options appliedOptions(const Options& read) {
    Options options = read;
    options.playMusic = read.playMusic ? 0 : 1;
    options.validateVersions = read.validateVersions ? 0 : 1;
    options.fullScreen = 1;
    options.bitsPerPixel = 16;
    options.refreshRate = static_cast<uint8_t>(read.refreshRate + 1);
    options.player.autosave = read.player.autosave ? 0 : 1;
    return options;
}

// The INI text as the options' reader sees it.
void parse(CSimpleIniA& ini, std::string_view text) {
    ini.SetUnicode(false);
    ini.SetSpaces(false);
    ini.LoadData(text.data(), text.size());
}

// The lines that hold something, without their leading and trailing blanks;
// a line ends at CR or LF, as the INI reader ends it.
std::vector<std::string_view> nonBlankLines(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first != std::string_view::npos) {
            lines.push_back(line.substr(first, line.find_last_not_of(kBlanks) + 1 - first));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Section and key names match without regard to letter case, as the reader matches them.
bool sameName(const char* a, const char* b) {
    const SI_GenericNoCase<char> less;
    return !less(a, b) && !less(b, a);
}

// What writing the options sets: the section "config", and the settings of "player".
bool isWrittenKey(const char* section, const char* key) {
    return sameName(section, "config") ||
           (sameName(section, "player") && sameName(key, "autosave"));
}

// Every other key of `before` has its value in `after`.
void checkOtherSections(std::string_view before, std::string_view after) {
    CSimpleIniA old;
    CSimpleIniA written;
    parse(old, vkr::configTextAsRead(before));
    parse(written, after);
    CSimpleIniA::TNamesDepend sections;
    old.GetAllSections(sections);
    for (const auto& section : sections) {
        // No section name holds a line end; the INI reader makes one up
        // after a "[" line without "]".
        if (std::strpbrk(section.pItem, "\r\n")) continue;
        CSimpleIniA::TNamesDepend keys;
        old.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys) {
            if (isWrittenKey(section.pItem, key.pItem)) continue;
            const char* kept = written.GetValue(section.pItem, key.pItem);
            const char* value = old.GetValue(section.pItem, key.pItem);
            if (!kept || std::string_view(kept) != value) {
                finding(std::string("writing the options lost [") + section.pItem + "] " +
                        key.pItem);
            }
        }
    }
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        vkr::Options read;
        vkr::readConfig(bytes, read);
        require(read.playMusic <= 1 && read.playSound <= 1 && read.validateVersions <= 1 &&
                    read.transparentButtons <= 1 && read.fullScreen <= 1 &&
                    read.player.autosave <= 1,
                "a flag read as neither 0 nor 1");

        const vkr::Options applied = appliedOptions(read);
        const std::string written = vkr::writeConfig(bytes, applied);
        vkr::Options back;
        vkr::readConfig(written, back);
        require(sameKeptOptions(back, applied),
                "config.ini written and read again gives other options");
        // The INI writer may move blank lines and blanks about; nothing else
        // may change.
        require(nonBlankLines(vkr::writeConfig(written, applied)) == nonBlankLines(written),
                "writing the same options again changes config.ini");
        checkOtherSections(bytes, written);
    });
    return 0;
}
