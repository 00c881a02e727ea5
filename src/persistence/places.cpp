// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "persistence/config_file.h"
#include "persistence/history_file.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kProgramName = "vkr";
constexpr std::string_view kAutosaveFileName = "auto.gms";
constexpr std::string_view kAutosaveHistoryFileName = "auto.txt";
constexpr std::string_view kAutosaveLookFileName = "auto.look";

// The saves folder inside the scenario's own folder.
fs::path ownSavesFolder(const Scenario& scenario) {
    return scenarioFileAnywhere(scenario, "saves");
}

fs::path programFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : executable.parent_path();
}

// Under the installed prefix nothing is written, whoever runs the player:
// the package's files are the package manager's.
bool liesUnderInstalledPrefix(const fs::path& folder) {
    const auto prefix = installedPrefixOf(programFolder());
    if (!prefix) return false;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::absolute(folder), error);
    if (error) return false;
    const auto [inFolder, inPrefix] =
        std::mismatch(real.begin(), real.end(), prefix->begin(), prefix->end());
    return inPrefix == prefix->end();
}

bool mayWriteInto(const fs::path& folder) {
    return canWrite(folder) && !liesUnderInstalledPrefix(folder);
}

// The saves stay in the scenario's folder unless it (or its saves folder,
// when there is one) exists and cannot be written.
bool savesStayInOwnFolder(const fs::path& saves) {
    if (directoryExists(saves)) return mayWriteInto(saves);
    return !directoryExists(saves.parent_path()) || mayWriteInto(saves.parent_path());
}

// An XDG variable's folder: only an absolute path counts.
std::optional<fs::path> xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return fs::path(value) / kProgramName;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fs::path(home) / underHome / kProgramName;
    return std::nullopt;
}

// The user's saves of the scenario, when its own folder cannot take them:
// under the key of its place, so that two scenarios of one name (a copy of
// the demo elsewhere) keep their saves apart.
std::optional<fs::path> usersSavesFolder(const Scenario& scenario) {
    if (savesStayInOwnFolder(ownSavesFolder(scenario))) return std::nullopt;
    const auto user = userDataFolder();
    if (!user) return std::nullopt;
    return *user / "saves" /
           placeKey(cp1251ToUtf8(scenario.scenarioFolder), scenarioFolderPath(scenario));
}

// Makes `folder` and the folders missing on the way to it, each for its
// owner alone; of the program's own folder `own` and those below it on the
// way, one made earlier with more permissions gets them taken away.
void makePrivateFolders(const fs::path& folder, const fs::path& own) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path path = folder; !path.empty() && !fs::exists(fs::symlink_status(path, error));
         path = path.parent_path()) {
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path)
        ::mkdir(path->c_str(), 0700);
    for (fs::path path = folder;; path = path.parent_path()) {
        if (fs::is_directory(fs::symlink_status(path, error))) ::chmod(path.c_str(), 0700);
        if (path == own || path == path.parent_path()) break;
    }
}

// A file of the saves folder; in the scenario's own, matched as every
// scenario file is.
fs::path savesFile(const Scenario& scenario, std::string_view name) {
    if (const auto user = usersSavesFolder(scenario)) return *user / name;
    return scenarioFileAnywhere(scenario, "saves\\" + std::string(name));
}

}  // namespace

fs::path savesFolder(const Scenario& scenario) {
    return usersSavesFolder(scenario).value_or(ownSavesFolder(scenario));
}

void makeSavesFolder(const Scenario& scenario) {
    const fs::path folder = savesFolder(scenario);
    std::error_code ignored;
    // The own saves folder is one level inside the scenario's, which exists.
    if (usersSavesFolder(scenario)) {
        makePrivateFolders(folder, *userDataFolder());
    } else {
        fs::create_directory(folder, ignored);
    }
}

