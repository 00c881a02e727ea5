// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The files a title.gmt names, so that a fuzzed title file is loaded on to
// the end: a short script "script.txt", inventory.gmt and variables.gmt.

#include <string_view>

namespace vkr::fuzz {

class ProgramFolder;

// This process's program folder with the small scenario in the scenario
// folder named at the first call.
const ProgramFolder& smallScenario(std::string_view folderUtf8);

}  // namespace vkr::fuzz
