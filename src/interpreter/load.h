// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Loading a scenario folder into the model, with its effects on the windows.

namespace vkr {

struct Game;
class Screen;

// The full load of the chosen scenario (`zagrscnr`'s tick): title.gmt, the
// script, inventory.gmt and variables.gmt. Ends the program when title.gmt
// is missing; a conversion or file error ends the load where it happens.
void loadScenario(Game& game, Screen& screen);

// The script load: the file `scriptFile` of the scenario folder into
// scriptLines from index 0. FileError when it cannot be read.
void loadScript(Game& game);

// The auto-start check and load (`avtostartload`'s tick): the folder
// "avtostart", if it holds a title.gmt, loaded and shown on the title window.
void loadAutoStartScenario(Game& game, Screen& screen);

}  // namespace vkr
