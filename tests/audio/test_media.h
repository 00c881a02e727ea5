// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the audio tests play and how they hear it: small media files written
// by the tests themselves, and an ear on the mixer's output.

#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "sound_fixtures.h"

namespace vkr::test {

// A fresh folder for one test's files, removed at the end.
class MediaFolder {
  public:
    MediaFolder();
    ~MediaFolder();
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path writeBytes(const std::string& name, const std::string& bytes) const;
    // A steady tone whose loudest sample is about `level`; the format follows the extension
    // (wav, ogg, mp3).
    std::filesystem::path writeTone(const std::string& name, double seconds, int level) const;

  private:
    std::filesystem::path dir_;
};

// Listens to everything the mixer puts out (signed 16-bit samples).
class Ear {
  public:
    Ear();
    ~Ear();
    Ear(const Ear&) = delete;
    Ear& operator=(const Ear&) = delete;

    // The loudest sample of the next `seconds` of output. The mixer mixes at the pace of its
    // device, the dummy driver's too.
    int loudestIn(double seconds);
    // Whether the output grows louder than `level` within `seconds`.
    bool hearsLouderThan(int level, double seconds);

  private:
    static void SDLCALL hear(void* ear, Uint8* stream, int bytes);

    int samplesPerSecond_ = 0;
    std::atomic<long long> samplesHeard_{0};
    std::atomic<int> loudest_{0};
};

}  // namespace vkr::test
