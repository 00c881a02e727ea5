// SPDX-License-Identifier: GPL-2.0-or-later
// A music file as the music player opens and plays it, repeating, for a second of the mixer's
// output, then stopped and rewound as «осм» does. SDL's disk driver writes the output to
// /dev/null as fast as the mixer makes it. Only the program's errors may end an open, the mixer
// must keep mixing, and stop and rewind must return.

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "audio/audio.h"
#include "audio_checks.h"
#include "fuzz_support.h"

namespace vkr::fuzz {
namespace {

std::atomic<long long> bytesMixed{0};

void SDLCALL count(void*, Uint8*, int bytes) {
    bytesMixed += bytes;
}

AudioOutput& output() {
    static AudioOutput* const output = [] {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        auto* opened = new AudioOutput;  // as in the player, never closed
        Mix_SetPostMix(&count, nullptr);
        return opened;
    }();
    return *output;
}

// A second of stereo 16-bit output, within five seconds.
void hearASecond() {
    const long long until = bytesMixed + 4LL * output().sampleRate();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bytesMixed < until) {
        require(std::chrono::steady_clock::now() < giveUp, "the mixer stopped mixing");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    static const std::unique_ptr<vkr::MediaPlayer> music = vkr::makeMusicPlayer(output());
    runInput([&] {
        music->setFileName(writeMedium(asBytes(data, size)));
        for (const vkr::DeviceType device : kDeviceTypes) {
            music->setDeviceType(device);
            if (!guarded([&] {
                    music->open();
                    music->play(true);
                }))
                continue;
            hearASecond();
            music->stop();
            music->rewind();
        }
    });
    return 0;
}
