#include "test_media.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <thread>
#include <vector>

namespace vkr::test {
namespace {

constexpr int kToneRate = 44100;
constexpr double kToneFrequency = 441.0;

int soundFileFormat(const std::filesystem::path& name) {
    static const std::map<std::string, int> formats = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    return formats.at(name.extension().string());
}

std::vector<short> stereoTone(double seconds, int level) {
    std::vector<short> samples;
    for (int frame = 0; frame < static_cast<int>(seconds * kToneRate); ++frame) {
        const double phase = 2 * std::numbers::pi * kToneFrequency * frame / kToneRate;
        samples.insert(samples.end(), 2, static_cast<short>(std::lround(level * std::sin(phase))));
    }
    return samples;
}

void appendBigEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

void appendVariableLength(std::string& bytes, std::uint32_t value) {
    std::string groups(1, char(value & 0x7F));
    while (value >>= 7)
        groups.insert(groups.begin(), char(0x80 | (value & 0x7F)));
    bytes += groups;
}

void appendChunk(std::string& bytes, const char* id, const std::string& body) {
    bytes += id;
    appendBigEndian(bytes, body.size(), 4);
    bytes += body;
}

}  // namespace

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
    SF_INFO info{};
    info.samplerate = kToneRate;
    info.channels = 2;
    info.format = soundFileFormat(name);
    SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::vector<short> samples = stereoTone(seconds, level);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return path(name);
}

std::string midiSong(int notes, int noteMilliseconds) {
    // 500 ticks a quarter note at 500000 us a quarter: a tick is a millisecond.
    std::string track = {0, char(0xFF), 0x51, 3, 0x07, char(0xA1), 0x20, 0, char(0xC0), 0};
    for (int note = 0; note < notes; ++note) {
        track += {0, char(0x90), 60, 100};
        appendVariableLength(track, noteMilliseconds);
        track += {char(0x80), 60, 0};
    }
    track += {0, char(0xFF), 0x2F, 0};
    std::string header;
    appendBigEndian(header, 0, 2);    // format 0
    appendBigEndian(header, 1, 2);    // one track
    appendBigEndian(header, 500, 2);  // ticks a quarter note
    std::string song;
    appendChunk(song, "MThd", header);
    appendChunk(song, "MTrk", track);
    return song;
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
    const long long until = samplesHeard_ + static_cast<long long>(seconds * samplesPerSecond_);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (samplesHeard_ < until) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the mixer stopped mixing";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return loudest_;
}

void SDLCALL Ear::hear(void* ear, Uint8* stream, int bytes) {
    auto& self = *static_cast<Ear*>(ear);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = bytes / static_cast<int>(sizeof(Sint16));
    int loudest = 0;
    for (int i = 0; i < count; ++i)
        loudest = std::max(loudest, std::abs(int{samples[i]}));
    int before = self.loudest_;
    while (loudest > before && !self.loudest_.compare_exchange_weak(before, loudest)) {
    }
    self.samplesHeard_ += count;
}

}  // namespace vkr::test
