// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the audio layer plays at most: past these a file is refused, said in
// its message, before any decoder or synthesiser sees it. The MIDI limits
// keep every real song of the public MIDI test sets (at most 16 tracks,
// 15 138 events, 58 minutes); what lies past them are files made to break
// players.

#include <cstddef>
#include <cstdint>

namespace vkr {

// A MIDI file is read whole and parsed before it plays.
inline constexpr int kLargestMidiFileMegabytes = 16;
inline constexpr std::uintmax_t kLargestMidiFile = std::uintmax_t(kLargestMidiFileMegabytes) << 20;
inline constexpr int kMostMidiTracks = 1024;
inline constexpr std::size_t kMostMidiEvents = 1'000'000;
inline constexpr int kLongestMidiMusicHours = 3;

// A sound is decoded whole before it plays: ten minutes are some 100 MB.
inline constexpr int kLongestSoundMinutes = 10;

// Sample rates and channels a recording may have, as music or as a sound.
inline constexpr std::int64_t kLowestSampleRate = 8000;
inline constexpr std::int64_t kHighestSampleRate = 384000;
inline constexpr std::int64_t kMostChannels = 8;

}  // namespace vkr
