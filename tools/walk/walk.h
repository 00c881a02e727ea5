// SPDX-License-Identifier: GPL-2.0-or-later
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
class Screen;
struct Game;

// A front end played by a person through vkr-walk's act engine (the web
// player): its acts come as the player makes them, in real time.
class WalkFrontEnd {
  public:
    // The title window is shown: it waits for "start", "continue",
    // "loadgame" or "exit".
    virtual void titleShown(const Game& game) = 0;
    // The save/load window has read the slots.
    virtual void slotsShown(const Game& game) = 0;
    // The general error report, shown until "ok".
    virtual void errorReported(const std::string& text) = 0;
    // An act of the front end's own; false when it is none.
    virtual bool perform(const std::string& act, Game& game, Screen& screen) = 0;

  protected:
    ~WalkFrontEnd() = default;
};

struct WalkOptions {
    std::filesystem::path scenarioDir;  // a scenario folder, or its title file
    std::string actsName = "stdin";     // names the acts in the failures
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
    // Off for random play, which never goes back to a question.
    bool keepsQuestionMoments = true;
    // A person plays: the title window waits for its button, a step takes
    // the step timer's 3 ms and time passes only with "time" acts, a box
    // stays open until "ok" (or "cancel"), timers going on meanwhile.
    WalkFrontEnd* frontEnd = nullptr;
};

// Where a scenario folder lies, anywhere on disk: baseDir is the folder above
// the one that holds it (for a folder inside "scenaries", the program's).
struct ScenarioLocation {
    std::string baseDir;           // ends in '/'
    std::filesystem::path folder;  // the scenario folder itself, absolute
};
// A folder, or a scenario's title file (title.gmt in any case) for its
// folder; nothing for anything else.
std::optional<ScenarioLocation> locateScenario(const std::filesystem::path& scenarioDir);

// Exit status: 0 when the acts run out or the program ends, 1 when an expect
// act fails or the game met a script error (an error report, or a message of
// the program about a script problem the game cannot go on from as
// written), 2 for a bad act, 3 at the step limit.
int walk(const WalkOptions& options, std::istream& acts, std::ostream& out);

}  // namespace vkr
