// SPDX-License-Identifier: GPL-2.0-or-later
// variables.gmt: one variable a line, index and value anything. No index may
// reach past the table; only the program's conversion error may end the read.

#include "fuzz_support.h"
#include "scenario/scenario_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        vkr::Game game;
        game.scenario.variables.fill(-1);
        guarded([&] { vkr::readVariables(asBytes(data, size), game.scenario.variables); });
        checkGame(game);
    });
    return 0;
}
