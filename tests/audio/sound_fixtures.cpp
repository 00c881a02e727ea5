// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound_fixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <random>
#include <vector>

namespace vkr::test {
namespace {

// Builds the tests' music and sound files: MIDI songs and WAV headers as strings of bytes, tones
// through libsndfile, and Ogg files by patching what libsndfile encoded. The MIDI makers join
// midiHeader, note and endOfTrack, and appendChunk adds the length of each finished body. OggPages
// hands a change one page at a time and then recomputes that page's checksum, without which a
// decoder would drop the page. MIDI numbers go big-endian, WAV and Ogg ones little-endian.
constexpr double kToneFrequency = 441.0;

// Writes the low `size` bytes, highest first: 500 in two bytes is shifted by 8 and then by 0,
// giving 01 F4.
void appendBigEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

// Lowest byte first: 44100 in four bytes gives 44 AC 00 00. `size` may be at most 4, as shifting a
// 32-bit value by 32 or more is undefined.
void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i));
}

// MIDI's variable-length number: seven bits a byte, with the high bit set on all but the last. The
// last byte is made first and higher groups go in front of it. 500 gives 500 & 127 = 0x74, then
// 500 >> 7 = 3 as 0x83, so 83 74. Zero still takes one byte.
void appendVariableLength(std::string& bytes, std::uint32_t value) {
    std::string groups(1, char(value & 0x7F));
    while (value >>= 7)
        groups.insert(groups.begin(), char(0x80 | (value & 0x7F)));
    bytes += groups;
}

// The length is taken from the body, so the body must be complete, end of track included, before
// this call. `id` must be four characters.
void appendChunk(std::string& bytes, const char* id, const std::string& body) {
    bytes += id;
    appendBigEndian(bytes, std::uint32_t(body.size()), 4);
    bytes += body;
}

// Writes the count it is told and checks it against nothing, which lets midiSongAnnouncingTracks
// claim 65535 tracks and hold one. Format 0 is a single track, format 1 several played together.
// The count has two bytes, so 65535 is the most it can say.
std::string midiHeader(int announcedTracks, int ticksPerQuarter) {
    std::string header;
    appendBigEndian(header, announcedTracks > 1 ? 1 : 0, 2);  // format
    appendBigEndian(header, announcedTracks, 2);
    appendBigEndian(header, ticksPerQuarter, 2);
    std::string file;
    appendChunk(file, "MThd", header);
    return file;
}

std::string endOfTrack() {
    return {0, char(0xFF), 0x2F, 0};
}

// A note of `milliseconds` at 500 ticks a quarter note and the default tempo.
std::string note(int channel, int key, int milliseconds) {
    // The note starts at delta 0, right after the event before it, and its length is the delta of
    // the release, so notes appended in turn play one after another. The channel is merged into
    // the low four bits of the status byte and must be 0 to 15.
    std::string events = {0, char(0x90 | channel), char(key), 100};
    appendVariableLength(events, milliseconds);
    return events + std::string{char(0x80 | channel), char(key), 0};
}

int soundFileFormat(const std::filesystem::path& name) {
    static const std::map<std::string, int> formats = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    // Throws std::out_of_range for an extension not in the map, and the match is case-sensitive.
    return formats.at(name.extension().string());
}

// Samples are interleaved and must make up whole frames, as sf_write_short takes counts that are
// multiples of the channels. A negative quality keeps the encoder's default.
bool writeSamples(const std::filesystem::path& file, int sampleRate, int channels,
                  const std::vector<short>& samples, double quality = -1) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = soundFileFormat(file);
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) return false;
    // Has to come before the first write, when the encoder is set up.
    if (quality >= 0) sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: libvorbis takes what it is given on its stack.
    const std::size_t block = std::size_t(sampleRate) * channels;
    bool written = true;
    // Each block is one second of whole frames, 88200 samples for stereo at 44100 Hz; the last one
    // is whatever remains.
    for (std::size_t at = 0; at < samples.size() && written; at += block) {
        const auto size = sf_count_t(std::min(block, samples.size() - at));
        written = sf_write_short(out, samples.data() + at, size) == size;
    }
    // Closing stands first so that it happens even after a failed write; with the operands
    // swapped, the short circuit would skip it.
    return sf_close(out) == 0 && written;
}

