// SPDX-License-Identifier: GPL-2.0-or-later
// title.gmt of the folder "avtostart" as the auto-start reads it: colour
// lines as number tokens, no slide-show lines; then the files it leads to.

#include "fuzz_support.h"
#include "interpreter/load.h"
#include "recording_screen.h"
#include "small_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const ProgramFolder& folder = smallScenario("avtostart");
        folder.write("title.gmt", asBytes(data, size));
        // As at start-up: the program folder is known, no scenario is chosen.
        vkr::Game game;
        game.scenario.baseDir = folder.baseDir();
        game.options.validateVersions = 1;
        RecordingScreen screen;
        guarded([&] { vkr::loadAutoStartScenario(game, screen); });
        checkGame(game);
        const std::string& chosen = game.scenario.scenarioFolder.str();
        require(chosen.empty() || chosen == "avtostart",
                "scenarioFolder neither empty nor avtostart");
        const vkr::SlideShowState untouched;
        require(game.slides.slideShow == untouched.slideShow &&
                    game.slides.slideInterval == untouched.slideInterval,
                "the auto-start changed the slide show");
    });
    return 0;
}