void moveEarlierSaves(const Scenario& scenario) {
    const auto folder = usersSavesFolder(scenario);
    if (!folder) return;
    const fs::path earlier = folder->parent_path() / cp1251ToUtf8(scenario.scenarioFolder);
    std::error_code error;
    if (fs::exists(fs::symlink_status(*folder, error)) ||
        !fs::is_directory(fs::symlink_status(earlier, error)))
        return;
    fs::rename(earlier, *folder, error);
    if (!error) makePrivateFolders(*folder, *userDataFolder());
}

FileAccess savesAccess(const Scenario& scenario) {
    return usersSavesFolder(scenario) ? FileAccess::OwnerOnly : FileAccess::AsUmaskGives;
}

bool savesFolderIsALink(const Scenario& scenario) {
    std::error_code error;
    return fs::is_symlink(savesFolder(scenario), error);
}

fs::path slotFile(const Scenario& scenario, int slot) {
    return savesFile(scenario, slotFileName(slot));
}

fs::path slotHistoryFile(const Scenario& scenario, int slot) {
    return savesFile(scenario, slotHistoryFileName(slot));
}

fs::path autosaveFile(const Scenario& scenario) {
    return savesFile(scenario, kAutosaveFileName);
}

fs::path autosaveHistoryFile(const Scenario& scenario) {
    return savesFile(scenario, kAutosaveHistoryFileName);
}

fs::path autosaveLookFile(const Scenario& scenario) {
    return savesFile(scenario, kAutosaveLookFileName);
}

fs::path slotNamesFile(const Scenario& scenario) {
    return savesFile(scenario, kSlotNamesFileName);
}

fs::path configFile() {
    return configFileOf(programFolder());
}

fs::path configFileOf(const fs::path& programFolder) {
    const auto user = userConfigFolder();
    if (mayWriteInto(programFolder) || !user) return fs::current_path() / kConfigFileName;
    return *user / kConfigFileName;
}

FileAccess configAccess() {
    const auto user = userConfigFolder();
    return user && configFile().parent_path() == *user ? FileAccess::OwnerOnly
                                                       : FileAccess::AsUmaskGives;
}

void makeConfigFolder() {
    const fs::path folder = configFile().parent_path();
    if (const auto user = userConfigFolder(); user && folder == *user) {
        makePrivateFolders(folder, *user);
        return;
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

std::vector<fs::path> scenariesFolders(const std::string& baseDir) {
    std::vector<fs::path> folders{fs::path(baseDir) / "scenaries"};
    const auto user = userDataFolder();
    if (!mayWriteInto(baseDir) && user) folders.push_back(*user / "scenaries");
    return folders;
}

std::optional<fs::path> userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<fs::path> userConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string placeKey(std::string_view readableName, const fs::path& place) {
    std::error_code error;
    const std::string canonical = fs::weakly_canonical(fs::absolute(place), error).string();
    std::uint64_t hash = 14695981039346656037u;  // 64-bit FNV-1a
    for (const char byte : canonical)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The readable part at most 64 bytes, cut at a character's start.
    std::string name(readableName);
    if (name.size() > 64) {
        std::size_t end = 64;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.resize(end);
    }
    return name + "-" + hex;
}

std::optional<fs::path> archiveCacheFolder(const fs::path& archive) {
    const auto cache = xdgFolder("XDG_CACHE_HOME", ".cache");
    if (!cache) return std::nullopt;
    return *cache / "archives" / placeKey(hostNameToUtf8(archive.stem().string()), archive);
}

std::optional<fs::path> installedPrefixOf(const fs::path& programFolder) {
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::absolute(programFolder), error);
    if (error) return std::nullopt;
    if (!folder.has_filename()) folder = folder.parent_path();
    const fs::path installed = VKR_INSTALL_PROGRAM_DIR;
    std::vector<fs::path> parts(installed.begin(), installed.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (folder.filename() != *part) return std::nullopt;
        folder = folder.parent_path();
    }
    return folder;
}

bool canWrite(const fs::path& folder) {
    std::error_code error;
    const fs::perms perms = fs::status(folder, error).permissions();
    if (error || !fs::is_directory(folder, error)) return false;
    const fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & anyWrite) != fs::perms::none && ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace vkr