std::vector<short> tone(double seconds, int level, int sampleRate, int channels) {
    std::vector<short> samples;
    for (int frame = 0; frame < int(seconds * sampleRate); ++frame) {
        // At 44100 Hz one period is 100 frames, so frame 25 lands on the peak and yields `level`
        // itself. `level` must fit a short.
        const double phase = 2 * std::numbers::pi * kToneFrequency * frame / sampleRate;
        samples.insert(samples.end(), channels, short(std::lround(level * std::sin(phase))));
    }
    return samples;
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pages of an Ogg stream: each starts "OggS", then 22 bytes, its segment count, the segment
// sizes and the segments.
class OggPages {
  public:
    explicit OggPages(std::string bytes) : bytes_(std::move(bytes)) {}

    std::size_t size() const { return bytes_.size(); }

    // Works on a copy, so one object can yield many variants. `change` may overwrite fields but
    // must leave the segment count and sizes alone: the page's size is read beforehand and then
    // used for the checksum and the step to the next page.
    template <typename Change>
    std::string changed(Change change) const {
        std::string out = bytes_;
        for (std::size_t page = 0; page + 27 <= out.size();) {
            const std::size_t size = pageSize(out, page);
            change(out.data() + page);
            setChecksum(out.data() + page, size);
            page += size;
        }
        return out;
    }

  private:
    // Adds the 27 fixed bytes, one size byte a segment, and the segments: a page with a single
    // 30-byte segment takes 27 + 1 + 30 = 58. The unsigned casts matter, as a size of 255 in a
    // signed char would count as -1.
    static std::size_t pageSize(const std::string& bytes, std::size_t page) {
        const auto segments = std::size_t(static_cast<unsigned char>(bytes[page + 26]));
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += static_cast<unsigned char>(bytes[page + 27 + i]);
        return size;
    }

    // Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, over the page with a zero checksum.
    static void setChecksum(char* page, std::size_t size) {
        // Built once, on first use. Entry i is byte i carried through eight shifts, so entry 0 is
        // 0 and entry 1 is the polynomial itself.
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> entries{};
            for (std::uint32_t i = 0; i < 256; ++i) {
                std::uint32_t r = i << 24;
                for (int bit = 0; bit < 8; ++bit)
                    r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
                entries[i] = r;
            }
            return entries;
        }();
        // The checksum field counts as zero while the sum is taken; otherwise the result would
        // depend on the old checksum.
        std::fill(page + 22, page + 26, 0);
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < size; ++i)
            crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<unsigned char>(page[i])) & 0xFF];
        for (int i = 0; i < 4; ++i)
            page[22 + i] = char(crc >> (8 * i));
    }

    std::string bytes_;
};

void setLittleEndian(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = char(value >> (8 * i));
}

}  // namespace

std::string midiSong(int notes, int noteMilliseconds) {
    // 500 ticks a quarter note at 500000 us a quarter: a tick is a millisecond.
    std::string track = {0, char(0xFF), 0x51, 3, 0x07, char(0xA1), 0x20, 0, char(0xC0), 0};
    for (int i = 0; i < notes; ++i)
        track += note(0, 60, noteMilliseconds);
    std::string song = midiHeader(1, 500);
    appendChunk(song, "MTrk", track + endOfTrack());
    return song;
}

std::string midiSongOfTracks(int tracks, int noteMilliseconds) {
    std::string song = midiHeader(tracks, 500);
    for (int i = 0; i < tracks; ++i) {
        // Channel 9, counted from zero, is percussion in General MIDI, so tracks 9, 25 and so on
        // go to channel 0.
        const int channel = i % 16 == 9 ? 0 : i % 16;
        appendChunk(song, "MTrk", note(channel, 36 + i % 48, noteMilliseconds) + endOfTrack());
    }
    return song;
}

std::string midiSongAnnouncingTracks(int tracks) {
    std::string song = midiHeader(tracks, 500);
    appendChunk(song, "MTrk", note(0, 60, 100) + endOfTrack());
    return song;
}

std::string midiTrack(const std::string& events) {
    std::string song = midiHeader(1, 500);
    appendChunk(song, "MTrk", events);
    return song;
}

std::string slowestMidiSong() {
    std::string track = {0, char(0xFF), 0x51, 3, char(0xFF), char(0xFF), char(0xFF)};
    track += {0, char(0x90), 60, 64};
    // 268435455 ticks at 96 a quarter note are about 2.8 million quarters of 16.8 seconds each,
    // some 46.9 million seconds.
    appendVariableLength(track, 0x0FFFFFFF);
    track += std::string{char(0x80), 60, 64} + endOfTrack();
    std::string song = midiHeader(1, 96);
    appendChunk(song, "MTrk", track);
    return song;
}

