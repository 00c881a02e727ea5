// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A standard MIDI file read into the events a synthesiser plays, timed in
// seconds, before any synthesiser sees it: a song that passes is one the
// player can play without end or harm, whatever its file held.

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace vkr {

struct MidiEvent {
    double seconds = 0;  // from the start of the song
    // A channel message's status byte, or 0xF0 for a system exclusive message.
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    // A system exclusive message's bytes in MidiSong::sysex, without F0 and the closing F7.
    std::uint32_t sysexStart = 0;
    std::uint32_t sysexLength = 0;
};

struct MidiSong {
    std::vector<MidiEvent> events;  // in the order they play
    std::vector<std::uint8_t> sysex;
    double seconds = 0;  // its length: when its last event comes, end of track included
};

enum class MidiFault {
    Unplayable,  // not MIDI, damaged, SMPTE time, a tempo of 0, or no length at all
    TooManyTracks,
    TooManyEvents,
};

// "MThd", or RIFF "RMID" (a MIDI file wrapped, which is not read).
bool looksLikeMidi(std::span<const char> bytes);

// Reads the tracks the header announces (kMostMidiTracks at most) with up to
// kMostMidiEvents events in all. Running status survives meta and system
// exclusive events and system messages are passed over, as most players do;
// a file cut inside its last event keeps the events before.
std::variant<MidiSong, MidiFault> readMidiSong(std::span<const char> bytes);

}  // namespace vkr
