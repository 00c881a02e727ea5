// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scenario files are named the Windows way: baseDir + "scenaries\" + folder +
// "\" + name, with "\" inside names. Everything the program opens by such a
// name goes through hostPath, which maps it onto this file system. A scenario
// that lies elsewhere (Scenario::scenariesDir) is still named so: the texts
// stored in slot files stay the same wherever the folder is opened from.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/model.h"

namespace vkr {

// The path text the program builds and stores (Windows-1251), for example in
// backgroundPath: baseDir + "scenaries\" + scenarioFolder + "\" + name.
std::string programPath(const Scenario& scenario, std::string_view name);
// The same for a file of another folder of "scenaries".
std::string programPath(const Scenario& scenario, std::string_view folder, std::string_view name);

// The host path of a program path text. Where the exact path does not exist,
// each component is matched as Windows would: without regard to the case of
// Latin and Cyrillic letters, and ignoring trailing blanks and dots; a name
// on disk matches by its UTF-8 reading (hostNameToUtf8) and by its bytes
// taken as Windows-1251 alike. A text
// that points into this scenario's folder under another program folder (a
// moved or copied installation) is taken relative to the current one, and a
// relative text (as a hand-made slot file may store) relative to the
// scenario's folder; any other text names nothing.
//
// Nothing outside the scenario is ever read: a file that exists, its
// symbolic links followed, outside the scenario's folder and outside the
// "scenaries" folder that holds it (when that is one: the folder a scenario
// given by its path lies in may be any; and the folder a copy made of links
// stands for, Scenario::linkedFrom) gives an empty path, which names no
// file, so that it is reported as missing.
std::filesystem::path hostPath(const Scenario& scenario, std::string_view programPathText);

// The host path of a file of the current scenario folder.
inline std::filesystem::path scenarioFile(const Scenario& scenario, std::string_view name) {
    return hostPath(scenario, programPath(scenario, name));
}

// The same wherever the file lies, its folder's links followed (no folder
// outside is listed for its names, still): for the program's own files
// ("saves\..."), whose writer checks where they go, and for the tools that
// report what a scenario names outside.
std::filesystem::path scenarioFileAnywhere(const Scenario& scenario, std::string_view name);

// The host path of the current scenario folder itself.
std::filesystem::path scenarioFolderPath(const Scenario& scenario);

// The name a file inside `scenarioFolder` is shown by: its path in the
// folder, with "\" between folders as scripts write them. A file elsewhere
// goes by its own name.
std::string nameInScenario(const std::filesystem::path& file,
                           const std::filesystem::path& scenarioFolder);

// A host path as the player shows it: each name by hostNameToUtf8, '/' between.
std::string shownPath(const std::filesystem::path& path);

// A file that exists and is no directory.
bool fileExists(const std::filesystem::path& path);
bool directoryExists(const std::filesystem::path& path);

// Pictures, music and sounds larger than this are refused before they are
// read: the room a largest picture takes decoded.
inline constexpr int kLargestMediaFileMegabytes = 256;
inline constexpr std::uintmax_t kLargestMediaFile = std::uintmax_t(kLargestMediaFileMegabytes)
                                                    << 20;

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// A text file the program reads whole: what messages call it ("файл
// сценария") and the most it can hold of what the program reads from it.
struct TextFileKind {
    std::string_view what;
    std::uintmax_t largest;
};

// What a read of at most kind.largest bytes found: the bytes, none when the
// file cannot be opened or read, and whether it was larger (then no more
// than that was read, and there are no bytes).
struct TextFileRead {
    std::optional<std::string> bytes;
    bool tooLarge = false;
};
TextFileRead readTextFileUpTo(const std::filesystem::path& path, std::uintmax_t largest);

// The whole file, none when it cannot be opened or read; one larger than its
// kind holds throws FileError "Слишком большой <what> «<shownName>»: больше
// 4 МБ." having read no more than that.
std::optional<std::string> readTextFile(const std::filesystem::path& path, const TextFileKind& kind,
                                        std::string_view shownName);

}  // namespace vkr