// Every note has delta 0 and a single controller message releases them all, so the track holds
// `notes` + 1 channel messages: a million notes make 1000001.
std::string midiChord(int notes) {
    std::string track;
    for (int i = 0; i < notes; ++i)
        track += {0, char(0x90), char(36 + i % 48), 100};
    appendVariableLength(track, 100);
    track += {char(0xB0), 123, 0};  // all notes off
    std::string song = midiHeader(1, 500);
    appendChunk(song, "MTrk", track + endOfTrack());
    return song;
}

std::string waveHeader(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits,
                       std::uint32_t dataBytes, std::uint32_t riffBytes) {
    // Cut to 16 bits: 65535 channels of two bytes come to 131070, stored as 65534.
    const std::uint16_t frameBytes = std::uint16_t(channels * (bits / 8));
    std::string header = "RIFF";
    appendLittleEndian(header, riffBytes, 4);
    header += "WAVEfmt ";
    appendLittleEndian(header, 16, 4);
    appendLittleEndian(header, 1, 2);  // PCM
    appendLittleEndian(header, channels, 2);
    appendLittleEndian(header, sampleRate, 4);
    appendLittleEndian(header, sampleRate * frameBytes, 4);
    appendLittleEndian(header, frameBytes, 2);
    appendLittleEndian(header, bits, 2);
    header += "data";
    appendLittleEndian(header, dataBytes, 4);
    return header;
}

std::string waveHeader(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits,
                       std::uint32_t dataBytes) {
    // 36 bytes lie between the RIFF size field and the data: 4 of WAVE, 24 of format chunk, 8 of
    // data chunk header.
    return waveHeader(sampleRate, channels, bits, dataBytes, 36 + dataBytes);
}

bool writeTone(const std::filesystem::path& file, double seconds, int level, int sampleRate,
               int channels) {
    return writeSamples(file, sampleRate, channels, tone(seconds, level, sampleRate, channels));
}

// The identification header, the first page's one packet: "\x01vorbis", a version, the channels,
// then the rate.
bool writeOggDeclaring(const std::filesystem::path& file, std::uint32_t sampleRate) {
    if (!writeTone(file, 0.2, 10000, 44100, 1)) return false;
    bool first = true;
    const std::string changed = OggPages(readWhole(file)).changed([&](char* page) {
        // Past the 27 fixed bytes and one segment size, the rate follows 7 bytes of tag, 4 of
        // version and 1 of channels. Only the first page holds this packet; on later pages the
        // same offset would hit other data.
        if (first) setLittleEndian(page + 27 + 1 + 12, sampleRate);
        first = false;
    });
    std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
    return true;
}

bool writeLongOgg(const std::filesystem::path& file, std::uintmax_t bytes) {
    constexpr int kRate = 44100;
    // The constant seed makes the same noise on every run.
    std::mt19937 noise(1);
    std::vector<short> samples(2 * 60 * kRate);
    for (short& sample : samples)
        sample = short(int(noise() % 20000) - 10000);
    // The added extension makes libsndfile write Ogg whatever `file` is called.
    const std::filesystem::path link = file.string() + ".link.ogg";
    if (!writeSamples(link, kRate, 2, samples, 1.0)) return false;
    const OggPages pages(readWhole(link));
    std::filesystem::remove(link);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Only whole links are written, so the file never exceeds `bytes` and may fall short by less
    // than one link. Each link gets its own serial number at byte 14, as chained Ogg streams need
    // distinct ones.
    for (std::uint32_t serial = 1; std::uintmax_t(out.tellp()) + pages.size() <= bytes; ++serial)
        out << pages.changed([&](char* page) { setLittleEndian(page + 14, serial); });
    return bool(out);
}

void writeSparseEightBitWave(const std::filesystem::path& file, std::uintmax_t bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << waveHeader(44100, 1, 8, std::uint32_t(bytes - 44));
    // The stream above is a temporary, closed at the end of its statement, so the header is
    // written before the file grows. `bytes` must be at least 44. The added part reads as zeros.
    std::filesystem::resize_file(file, bytes);
}

}  // namespace vkr::test
