// SPDX-License-Identifier: GPL-2.0-or-later
#include "midi_for_web.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/medium.h"
#include "scenario/errors.h"

namespace vkr {
namespace {

// Writes a song's events again as a standard MIDI file with one track. webMidiFileOf checks a file
// and hands its song to webMidiFile, which passes the events to a TrackWriter and puts the chunk
// headers round its bytes. The writer carries the time from one event to the next, so events must
// be added in song order and endedAt called once, last, as it moves the bytes out.
constexpr int kTicksPerQuarter = 500;
constexpr std::uint32_t kMicrosecondsPerQuarter = 500000;

void appendBigEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

// Seven bits go into each byte, highest group first, with the top bit set on all but the last: 200
// becomes 0x81 0x48. Zero still gives one byte.
void appendQuantity(std::string& bytes, std::uint32_t value) {
    std::string groups(1, char(value & 0x7F));
    while (value >>= 7)
        groups.insert(groups.begin(), char(0x80 | (value & 0x7F)));
    bytes += groups;
}

// Program change and channel pressure carry one data byte.
int dataBytesOf(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

void appendMessage(std::string& track, const MidiSong& song, const MidiEvent& event) {
    track += char(event.status);
    if (event.status == 0xF0) {
        // The length written counts the closing 0xF7 too, hence one more than the stored data.
        appendQuantity(track, event.sysexLength + 1);
        track.append(song.sysex.begin() + event.sysexStart,
                     song.sysex.begin() + event.sysexStart + event.sysexLength);
        track += char(0xF7);
        return;
    }
    track += char(event.data1);
    if (dataBytesOf(event.status) == 2) track += char(event.data2);
}

std::uint64_t millisecondOf(double seconds) {
    return static_cast<std::uint64_t>(std::llround(seconds * 1000));
}

// The events, each with the time from the one before, in milliseconds.
class TrackWriter {
  public:
    void add(const MidiSong& song, const MidiEvent& event) {
        // Time never runs backwards here. The 33rd event due at millisecond 10 moves to 11, and
        // later ones due at 10 follow it there, since now_ is then 11.
        std::uint64_t at = std::max(millisecondOf(event.seconds), now_);
        if (at == now_ && sentNow_ == kMostWebMidiEventsPerMillisecond) ++at;
        if (at != now_) sentNow_ = 0;
        appendQuantity(track_, std::uint32_t(at - now_));
        appendMessage(track_, song, event);
        now_ = at;
        ++sentNow_;
    }

    std::string endedAt(std::uint64_t end) {
        appendQuantity(track_, std::uint32_t(std::max(end, now_) - now_));
        track_ += {char(0xFF), 0x2F, 0};
        return std::move(track_);
    }

  private:
    std::string track_;
    std::uint64_t now_ = 0;
    int sentNow_ = 0;
};

}  // namespace

std::string webMidiFile(const MidiSong& song) {
    TrackWriter writer;
    for (const MidiEvent& event : song.events)
        writer.add(song, event);
    std::string track = {0, char(0xFF), 0x51, 3};
    appendBigEndian(track, kMicrosecondsPerQuarter, 3);
    track += writer.endedAt(std::max<std::uint64_t>(1, millisecondOf(song.seconds)));
    std::string file = "MThd";
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2);  // format 0: one track
    appendBigEndian(file, 1, 2);
    appendBigEndian(file, kTicksPerQuarter, 2);
    file += "MTrk";
    // The length covers the tempo event and the end of track, so it is taken once the track is
    // complete.
    appendBigEndian(file, std::uint32_t(track.size()), 4);
    return file + track;
}

std::optional<std::string> webMidiFileOf(const std::filesystem::path& file) {
    try {
        const CheckedMedium medium = checkMedium(file, MediaUse::Music, DeviceType::Automatic);
        if (medium.song) return webMidiFile(*medium.song);
    } catch (const MediaError&) {
    }
    return std::nullopt;
}

}  // namespace vkr
