// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/medium.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "audio/audio_limits.h"
#include "audio/audio_messages.h"
#include "audio/sound_decoder.h"
#include "audio/stream_format.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// MediaError messages are UTF-8 in std::string, while u8string() gives char8_t, so the bytes are
// copied over one by one, unchanged.
std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// For a file whose size or contents cannot be had at all; failToPlay is for one that was reached
// but is refused, and adds a reason.
[[noreturn]] void failToOpen(const std::filesystem::path& file) {
    throw MediaError(std::string(text::kMediumUnopenableStart) + utf8(file) +
                     std::string(text::kMediumUnopenableEnd));
}

// Builds one piece of a message round a number; messages with several numbers chain calls, passing
// "" as the start of the later pieces. With 16 and " МБ." it ends in "16 МБ.".
std::string said(std::string_view start, auto number, std::string_view end) {
    return std::string(start) + std::to_string(number) + std::string(end);
}

// The size from the file system: a sparse file of gigabytes is refused without being read.
std::uintmax_t sizeWithin(const std::filesystem::path& file, int megabytes) {
    // The error_code overload keeps a missing file or a directory from throwing filesystem_error,
    // so callers see MediaError alone.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) failToOpen(file);
    if (size == 0) failToPlay(file, std::string(text::kMediumEmpty));
    // The limit itself still passes: with 16 megabytes, 16777216 bytes are accepted and one more
    // is refused.
    if (size > (std::uintmax_t(megabytes) << 20))
        failToPlay(file, said(text::kMediumTooLargeStart, megabytes, text::kMediumTooLargeEnd));
    return size;
}

// The buffer is allocated at full size up front, so `size` must already have been bounded by
// sizeWithin.
std::vector<char> readAll(std::ifstream& in, std::uintmax_t size) {
    std::vector<char> bytes(static_cast<std::size_t>(size));
    // checkMedium has already read the first bytes to recognise the format, so reading starts over
    // from the top.
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that changed meanwhile gives what could be read of it.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Applies the tighter MIDI size limit before the file is read into memory, then turns each
// MidiFault into its message. Only the length of music is checked here; checkMedium checks that of
// sounds.
MidiSong checkedSong(const std::filesystem::path& file, std::ifstream& in, MediaUse use) {
    auto read = readMidiSong(readAll(in, sizeWithin(file, kLargestMidiFileMegabytes)));
    if (const MidiFault* fault = std::get_if<MidiFault>(&read)) {
        // No case needs a break: failToPlay never returns. Past the switch, `read` therefore holds
        // a song.
        switch (*fault) {
            case MidiFault::TooManyTracks:
                failToPlay(
                    file, said(text::kMidiTooManyTracksStart, kMostMidiTracks, text::kSentenceEnd));
            case MidiFault::TooManyEvents:
                failToPlay(
                    file, said(text::kMidiTooManyEventsStart, kMostMidiEvents, text::kSentenceEnd));
            case MidiFault::Unplayable:
                failToPlay(file, std::string(text::kMediumNotPlayableMidi));
        }
    }
    const MidiSong& song = std::get<MidiSong>(read);
    // Three hours are 10800 seconds; a song of just that length is still accepted.
    if (use == MediaUse::Music && song.seconds > kLongestMidiMusicHours * 3600.0) {
        failToPlay(file,
                   said(text::kMusicTooLongStart, kLongestMidiMusicHours, text::kMusicTooLongEnd));
    }
    return std::get<MidiSong>(std::move(read));
}

// Both ranges include their ends: 8000 Hz and 8 channels pass, while 7999 Hz, no channels or 9
// channels are refused.
void checkFormat(const std::filesystem::path& file, std::int64_t sampleRate,
                 std::int64_t channels) {
    if (sampleRate < kLowestSampleRate || sampleRate > kHighestSampleRate) {
        failToPlay(file, said(text::kSampleRateStart, sampleRate, text::kSampleRateMiddle) +
                             said("", kLowestSampleRate, text::kSampleRateTo) +
                             said("", kHighestSampleRate, text::kSampleRateEnd));
    }
    if (channels < 1 || channels > kMostChannels) {
        failToPlay(file, said(text::kChannelsStart, channels, text::kChannelsMiddle) +
                             said("", kMostChannels, text::kSentenceEnd));
    }
}

[[noreturn]] void failAsTooLongASound(const std::filesystem::path& file) {
    failToPlay(file, said(text::kSoundTooLongStart, kLongestSoundMinutes, text::kSoundTooLongEnd));
}

// A sound is decoded whole: libsndfile must know it, and its length must be within the limit.
void checkRecordingAsASound(const std::filesystem::path& file) {
    const std::optional<RecordingInfo> recording = describeRecording(file);
    if (!recording) failToPlay(file, std::string(text::kSoundUnrecognised));
    // Comes before the length check, which multiplies by the sample rate: once that is in range,
    // the product is at most 600 * 384000 = 230400000.
    checkFormat(file, recording->sampleRate, recording->channels);
    // Compared in frames, without division: at 44100 Hz ten minutes are 600 * 44100 = 26460000
    // frames, and one more is too long.
    if (recording->frames > kLongestSoundMinutes * 60 * recording->sampleRate)
        failAsTooLongASound(file);
}

}  // namespace

CheckedMedium checkMedium(const std::filesystem::path& file, MediaUse use, DeviceType device) {
    sizeWithin(file, kLargestMediaFileMegabytes);
    std::ifstream in(file, std::ios::binary);
    if (!in) failToOpen(file);
    // Twelve bytes reach just past the "RMID" that looksLikeMidi seeks at offset 8. A shorter file
    // leaves fewer bytes, and the signature tests then simply fail.
    std::vector<char> start(12);
    in.read(start.data(), std::streamsize(start.size()));
    start.resize(std::size_t(in.gcount()));
    // A file under twelve bytes leaves the stream failed, and every later seek or read on it would
    // fail too.
    in.clear();
    // MIDI goes to the synthesiser, and the sequencer plays nothing else.
    if (device == DeviceType::MidiSequencer || looksLikeMidi(start)) {
        CheckedMedium medium{file, checkedSong(file, in, use)};
        if (use == MediaUse::Sound && medium.song->seconds > kLongestSoundMinutes * 60.0)
            failAsTooLongASound(file);
        return medium;
    }
    // Music in a format not recognised here passes without a check of rate or channels; a sound
    // must still get through checkRecordingAsASound.
    if (const std::optional<StreamFormat> format = readStreamFormat(in)) {
        if (format->damaged) failToPlay(file, std::string(text::kMediumDamaged));
        checkFormat(file, format->sampleRate, format->channels);
    }
    if (use == MediaUse::Sound) checkRecordingAsASound(file);
    return {file, std::nullopt};
}

void failToPlay(const std::filesystem::path& file, const std::string& reason) {
    throw MediaError(std::string(text::kMediumUnplayableStart) + utf8(file) +
                     std::string(text::kMediumUnplayableMiddle) + reason);
}

}  // namespace vkr
