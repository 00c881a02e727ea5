// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scenarios a player can choose: the folders and ZIP archives of one or
// more "scenaries" folders, listed by the names they are shown by, and
// placing a chosen folder in the model.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenario/model.h"

namespace vkr {

struct ScenarioEntry {
    std::string name;                // as shown, UTF-8 (hostNameToUtf8)
    std::filesystem::path location;  // the folder or archive itself, by its real bytes
    bool archive = false;            // a ZIP archive, shown by its name without ".zip"
};

// The sub-folders and the ZIP archives (by the name's ending ".zip", in any
// case) of each folder (other files are not listed; a missing folder lists
// nothing), together, in the order of compareNamesWithoutCase. A name listed
// by a later folder hides the same name of an earlier one; in one folder, a
// folder hides an archive of its name (the archive unpacked beside it).
std::vector<ScenarioEntry> listScenarioFolders(const std::vector<std::filesystem::path>& folders);

// Sets scenarioFolder (the folder's shown name in Windows-1251, cut to its
// bound) and scenariesDir (the folder that holds it), for the scenario folder
// at `folder`, anywhere on disk.
void placeScenario(Scenario& scenario, const std::filesystem::path& folder);

// A file named title.gmt, in any case.
bool isTitleFile(const std::filesystem::path& path);
// A file that is no title file: what a scenario given by its path may be
// besides a folder, an archive holding it.
bool isArchiveFile(const std::filesystem::path& path);

// Places a scenario the program was given by its folder or its title file.
// The reason it cannot be opened, in UTF-8, when it is no folder or has no
// title.gmt.
std::optional<std::string> placeGivenScenario(Scenario& scenario,
                                              const std::filesystem::path& given);

}  // namespace vkr
