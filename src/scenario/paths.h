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
// moved or copied installation) is taken relative to the current one.
std::filesystem::path hostPath(const Scenario& scenario, std::string_view programPathText);

// The host path of a file of the current scenario folder.
inline std::filesystem::path scenarioFile(const Scenario& scenario, std::string_view name) {
    return hostPath(scenario, programPath(scenario, name));
}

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

}  // namespace vkr
