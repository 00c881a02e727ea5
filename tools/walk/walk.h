#pragma once
// vkr-walk: plays a scenario headless from a file of player acts and prints
// the transcript of what the player would see.

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace vkr {

class TranscriptScreen;
class LineObserver;

struct WalkOptions {
    std::filesystem::path scenarioDir;  // a folder inside a folder named "scenaries"
    bool autostart = false;
    // "Продолжить" instead of "Запустить сценарий": the autosave loaded.
    bool continueGame = false;
    // The autosave as the player has it (written, and continued from);
    // without it a walk leaves the folder's autosave alone.
    bool autosave = false;
    long maxSteps = 100000;
    // Lets the program wire its own picture decoder and media players in.
    std::function<void(TranscriptScreen&)> setUp;
    // Told of every line the game runs (coverage, random play).
    LineObserver* observer = nullptr;
};

// Where a scenario folder lies: baseDir is the folder above "scenaries".
struct ScenarioLocation {
    std::string baseDir;           // ends in '/'
    std::filesystem::path folder;  // the scenario folder itself, absolute
};
std::optional<ScenarioLocation> locateScenario(const std::filesystem::path& scenarioDir);

// Exit status: 0 when the acts run out or the program ends, 1 when an expect
// act fails, 2 for a bad act, 3 at the step limit.
int walk(const WalkOptions& options, std::istream& acts, std::ostream& out);

}  // namespace vkr
