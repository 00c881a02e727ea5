// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The script files of a scenario as the script load reads them, each with the
// line of the file that every kept entry came from, read once each.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/model.h"
#include "scenario/scenario_text.h"

namespace vkr::check {

class ScenarioFolder;

struct ScriptFile {
    int id = 0;               // in the order the files were first opened
    std::string name;         // as found, relative to the scenario folder (UTF-8, for reports)
    std::string programName;  // as the line that first opened it names it (Windows-1251)
    std::filesystem::path host;
    ScenarioText text;
    // The entries as a game that has loaded only this script holds them.
    std::array<std::string, kScriptLines> lines;
    int kept = 0;
    // The first line past those the load reads that holds anything.
    std::optional<int> unreadLine;
    // The lines of the file the load reads, dropped ones too: line n at n - 1.
    std::vector<std::string> source;

    // The line of the file (from 1) of a kept entry.
    int fileLine(int32_t entry) const { return fileLines_[static_cast<std::size_t>(entry)]; }
    bool holds(int32_t entry) const { return entry >= 0 && entry < kept; }

    // Reads the file as the script load does; nothing when it cannot be
    // opened. One the load refuses (too large, a line too long) throws
    // FileError with the player's message.
    static std::optional<ScriptFile> read(const ScenarioFolder& folder,
                                          const std::filesystem::path& host);
    // The same of a text already read (an editor's, not yet saved).
    static ScriptFile fromText(const ScenarioFolder& folder, const std::filesystem::path& host,
                               ScenarioText text);

  private:
    std::array<int, kScriptLines> fileLines_{};
};

class ScriptLibrary {
  public:
    explicit ScriptLibrary(const ScenarioFolder& folder) : folder_(folder) {}

    // The file that a title or scene line names (Windows-1251), looked up by
    // the program's rules; nothing when it cannot be read.
    const ScriptFile* open(std::string_view programName);
    const ScriptFile* byId(int id) const { return files_[static_cast<std::size_t>(id)].get(); }
    const std::vector<std::unique_ptr<ScriptFile>>& files() const { return files_; }
    // Why the load refuses the file that open() gave nothing for, in the
    // player's words; none when it could not even be opened.
    std::optional<std::string> refusal(std::string_view programName) const;

  private:
    ScriptFile* openHost(const std::filesystem::path& host);

    const ScenarioFolder& folder_;
    std::vector<std::unique_ptr<ScriptFile>> files_;
    std::vector<std::pair<std::string, const ScriptFile*>> byName_;
    std::vector<std::pair<std::filesystem::path, std::string>> refusals_;
};

// Text files of the scenario folder (.txt) that look like scripts (their
// first kept line is a command) and that the library has not opened, by name.
std::vector<ScriptFile> unopenedScriptFiles(const ScenarioFolder& folder,
                                            const ScriptLibrary& scripts);

}  // namespace vkr::check
