// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The story's map drawn for Graphviz: one node per block of lines that runs
// (split at labels, jump targets, questions, conditions and scene switches),
// one cluster per script file, an edge for each way on, and the ends.

#include <ostream>

namespace vkr::check {

class ScenarioFolder;

// Writes the scenario's map in the DOT language; false (and nothing written)
// when the scenario has no script to start.
bool writeStoryGraph(const ScenarioFolder& folder, std::ostream& out);

}  // namespace vkr::check
