// SPDX-License-Identifier: GPL-2.0-or-later
// The script load, on bytes and from the file that title.gmt names: the kept
// lines are the first 1000 lines of the file without the empty and comment
// lines, in order, and the entries after them keep what they held. From the
// file they are the lines of its Windows-1251 text, which is the file itself
// unless the file is UTF-8.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "interpreter/load.h"
#include "scenario/cp1251_literal.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"

namespace vkr::fuzz {
namespace {

using ScriptLines = std::array<std::string, kScriptLines>;

// What an earlier script left in the entries: distinct and never a kept line.
ScriptLines earlierScript() {
    ScriptLines lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = "\x01" + std::to_string(i);
    return lines;
}

// The file's lines cut by hand, the way the file rules describe them.
std::vector<std::string_view> firstLines(std::string_view bytes, std::size_t count) {
    std::vector<std::string_view> lines;
    while (!bytes.empty() && lines.size() < count) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

std::vector<std::string_view> keptLines(std::string_view bytes) {
    std::vector<std::string_view> kept;
    for (std::string_view line : firstLines(bytes, kScriptLines)) {
        const std::string_view start = line.substr(0, 3);
        if (!line.empty() && start != "///" && start != cp1251("ком").view()) kept.push_back(line);
    }
    return kept;
}

// A kept line past the longest a script line may be refuses the whole file.
bool hasTooLongLine(const std::vector<std::string_view>& kept) {
    for (std::string_view line : kept)
        if (line.size() > kLongestScriptLine) return true;
    return false;
}

void checkScript(const ScriptLines& loaded, const std::vector<std::string_view>& kept,
                 const ScriptLines& before) {
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const bool isKept = i < kept.size();
        if (isKept ? loaded[i] != kept[i] : loaded[i] != before[i]) {
            finding(
                (isKept ? "a kept line differs from the file at " : "a later entry changed at ") +
                std::to_string(i));
        }
    }
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        const auto kept = keptLines(bytes);

        static const ScriptLines before = earlierScript();
        ScriptLines lines = before;
        const int count = vkr::readScript(bytes, lines);
        require(count == static_cast<int>(kept.size()),
                "readScript counted another number of lines");
        checkScript(lines, kept, before);

        const vkr::ScenarioText text = vkr::scenarioText(std::string(bytes));
        require(text.utf8 || text.bytes == bytes, "a file that is not UTF-8 changed when read");
        require(text.utf8 || text.unfit.empty(), "a file that is not UTF-8 has unfit characters");
        const auto keptAsRead = keptLines(text.bytes);

        scenarioFolder().write("script.txt", bytes);
        vkr::Game game;
        scenarioFolder().placeGame(game);
        game.scenario.scriptFile = "script.txt";
        game.scenario.scriptLines = before;
        const bool loaded = guarded([&] { vkr::loadScript(game); });
        require(loaded != hasTooLongLine(keptAsRead),
                loaded ? "a script with a line too long loaded" : "the script file did not load");
        checkScript(game.scenario.scriptLines,
                    loaded ? keptAsRead : std::vector<std::string_view>{}, before);
        checkGame(game);
    });
    return 0;
}
