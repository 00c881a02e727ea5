#include "persistence/places.h"

#include <string>
#include <string_view>

#include "persistence/config_file.h"
#include "persistence/history_file.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

constexpr std::string_view kAutosaveFileName = "auto.gms";
constexpr std::string_view kAutosaveHistoryFileName = "auto.txt";

// A file of the saves folder, matched as every scenario file is.
std::filesystem::path savesFile(const Scenario& scenario, std::string_view name) {
    return scenarioFile(scenario, "saves\\" + std::string(name));
}

}  // namespace

std::filesystem::path savesFolder(const Scenario& scenario) {
    return scenarioFile(scenario, "saves");
}

std::filesystem::path slotFile(const Scenario& scenario, int slot) {
    return savesFile(scenario, slotFileName(slot));
}

std::filesystem::path slotHistoryFile(const Scenario& scenario, int slot) {
    return savesFile(scenario, slotHistoryFileName(slot));
}

std::filesystem::path autosaveFile(const Scenario& scenario) {
    return savesFile(scenario, kAutosaveFileName);
}

std::filesystem::path autosaveHistoryFile(const Scenario& scenario) {
    return savesFile(scenario, kAutosaveHistoryFileName);
}

std::filesystem::path slotNamesFile(const Scenario& scenario) {
    return savesFile(scenario, kSlotNamesFileName);
}

std::filesystem::path configFile() {
    return std::filesystem::current_path() / kConfigFileName;
}

}  // namespace vkr
