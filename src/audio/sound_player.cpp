// SPDX-License-Identifier: GPL-2.0-or-later
// A sound on a mixer channel of its own, so that it sounds over the music. It is decoded whole,
// on a thread of its own: open() checks the file and returns at once, and a play asked for
// meanwhile starts when the sound is ready (some milliseconds for a sound of a few seconds).

#include <SDL_mixer.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_limits.h"
#include "audio/medium.h"
#include "audio/midi_synth.h"
#include "audio/players.h"
#include "audio/sound_decoder.h"

namespace vkr {
namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

class SoundPlayer final : public Player {
  public:
    explicit SoundPlayer(AudioOutput& output) : output_(output), channel_(output.claimChannel()) {}
    ~SoundPlayer() override {
        close();
        output_.releaseChannel(channel_);
    }

    void open() override {
        close();  // ends whatever it was playing
        CheckedMedium medium = checkMedium(file(), MediaUse::Sound, deviceType());
        opened_ = true;
        cancelled_ = false;
        decoding_ = std::thread([this, medium = std::move(medium)]() mutable {
            becomeReady(decode(std::move(medium)));
        });
    }

    // As the music's play: a play that is on, or stopped part-way, goes on from there.
    void play(bool repeat) override {
        const std::lock_guard lock(mutex_);
        if (!opened_) return;
        if (!chunk_) {
            waitingPlay_ = repeat;
        } else if (Mix_Playing(channel_)) {
            Mix_Resume(channel_);
        } else if (Mix_PlayChannel(channel_, chunk_.get(), loopsFor(repeat)) < 0) {
            failToPlay(file(), Mix_GetError());
        }
    }

    void stop() override {
        const std::lock_guard lock(mutex_);
        waitingPlay_.reset();
        if (chunk_) Mix_Pause(channel_);
    }
    void rewind() override {
        const std::lock_guard lock(mutex_);
        waitingPlay_.reset();
        if (chunk_) Mix_HaltChannel(channel_);
    }
    bool isOpen() const override { return opened_; }

  private:
    // On the decoding thread.
    std::vector<std::int16_t> decode(CheckedMedium medium) {
        const int rate = output_.sampleRate();
        const std::size_t mostFrames = std::size_t(kLongestSoundMinutes) * 60 * rate;
        if (!medium.song) return decodeRecording(medium.file, rate, mostFrames, cancelled_);
        if (!synth_) synth_ = MidiSynth::open(rate, output_.soundFonts());
        if (!synth_) return {};
        return renderMidi(*synth_, std::move(*medium.song), mostFrames, cancelled_);
    }

    void becomeReady(std::vector<std::int16_t> samples) {
        const std::lock_guard lock(mutex_);
        if (cancelled_ || samples.empty()) return;
        samples_ = std::move(samples);
        chunk_.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()),
                                       Uint32(samples_.size() * sizeof(std::int16_t))));
        if (chunk_ && waitingPlay_ && !output_.silenced())
            Mix_PlayChannel(channel_, chunk_.get(), loopsFor(*waitingPlay_));
        waitingPlay_.reset();
    }

    void close() {
        cancelled_ = true;
        if (decoding_.joinable()) decoding_.join();
        chunk_.reset();  // halts the channel if it plays the sound
        samples_ = {};
        waitingPlay_.reset();
        opened_ = false;
    }

    AudioOutput& output_;
    const int channel_;
    std::unique_ptr<MidiSynth> synth_;  // for MIDI sounds, only ever used by the decoding thread
    std::thread decoding_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    bool opened_ = false;
    std::optional<bool> waitingPlay_;    // asked for before the sound was ready: with repetition?
    std::vector<std::int16_t> samples_;  // the chunk plays from them
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
};

}  // namespace

std::unique_ptr<MediaPlayer> makeSoundPlayer(AudioOutput& output) {
    return std::make_unique<SoundPlayer>(output);
}

}  // namespace vkr
