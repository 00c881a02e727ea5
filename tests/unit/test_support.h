// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small helpers for the core's tests: scenario folders on disk written from
// UTF-8 text, and a game wired to a transcript.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interpreter/game.h"
#include "scenario/text.h"
#include "transcript_screen.h"

namespace vkr::test {

// A fresh program folder with scenaries/<folder> below it, in the temporary
// folder or `under`, removed at the end.
class ScenarioFolder {
  public:
    explicit ScenarioFolder(
        const std::string& folder = "game",
        const std::filesystem::path& under = std::filesystem::temp_directory_path())
        : folder_(folder) {
        static int counter = 0;
        base_ =
            under / ("vkr-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(base_ / "scenaries" / folder_);
    }
    // On a disk made read-only by a test the folder goes with the disk.
    ~ScenarioFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    std::filesystem::path dir() const { return base_ / "scenaries" / folder_; }
    std::string baseDir() const { return base_.string() + "/"; }

    // Writes `utf8` converted to Windows-1251 (relative names may hold "/").
    void write(const std::string& name, const std::string& utf8) const {
        writeBytes(name, utf8ToCp1251(utf8));
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        const auto path = dir() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A scenario, or a whole game, whose folder lies here.
    void place(Scenario& scenario) const {
        scenario.baseDir = baseDir();
        scenario.scenarioFolder = utf8ToCp1251(folder_);
    }
    void place(Game& game) const { place(game.scenario); }
    Scenario scenario() const {
        Scenario scenario;
        place(scenario);
        return scenario;
    }

  private:
    std::filesystem::path base_;
    std::string folder_;
};

// A game and a transcript of what its Screen was asked to do.
struct Recorded {
    std::ostringstream out;
    TranscriptScreen screen{out};
    Game game;

    // Without a folder of its own the game has nowhere to autosave to but
    // the current folder, so it does not.
    explicit Recorded(const ScenarioFolder* folder = nullptr) {
        game.player.autosave = folder != nullptr;
        if (!folder) return;
        folder->place(game);
        screen.setScenarioFolder(folder->dir());
    }

    std::string take() {
        std::string text = out.str();
        out.str({});
        return text;
    }
};

inline std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

}  // namespace vkr::test
