// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-walk --coverage: plays walkthroughs and counts how often a step ran
// each line of each script file, beside the lines that the story's map says
// can run. Random play lists its counts the same way.

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "interpreter/game.h"
#include "walk.h"

namespace vkr {

namespace check {
class ScriptLibrary;
struct ScenarioStory;
}  // namespace check

// How often each kept line ran: by script file (its name as found), by entry.
using LineCounts = std::map<std::string, std::map<int32_t, long>>;

// Counts the lines a game runs, by the files of its own library.
class LineCounter : public LineObserver {
  public:
    explicit LineCounter(check::ScriptLibrary& scripts) : scripts_(scripts) {}
    void lineRuns(const Game& game, int32_t index) override;
    // Adds what was counted to `counts`.
    void addTo(LineCounts& counts) const;

  private:
    check::ScriptLibrary& scripts_;
    std::vector<std::vector<long>> counts_;  // by file id, by entry
};

// Writes, for every script file of the story, a listing of its lines with
// their counts ("#####" for a line that can run and never did, "-" for one
// that cannot) and a summary line, then the summary of all; returns the
// summary lines.
std::string listLineCounts(std::ostream& listing, const check::ScenarioStory& story,
                           const LineCounts& counts);

// Plays each acts file in a fresh game and writes the listing to `report`;
// the summaries also go to `out`. Returns 0 when every walkthrough ended
// with status 0, else the status of the first that did not; 2 when the
// scenario has no script or the report cannot be written.
int runCoverage(const WalkOptions& options, const std::filesystem::path& report,
                const std::vector<std::filesystem::path>& acts, std::ostream& out);

}  // namespace vkr
