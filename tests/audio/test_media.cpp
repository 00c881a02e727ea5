// SPDX-License-Identifier: GPL-2.0-or-later
#include "test_media.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace vkr::test {

// Gives a test its own folder on disk and an ear on SDL_mixer's output. MediaFolder creates its
// directory when built and removes it with everything inside when destroyed. Ear registers a
// post-mix callback that updates two atomics, a sample count and a peak, while loudestIn polls
// them from the test's thread. The mixer must be open before an Ear is built, and as SDL_mixer
// keeps one such callback, only one Ear can listen at a time.
MediaFolder::MediaFolder() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vkr-audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
}

MediaFolder::~MediaFolder() {
    std::filesystem::remove_all(dir_);
}

std::filesystem::path MediaFolder::writeBytes(const std::string& name,
                                              const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
}

std::filesystem::path MediaFolder::writeTone(const std::string& name, double seconds,
                                             int level) const {
    EXPECT_TRUE(test::writeTone(path(name), seconds, level)) << sf_strerror(nullptr);
    return path(name);
}

Ear::Ear() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    EXPECT_EQ(format, AUDIO_S16SYS);
    samplesPerSecond_ = frequency * channels;
    Mix_SetPostMix(&Ear::hear, this);
}

Ear::~Ear() {
    Mix_SetPostMix(nullptr, nullptr);
}

int Ear::loudestIn(double seconds) {
    loudest_ = 0;
    // The count covers all channels together, so half a second of 44100 Hz stereo is 44100
    // samples.
    const long long until = samplesHeard_ + static_cast<long long>(seconds * samplesPerSecond_);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (samplesHeard_ < until) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the mixer stopped mixing";
            // Below any real peak, so hearsLouderThan does not take it for sound.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return loudest_;
}

bool Ear::hearsLouderThan(int level, double seconds) {
    constexpr double kStep = 0.01;
    for (double waited = 0; waited < seconds; waited += kStep)
        if (loudestIn(kStep) > level) return true;
    return false;
}

void SDLCALL Ear::hear(void* ear, Uint8* stream, int bytes) {
    auto& self = *static_cast<Ear*>(ear);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = bytes / static_cast<int>(sizeof(Sint16));
    int loudest = 0;
    for (int i = 0; i < count; ++i)
        loudest = std::max(loudest, std::abs(int{samples[i]}));
    // A failed exchange reloads `before`, so the loop ends once this peak is stored or a louder
    // one is there. The sample count rises afterwards, so a waiter that sees its target reached
    // also sees the peak.
    int before = self.loudest_;
    while (loudest > before && !self.loudest_.compare_exchange_weak(before, loudest)) {
    }
    self.samplesHeard_ += count;
}

}  // namespace vkr::test
