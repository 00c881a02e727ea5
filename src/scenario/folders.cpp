// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/folders.h"

#include <algorithm>
#include <system_error>

#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace fs = std::filesystem;
namespace {

// Lists the scenarios found in several folders and places a chosen one in the model. Each folder
// is scanned by itself, with its own clashes between folders and archives settled first; the
// results are then merged so that later folders win, and sorted at the end. Placing splits a path
// into the scenario's folder name and the folder that holds it.
bool sameName(const ScenarioEntry& a, const ScenarioEntry& b) {
    return compareNamesWithoutCase(a.name, b.name) == 0;
}

bool isZip(const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.is_regular_file(ignored) &&
           sameFileName(entry.path().extension().string(), ".zip") &&
           entry.path().stem().string().size() > 0;
}

std::vector<ScenarioEntry> scenariosIn(const fs::path& folder) {
    std::vector<ScenarioEntry> folders;
    std::vector<ScenarioEntry> archives;
    std::error_code error;
    // A folder that cannot be opened skips the loop, and a failure midway ends it, keeping the
    // entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            folders.push_back({hostNameToUtf8(it->path().filename().string()), it->path()});
        } else if (isZip(*it)) {
            archives.push_back({hostNameToUtf8(it->path().stem().string()), it->path(), true});
        }
    }
    // Done after the whole scan, since the directory may yield an archive before the folder that
    // hides it.
    std::erase_if(archives, [&](const ScenarioEntry& archive) {
        return std::any_of(folders.begin(), folders.end(),
                           [&](const ScenarioEntry& entry) { return sameName(entry, archive); });
    });
    folders.insert(folders.end(), archives.begin(), archives.end());
    return folders;
}

bool listedBefore(const ScenarioEntry& a, const ScenarioEntry& b) {
    const int order = compareNamesWithoutCase(a.name, b.name);
    // Names that differ only in case can both be listed from one folder. The file name breaks the
    // tie, so their order does not depend on how the directory was read.
    return order != 0 ? order < 0 : a.location.filename() < b.location.filename();
}

}  // namespace

std::vector<ScenarioEntry> listScenarioFolders(const std::vector<fs::path>& folders) {
    std::vector<ScenarioEntry> entries;
    for (const fs::path& folder : folders) {
        std::vector<ScenarioEntry> here = scenariosIn(folder);
        // Only entries of earlier folders are removed, before the new ones are added; equal names
        // within one folder stay.
        std::erase_if(entries, [&](const ScenarioEntry& earlier) {
            return std::any_of(here.begin(), here.end(), [&](const ScenarioEntry& entry) {
                return sameName(entry, earlier);
            });
        });
        entries.insert(entries.end(), here.begin(), here.end());
    }
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

void placeScenario(Scenario& scenario, const fs::path& folder) {
    std::error_code error;
    fs::path dir = fs::absolute(folder, error).lexically_normal();
    if (error) dir = folder.lexically_normal();
    // A path given with a trailing slash keeps it when normalised and has no file name:
    // "/games/demo/" becomes "/games/demo", and the name "demo" can be taken.
    if (!dir.has_filename()) dir = dir.parent_path();
    scenario.scenariesDir = dir.parent_path();
    scenario.scenarioFolder = utf8ToCp1251(hostNameToUtf8(dir.filename().string()));
}

bool isTitleFile(const fs::path& path) {
    return sameFileName(path.filename().string(), "title.gmt") && fileExists(path);
}

bool isArchiveFile(const fs::path& path) {
    return fileExists(path) && !isTitleFile(path);
}

std::optional<std::string> placeGivenScenario(Scenario& scenario, const fs::path& given) {
    const fs::path folder = isTitleFile(given) ? given.parent_path() : given;
    const std::string shown = shownPath(folder);
    if (!directoryExists(folder))
        return std::string(text::kNoSuchFolderStart) + shown + std::string(text::kNoSuchFolderEnd);
    // The title file is looked up through the scenario's own fields, so placing comes first. The
    // scenario therefore stays changed when the title file turns out to be missing, but is
    // untouched when the folder is.
    placeScenario(scenario, folder);
    if (!fileExists(scenarioFile(scenario, "title.gmt")))
        return std::string(text::kNotAScenarioStart) + shown + std::string(text::kNotAScenarioEnd);
    return std::nullopt;
}

}  // namespace vkr
