#pragma once
// Scenario files are named the Windows way: baseDir + "scenaries\" + folder +
// "\" + name, with "\" inside names. Everything the program opens by such a
// name goes through hostPath, which maps it onto this file system.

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
// Latin and Cyrillic letters, and ignoring trailing blanks and dots. A text
// that points into this scenario's folder under another program folder (a
// moved or copied installation) is taken relative to the current one.
std::filesystem::path hostPath(const Scenario& scenario, std::string_view programPathText);

// The host path of a file of the current scenario folder.
inline std::filesystem::path scenarioFile(const Scenario& scenario, std::string_view name) {
    return hostPath(scenario, programPath(scenario, name));
}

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
