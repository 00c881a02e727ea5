// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-write-sounds DIR: writes into DIR the music and sound files of the robustness table made
// to break players, and next.mid, a short song to play after each of them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "sound_fixtures.h"

namespace {

using vkr::test::waveHeader;

constexpr std::uintmax_t kMegabyte = 1 << 20;

// Eight thousand bytes of a loud square wave in 16-bit samples.
std::string squareWave() {
    std::string samples;
    for (int i = 0; i < 4000; ++i)
        samples += (i / 50) % 2 ? std::string{0, 0x40} : std::string{0, char(0xC0)};
    return samples;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vkr-write-sounds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    write(dir / "tracks_256.mid", vkr::test::midiSongOfTracks(256, 300));
    write(dir / "tracks_1024.mid", vkr::test::midiSongOfTracks(1024, 300));
    write(dir / "tracks_1025.mid", vkr::test::midiSongOfTracks(1025, 300));
    write(dir / "tracks_announced_65535.mid", vkr::test::midiSongAnnouncingTracks(65535));
    write(dir / "slowest_tempo.mid", vkr::test::slowestMidiSong());
    write(dir / "minutes_58.mid", vkr::test::midiSong(58 * 60, 1000));
    write(dir / "chord_200000.mid", vkr::test::midiChord(200000));
    write(dir / "rate_1.wav", waveHeader(1, 1, 16, 8000) + squareWave());
    write(dir / "channels_65535.wav", waveHeader(44100, 65535, 16, 8000) + squareWave());
    write(dir / "declared_4g.wav", waveHeader(44100, 2, 16, 0xFFFFFFFF, 0xFFFFFFFF) + squareWave());
    write(dir / "next.mid", vkr::test::midiSong(2, 200));
    vkr::test::writeSparseEightBitWave(dir / "eight_bit_256mb.wav", 256 * kMegabyte);
    const bool written = vkr::test::writeOggDeclaring(dir / "rate_1.ogg", 1) &&
                         vkr::test::writeLongOgg(dir / "long.ogg", 250 * kMegabyte);
    if (!written) std::cerr << "vkr-write-sounds: libsndfile could not write an Ogg file\n";
    return written ? 0 : 1;
}
