// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The story's map: every way the program can go through the scenario's
// scripts from the start, found by running the core's own step, Next button
// and panels on probe games: the Next button, each answer of a question, the
// name panel, and a condition both ways (on numbers that make it hold and
// numbers that do not).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interpreter/game.h"
#include "number_probe.h"
#include "script_file.h"

namespace vkr::check {

class ScenarioFolder;

// A point of the map: a kept line of a script file, or where a way ends.
struct MapPoint {
    enum class Kind { Line, Start, End, PastEnd, Error };
    Kind kind = Kind::Line;
    int file = -1;       // the script file; for PastEnd the file run past; for Error where
    int32_t entry = -1;  // the entry of scriptLines; for Error the line that failed
    auto operator<=>(const MapPoint&) const = default;

    static MapPoint line(int file, int32_t entry) { return {Kind::Line, file, entry}; }
};

// How one point follows another.
enum class Move { AtOnce, Next, Answer, Name };

struct MapEdge {
    Move move = Move::AtOnce;
    int answer = 0;  // for Answer, 1 to 4
    auto operator<=>(const MapEdge&) const = default;
};

class StoryMap {
  public:
    // Plays every way from the start of the main script.
    StoryMap(const ScenarioFolder& folder, ScriptLibrary& scripts, const ScriptFile& main,
             NumberProbe& numbers);

    // The lines some way runs.
    const std::set<MapPoint>& reached() const { return reached_; }
    bool runs(int file, int32_t entry) const { return reached_.count(MapPoint::line(file, entry)); }
    // Lines that belong to a question reached and never run: its answers, the
    // reaction lines of its hidden answers, and a resume line that the Next
    // button passes over after a reaction.
    bool isQuestionData(int file, int32_t entry) const {
        return questionData_.count(MapPoint::line(file, entry));
    }
    // What follows each point, and how.
    const std::map<MapPoint, std::map<MapPoint, std::set<MapEdge>>>& edges() const {
        return edges_;
    }
    // The answers' texts of a question line (UTF-8).
    const std::map<MapPoint, std::array<std::string, 4>>& answers() const { return answers_; }
    // The error that ends the game at an Error point; empty when the game
    // stops with nothing to press.
    const std::map<MapPoint, std::string>& errors() const { return errors_; }

    // Parts of the story from which no way leads to "кон", "вык" or a
    // question and none ends either: the game goes round them for ever. Each
    // with the line where it closes (the one that leads back to an earlier
    // line of the part) and all its lines.
    struct EndlessLoop {
        MapPoint closes;
        std::set<MapPoint> lines;
    };
    const std::vector<EndlessLoop>& endlessLoops() const { return endlessLoops_; }

  private:
    enum class Wait : uint8_t { Timer, Next, Choice, Name, End, LimitEnd, Stuck };
    struct Situation {
        int file = 0;
        // The script files whose lines the game holds, the one running first:
        // a shorter script loaded over a longer one leaves the longer one's
        // tail in place. Each one after the first is longer than those before.
        std::vector<int> loaded;
        InterpreterState interp;
        Wait wait = Wait::Timer;
        bool operator<(const Situation& other) const;
    };
    struct Transition {
        int from = 0;
        int to = 0;
        MapEdge edge;
        std::vector<MapPoint> lines;  // the lines run, in order
    };

    class Player;
    struct Explorer;
    void connect();
    void findEndless();
    std::vector<std::vector<int>> cyclesAmong(const std::vector<bool>& among) const;
    void noteLoop(const std::vector<int>& part);

    std::vector<Situation> situations_;
    std::map<Situation, int> known_;
    std::vector<Transition> transitions_;
    std::set<MapPoint> reached_;
    std::set<MapPoint> questionData_;
    std::map<MapPoint, std::map<MapPoint, std::set<MapEdge>>> edges_;
    std::map<MapPoint, std::array<std::string, 4>> answers_;
    std::map<MapPoint, std::string> errors_;
    std::vector<EndlessLoop> endlessLoops_;
};

// A scenario's scripts and its map from the script that title.gmt names;
// no map when that script is not there.
struct ScenarioStory {
    explicit ScenarioStory(const ScenarioFolder& folder);

    ScriptLibrary scripts;
    NumberProbe numbers;
    const ScriptFile* main = nullptr;
    std::optional<StoryMap> map;
};

}  // namespace vkr::check
