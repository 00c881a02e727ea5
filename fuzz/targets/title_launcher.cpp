// SPDX-License-Identifier: GPL-2.0-or-later
// title.gmt as the launcher's load reads it (colour text, slide-show lines),
// followed by the script, inventory.gmt and variables.gmt it leads to.

#include "fuzz_support.h"
#include "interpreter/load.h"
#include "recording_screen.h"
#include "small_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const ProgramFolder& folder = smallScenario("Маяк");
        folder.write("title.gmt", asBytes(data, size));
        vkr::Game game;
        folder.placeGame(game);
        game.options.validateVersions = 1;
        RecordingScreen screen;
        guarded([&] { vkr::loadScenario(game, screen); });
        checkGame(game);
        require(game.slides.slideShow <= 1, "slideShow outside 0-1");
        require(game.slides.slideInterval >= 1 && game.slides.slideInterval <= 15,
                "slideInterval outside 1-15");
    });
    return 0;
}
