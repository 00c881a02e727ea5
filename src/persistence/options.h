#pragma once
// The player's options: eight one-byte values, kept between runs in
// config.ini (all but safeSound) and read by the commands, the loader and
// full screen at the moment they act; and the program's own settings beyond
// them, kept in config.ini's section "player".

#include <cstdint>

namespace vkr {

// The program's own settings (config.ini's section "player").
struct PlayerSettings {
    uint8_t autosave = 1;  // the game written to saves/auto.gms as it goes
};

struct Options {
    uint8_t playMusic = 1;
    uint8_t playSound = 1;
    uint8_t safeSound = 0;
    uint8_t validateVersions = 0;
    uint8_t transparentButtons = 0;
    uint8_t fullScreen = 0;
    uint8_t bitsPerPixel = 32;
    uint8_t refreshRate = 85;
    PlayerSettings player;
};

}  // namespace vkr
