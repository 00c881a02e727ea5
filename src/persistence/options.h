#pragma once
// The player's options: eight one-byte values, kept between runs in
// config.ini (all but safeSound) and read by the commands, the loader and
// full screen at the moment they act.

#include <cstdint>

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

}  // namespace vkr
