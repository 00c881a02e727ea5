// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/places.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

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

// The saves stay in the scenario's folder unless it (or its saves folder,
// when there is one) exists and cannot be written.
bool savesStayInOwnFolder(const fs::path& saves) {
    if (directoryExists(saves)) return canWrite(saves);
    return !directoryExists(saves.parent_path()) || canWrite(saves.parent_path());
}

// An XDG variable's folder: only an absolute path counts.
std::optional<fs::path> xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return fs::path(value) / kProgramName;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fs::path(home) / underHome / kProgramName;
    return std::nullopt;
}

fs::path programFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : executable.parent_path();
}

// The user's saves of the scenario, when its own folder cannot take them.
std::optional<fs::path> usersSavesFolder(const Scenario& scenario) {
    if (savesStayInOwnFolder(ownSavesFolder(scenario))) return std::nullopt;
    const auto user = userDataFolder();
    if (!user) return std::nullopt;
    return *user / "saves" / cp1251ToUtf8(scenario.scenarioFolder);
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
        fs::create_directories(folder, ignored);
    } else {
        fs::create_directory(folder, ignored);
    }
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
    if (canWrite(programFolder) || !user) return fs::current_path() / kConfigFileName;
    return *user / kConfigFileName;
}

void makeConfigFolder() {
    std::error_code ignored;
    fs::create_directories(configFile().parent_path(), ignored);
}

std::vector<fs::path> scenariesFolders(const std::string& baseDir) {
    std::vector<fs::path> folders{fs::path(baseDir) / "scenaries"};
    const auto user = userDataFolder();
    if (!canWrite(baseDir) && user) folders.push_back(*user / "scenaries");
    return folders;
}

std::optional<fs::path> userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<fs::path> userConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<fs::path> archiveCacheFolder(const fs::path& archive) {
    const auto cache = xdgFolder("XDG_CACHE_HOME", ".cache");
    if (!cache) return std::nullopt;
    std::error_code error;
    const std::string place = fs::weakly_canonical(fs::absolute(archive), error).string();
    std::uint64_t hash = 14695981039346656037u;  // 64-bit FNV-1a
    for (const char byte : place)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The readable part of the name: the archive's, in UTF-8, at most 64 bytes.
    std::string name = hostNameToUtf8(archive.stem().string());
    if (name.size() > 64) {
        std::size_t end = 64;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.resize(end);
    }
    return *cache / "archives" / (name + "-" + hex);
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
