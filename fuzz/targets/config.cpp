// SPDX-License-Identifier: GPL-2.0-or-later
// config.ini: read into the options; written over the fuzzed bytes and read
// again, which must give back the options written, keep every line that
// holds none of the seven keys byte for byte, and change nothing when
// written a second time.

#include <algorithm>
#include <array>
#include <vector>

#include "fuzz_support.h"
#include "persistence/config_file.h"
#include "scenario/text.h"

namespace vkr::fuzz {
namespace {

bool sameKeptOptions(const Options& a, const Options& b) {
    return a.playMusic == b.playMusic && a.playSound == b.playSound &&
           a.validateVersions == b.validateVersions &&
           a.transparentButtons == b.transparentButtons && a.fullScreen == b.fullScreen &&
           a.bitsPerPixel == b.bitsPerPixel && a.refreshRate == b.refreshRate;
}

// Options unlike the defaults, so that a value that was not written shows.
Options appliedOptions(const Options& read) {
    Options options = read;
    options.playMusic = read.playMusic ? 0 : 1;
    options.validateVersions = read.validateVersions ? 0 : 1;
    options.fullScreen = 1;
    options.bitsPerPixel = 16;
    options.refreshRate = static_cast<uint8_t>(read.refreshRate + 1);
    return options;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

// The lines the options may be written on: entries of the seven keys, and
// section lines that could be "[config]" (in any section: which one counts is
// for the unit tests to say).
bool mayHoldOptions(std::string_view line) {
    static constexpr std::array<std::string_view, 7> kKeys{
        "playmusic",  "playsound",   "validatevers", "transparendbuttond",
        "fullscreen", "bitperpixel", "freqency"};
    const std::string_view text = trimmed(line.substr(0, line.find('\n')));
    if (!text.empty() && text[0] == '[') return foldLatin(text).find("config") != std::string::npos;
    const std::string name = foldLatin(trimmed(text.substr(0, text.find('='))));
    return text.find('=') != std::string_view::npos &&
           std::find(kKeys.begin(), kKeys.end(), name) != kKeys.end();
}

// The other lines, each with its line end; the file's last line may have
// none, and gets one when the options go after it.
std::vector<std::string_view> otherLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        if (!mayHoldOptions(text.substr(0, end))) lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

void checkOtherLinesKept(std::string_view before, std::string_view after) {
    std::vector<std::string_view> kept = otherLines(before);
    const std::vector<std::string_view> written = otherLines(after);
    if (kept.size() == written.size() && !kept.empty() && !kept.back().ends_with('\n') &&
        written.back() == std::string(kept.back()) + "\r\n") {
        kept.back() = written.back();
    }
    require(kept == written, "writing the options changed a line that holds none of them");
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
                    read.transparentButtons <= 1 && read.fullScreen <= 1,
                "a flag read as neither 0 nor 1");

        const vkr::Options applied = appliedOptions(read);
        const std::string written = vkr::writeConfig(bytes, applied);
        vkr::Options back;
        vkr::readConfig(written, back);
        require(sameKeptOptions(back, applied),
                "config.ini written and read again gives other options");
        require(vkr::writeConfig(written, applied) == written,
                "writing the same options again changes config.ini");
        checkOtherLinesKept(bytes, written);
    });
    return 0;
}
