// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/sound_decoder.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>

#include "audio/audio_limits.h"

namespace vkr {
namespace {

constexpr std::size_t kBlockFrames = 4096;
// A song is rendered in shorter stretches: one may hold thousands of notes struck at once, and a
// cancelled decoding must end soon.
constexpr std::size_t kMidiBlockFrames = 512;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Recording = std::unique_ptr<SNDFILE, SndfileCloser>;

struct AudioStreamFreer {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

Recording openRecording(const std::filesystem::path& file, SF_INFO& info) {
    // libsndfile expects the format field to be zero when it opens a file for reading, so the
    // whole struct is cleared first.
    info = {};
    return Recording(sf_open(file.c_str(), SFM_READ, &info));
}

// Room for `more` samples: a sound whose length was declared short grows by halves, never past
// `mostSamples`, so that the memory it takes stays close to its length.
void makeRoom(std::vector<std::int16_t>& out, std::size_t more, std::size_t mostSamples) {
    const std::size_t needed = out.size() + more;
    if (needed <= out.capacity()) return;
    // With 1000 samples of capacity and 1100 needed this reserves 1500, or 1200 if that is
    // `mostSamples`. Callers keep `needed` within `mostSamples`, so the cap never leaves too
    // little room.
    out.reserve(std::min(std::max(needed, out.capacity() + out.capacity() / 2), mostSamples));
}

// Moves what the converter has ready to the end of `out`, which never grows past
// `mostSamples`; the rest is dropped.
void takeConverted(SDL_AudioStream* converter, std::vector<std::int16_t>& out,
                   std::size_t mostSamples) {
    // SDL counts bytes, two to a sample; a negative answer counts as nothing ready.
    const std::size_t ready = std::size_t(std::max(0, SDL_AudioStreamAvailable(converter))) / 2;
    // Cannot wrap below zero, since `out` never holds more than `mostSamples`.
    const std::size_t taken = std::min(ready, mostSamples - out.size());
    makeRoom(out, taken, mostSamples);
    const std::size_t before = out.size();
    out.resize(before + taken);
    const int got = SDL_AudioStreamGet(converter, out.data() + before, int(taken * 2));
    // Cuts the vector back to what was really delivered; a failed read (-1) restores its earlier
    // length.
    out.resize(before + std::size_t(std::max(0, got)) / 2);
}

}  // namespace

std::optional<RecordingInfo> describeRecording(const std::filesystem::path& file) {
    SF_INFO info;
    // The recording is closed again within this condition; `info` keeps what was read.
    if (!openRecording(file, info)) return std::nullopt;
    return RecordingInfo{info.samplerate, info.channels, info.frames};
}

std::vector<std::int16_t> decodeRecording(const std::filesystem::path& file, int sampleRate,
                                          std::size_t mostFrames,
                                          const std::atomic<bool>& cancelled) {
    std::vector<std::int16_t> out;
    SF_INFO info;
    const Recording recording = openRecording(file, info);
    // The channel count is checked before it is narrowed to Uint8 and sizes the block below.
    if (!recording || info.channels < 1 || info.channels > kMostChannels) return out;
    const std::unique_ptr<SDL_AudioStream, AudioStreamFreer> converter(SDL_NewAudioStream(
        AUDIO_S16SYS, Uint8(info.channels), info.samplerate, AUDIO_S16SYS, 2, sampleRate));
    if (!converter) return out;
    const std::size_t mostSamples = 2 * mostFrames;
    const double declared = double(info.frames) * sampleRate / info.samplerate;
    // Twice the frames for stereo, plus a block to spare: 44100 frames at 22050 Hz for a 44100 Hz
    // output reserve 2 * 88200 + 8192 = 184592 samples. Clamping comes before the cast, as the
    // header's frame count may be negative or huge.
    out.reserve(std::size_t(std::clamp(2 * declared + 2 * kBlockFrames, 0.0, double(mostSamples))));
    std::vector<std::int16_t> block(kBlockFrames * std::size_t(info.channels));
    while (!cancelled && out.size() < mostSamples) {
        const sf_count_t frames = sf_readf_short(recording.get(), block.data(), kBlockFrames);
        if (frames <= 0 ||
            SDL_AudioStreamPut(converter.get(), block.data(),
                               int(frames * info.channels * sizeof(std::int16_t))) != 0)
            break;
        takeConverted(converter.get(), out, mostSamples);
    }
    // The converter holds back some input while resampling; flushing releases it, or the sound
    // would lose its very end.
    SDL_AudioStreamFlush(converter.get());
    takeConverted(converter.get(), out, mostSamples);
    return out;
}

std::vector<std::int16_t> renderMidi(MidiSynth& synth, MidiSong song, std::size_t mostFrames,
                                     const std::atomic<bool>& cancelled) {
    std::vector<std::int16_t> out;
    // Read before the song is moved into the playback below.
    const double seconds = song.seconds + kLongestMidiTailSeconds;
    out.reserve(std::min(2 * std::size_t(seconds * synth.sampleRate()), 2 * mostFrames));
    MidiPlayback playback(synth, std::move(song));
    while (!cancelled && !playback.over() && out.size() < 2 * mostFrames) {
        // At least 1, because `out` holds whole stereo frames and is still below the limit.
        const std::size_t frames = std::min(kMidiBlockFrames, mostFrames - out.size() / 2);
        makeRoom(out, 2 * frames, 2 * mostFrames);
        const std::size_t before = out.size();
        out.resize(before + 2 * frames);
        // The last stretch may come back short, so the unused zeros are trimmed off: 200 frames
        // rendered of 512 keep 400 samples.
        out.resize(before + 2 * playback.render(out.data() + before, frames, false));
    }
    return out;
}

}  // namespace vkr
