// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-walk --explore: random play. Games of random valid acts, each fault
// they reach reported once with the shortest acts file found that plays to
// it, replayable with plain vkr-walk.

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "walk.h"

namespace vkr {

struct ExploreOptions {
    long games = 0;
    uint32_t seed = 1;                   // the same seed plays the same games
    long maxActs = 500;                  // a game that has not ended by then never reaches the end
    int jobs = 1;                        // threads that play the games
    std::filesystem::path folder = ".";  // where the report and the acts files go
};

// Writes the report to `out` and to explore-report.txt, and each fault's acts
// to explore-N.acts, in the options' folder. Returns 0 when no fault was
// found, 1 when some were, 2 when the files cannot be written.
int runExplore(const WalkOptions& options, const ExploreOptions& explore, std::ostream& out);

}  // namespace vkr
