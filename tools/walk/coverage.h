#pragma once
// vkr-walk --coverage: plays walkthroughs and counts how often a step ran
// each line of each script file, beside the lines that the story's map says
// can run.

#include <filesystem>
#include <ostream>
#include <vector>

#include "walk.h"

namespace vkr {

// Plays each acts file in a fresh game and writes, for every script file, a
// listing of its lines with their counts ("#####" for a line that can run
// and never did, "-" for one that cannot) and a summary line, to `report`;
// the summaries also go to `out`. Returns 0 when every walkthrough ended with
// status 0, else the status of the first that did not; 2 when the scenario
// has no script or the report cannot be written.
int runCoverage(const WalkOptions& options, const std::filesystem::path& report,
                const std::vector<std::filesystem::path>& acts, std::ostream& out);

}  // namespace vkr
