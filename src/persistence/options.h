// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The player's options: eight one-byte values, kept between runs in
// config.ini (all but safeSound) and read by the commands, the loader and
// full screen at the moment they act; and the program's own settings beyond
// them, kept in config.ini's section "player".

#include <cstdint>
#include <optional>

namespace vkr {

struct Options {
    uint8_t playMusic = 1;
    uint8_t playSound = 1;
    uint8_t safeSound = 0;
    uint8_t validateVersions = 0;
    uint8_t transparentButtons = 0;
    uint8_t fullScreen = 0;
    uint8_t bitsPerPixel = 32;
    uint8_t refreshRate = 85;
};

// The player's own settings, past the options above: config.ini's section
// "player". None is written until the player changes it, so that with every
// setting at its default the file is what the options alone make of it.
struct PlayerSettings {
    // The zoom of every window, 1 to 3, or 0 for the largest that fits the
    // screen; none until chosen, when the program takes one by the screen.
    std::optional<double> scale;
    // Reading the narration aloud.
    std::optional<bool> speech;
    // The game written to saves/auto.gms as it goes; on unless switched off.
    std::optional<bool> autosave;
};

}  // namespace vkr
