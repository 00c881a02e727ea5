// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/stream_format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vkr {
namespace {

// Chunks looked through for the format of a WAV file (real files put it and the samples first,
// or after a few chunks of notes).
constexpr int kMostChunksBeforeTheSamples = 64;
constexpr std::int64_t kOpusRate = 48000;

using Bytes = std::array<unsigned char, 64>;

std::string_view textAt(const Bytes& bytes, std::size_t offset, std::size_t length) {
    return {reinterpret_cast<const char*>(bytes.data()) + offset, length};
}

std::uint32_t littleEndian(const Bytes& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[offset + i];
    return value;
}

// Reads up to the size of `bytes` from `offset`; what the file does not hold stays zero.
Bytes readAt(std::istream& in, std::uint64_t offset) {
    Bytes bytes{};
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    in.clear();
    return bytes;
}

std::uint64_t sizeOf(std::istream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    return std::uint64_t(std::max<std::streamoff>(0, in.tellg()));
}

// The chunks up to the samples must lie inside the file (the samples may be declared longer
// than the file holds: what it holds plays). SDL_mixer allocates a list chunk whole before it
// reads it, as large as the file says.
std::optional<StreamFormat> waveFormat(std::istream& in) {
    const std::uint64_t fileSize = sizeOf(in);
    std::optional<StreamFormat> format;
    std::uint64_t chunk = 12;
    for (int i = 0; i < kMostChunksBeforeTheSamples && chunk + 8 <= fileSize; ++i) {
        const Bytes header = readAt(in, chunk);
        const std::uint32_t size = littleEndian(header, 4, 4);
        if (textAt(header, 0, 4) == "data") return format;
        if (chunk + 8 + size > fileSize) return StreamFormat{.damaged = true};
        if (textAt(header, 0, 4) == "fmt " && size >= 16)
            format = StreamFormat{littleEndian(header, 12, 4), littleEndian(header, 10, 2)};
        chunk += 8 + std::uint64_t{size} + (size & 1);
    }
    return format;
}

// The first packet of the first page: Vorbis' or Opus' identification header.
std::optional<StreamFormat> oggFormat(const Bytes& page) {
    const std::size_t packet = 27 + std::size_t{page[26]};
    if (packet + 16 > page.size()) return std::nullopt;
    if (textAt(page, packet, 7) == "\x01vorbis")
        return StreamFormat{littleEndian(page, packet + 12, 4), page[packet + 11]};
    if (textAt(page, packet, 8) == "OpusHead") return StreamFormat{kOpusRate, page[packet + 9]};
    return std::nullopt;
}

// STREAMINFO, the first metadata block: 20 bits of rate, then 3 bits of channels less one.
std::optional<StreamFormat> flacFormat(const Bytes& bytes) {
    if ((bytes[4] & 0x7F) != 0) return std::nullopt;
    const std::int64_t rate = (bytes[18] << 12) | (bytes[19] << 4) | (bytes[20] >> 4);
    return StreamFormat{rate, ((bytes[20] >> 1) & 0x07) + 1};
}

}  // namespace

std::optional<StreamFormat> readStreamFormat(std::istream& in) {
    const Bytes start = readAt(in, 0);
    if (textAt(start, 0, 4) == "RIFF" && textAt(start, 8, 4) == "WAVE") return waveFormat(in);
    if (textAt(start, 0, 4) == "OggS") return oggFormat(start);
    if (textAt(start, 0, 4) == "fLaC") return flacFormat(start);
    return std::nullopt;
}

}  // namespace vkr
