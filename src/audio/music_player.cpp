// SPDX-License-Identifier: GPL-2.0-or-later
// The mixer's music stream: a recording streamed by SDL_mixer, or a MIDI song synthesised by
// the program on the mixer's music hook. A repeating play repeats inside the stream, without a
// gap; and no end report can start again a play that was stopped, replaced or failed.

#include <SDL_mixer.h>

#include <memory>
#include <mutex>

#include "audio/audio.h"
#include "audio/audio_messages.h"
#include "audio/medium.h"
#include "audio/midi_synth.h"
#include "audio/players.h"

namespace vkr {
namespace {

class MusicStream {
  public:
    virtual ~MusicStream() = default;
    // A play that is on, or stopped part-way, goes on from there with the repetition it began
    // with; otherwise it starts from the beginning.
    virtual void play(bool repeat) = 0;
    virtual void stop() = 0;
    virtual void rewind() = 0;
};

class RecordedMusic final : public MusicStream {
  public:
    RecordedMusic(std::filesystem::path file, MixerMusic music)
        : file_(std::move(file)), music_(std::move(music)) {}

    void play(bool repeat) override {
        if (Mix_PlayingMusic()) {
            Mix_ResumeMusic();
        } else if (Mix_PlayMusic(music_.get(), loopsFor(repeat)) != 0) {
            failToPlay(file_, Mix_GetError());
        }
    }
    void stop() override { Mix_PauseMusic(); }
    void rewind() override { Mix_HaltMusic(); }

  private:
    std::filesystem::path file_;
    MixerMusic music_;  // freeing it ends its play
};

// SDL_mixer calls the hook on its audio thread, holding the device's lock, where the song is
// rendered a bounded stretch at a time; the players' calls on the main thread wait at most for
// one such stretch.
class SynthesisedMusic final : public MusicStream {
  public:
    SynthesisedMusic(MidiSynth& synth, MidiSong song) : playback_(synth, std::move(song)) {
        Mix_HookMusic(&SynthesisedMusic::mix, this);
    }
    // Once unhooked, the mixer never calls it again.
    ~SynthesisedMusic() override { Mix_HookMusic(nullptr, nullptr); }

    void play(bool repeat) override {
        const std::lock_guard lock(mutex_);
        if (state_ == State::Stopped) {
            state_ = State::Playing;
        } else if (state_ == State::Idle || playback_.over()) {
            playback_.rewind();
            repeat_ = repeat;
            state_ = State::Playing;
        }
    }
    void stop() override {
        const std::lock_guard lock(mutex_);
        if (state_ == State::Playing && !playback_.over()) state_ = State::Stopped;
    }
    void rewind() override {
        const std::lock_guard lock(mutex_);
        playback_.rewind();
        state_ = State::Idle;
    }

  private:
    enum class State { Idle, Playing, Stopped };

    // The stream holds silence on entry.
    static void SDLCALL mix(void* self, Uint8* stream, int bytes) {
        auto& music = *static_cast<SynthesisedMusic*>(self);
        const std::lock_guard lock(music.mutex_);
        if (music.state_ != State::Playing) return;
        music.playback_.render(reinterpret_cast<std::int16_t*>(stream),
                               std::size_t(bytes) / (2 * sizeof(std::int16_t)), music.repeat_);
    }

    std::mutex mutex_;
    MidiPlayback playback_;
    State state_ = State::Idle;
    bool repeat_ = false;
};

class MusicPlayer final : public Player {
  public:
    explicit MusicPlayer(AudioOutput& output) : output_(output) {}

    void open() override {
        stream_.reset();  // ends whatever it was playing
        CheckedMedium medium = checkMedium(file(), MediaUse::Music, deviceType());
        if (medium.song) {
            stream_ = std::make_unique<SynthesisedMusic>(synth(), std::move(*medium.song));
        } else {
            stream_ = std::make_unique<RecordedMusic>(file(), loadMixerMusic(file()));
        }
    }

    void play(bool repeat) override {
        if (stream_) stream_->play(repeat);
    }
    void stop() override {
        if (stream_) stream_->stop();
    }
    void rewind() override {
        if (stream_) stream_->rewind();
    }
    bool isOpen() const override { return stream_ != nullptr; }

  private:
    MidiSynth& synth() {
        MidiSynth* synth = output_.musicSynth();
        if (!synth) failToPlay(file(), std::string(text::kNoSoundFont));
        return *synth;
    }

    AudioOutput& output_;
    std::unique_ptr<MusicStream> stream_;
};

}  // namespace

std::unique_ptr<MediaPlayer> makeMusicPlayer(AudioOutput& output) {
    return std::make_unique<MusicPlayer>(output);
}

}  // namespace vkr
