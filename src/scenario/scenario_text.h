// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one way every scenario file is read (title.gmt, scripts, inventory.gmt,
// variables.gmt): as Windows-1251, or, when the file is UTF-8 (as authors on
// Linux write it), turned into the Windows-1251 that the model holds.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenario/paths.h"

namespace vkr {

struct ScenarioText {
    // A character of a UTF-8 file that Windows-1251 cannot hold: read as '?'.
    struct Unfit {
        int line;               // counted from 1
        std::string character;  // UTF-8
    };

    std::string bytes;  // Windows-1251
    bool utf8 = false;  // starts with a byte-order mark, or is valid UTF-8 beyond ASCII
    std::vector<Unfit> unfit;
};

// A file's bytes as the model holds them. A UTF-8 file loses its byte-order
// mark; its other bytes, line ends included, map character by character. A
// file that is not UTF-8 stays as it is.
ScenarioText scenarioText(std::string bytes);

// The file read and converted; nothing when it cannot be opened or read. A
// file larger than its kind holds throws FileError (readTextFile), and so
// does a script with a line longer than a command can read.
std::optional<ScenarioText> readScenarioText(const std::filesystem::path& file,
                                             const TextFileKind& kind);
std::optional<std::string> readScenarioFile(const std::filesystem::path& file,
                                            const TextFileKind& kind);

}  // namespace vkr
