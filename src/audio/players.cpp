#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/medium.h"
#include "audio/midi_probe.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// The size is at most kLargestMediaFile, far inside int.
SDL_RWops* readFrom(const std::vector<char>& bytes) {
    static_assert(kLargestMediaFile <= std::uintmax_t(INT_MAX));
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

int loopsFor(bool repeat) {
    return repeat ? -1 : 0;
}

// SDL_mixer 2.6 renders a MIDI sound at FluidSynth's default gain (0.2) but plays MIDI music
// at its own full gain (1.2); this brings the sound up to the loudness of the same music.
// The output's samples are signed 16-bit (AudioOutput).
void raiseMidiSoundToMusicGain(Mix_Chunk& chunk) {
    constexpr int kGainRatio = 6;
    auto* samples = reinterpret_cast<Sint16*>(chunk.abuf);
    for (Uint32 i = 0; i < chunk.alen / sizeof(Sint16); ++i) {
        samples[i] = static_cast<Sint16>(std::clamp(samples[i] * kGainRatio, -32768, 32767));
    }
}

// File name and device type are only recorded until open().
//
// stop() and rewind() on a player that was never opened do nothing, although the
// media player they stand for raised an error there: on purpose, or a player who
// switched music off would get a stuck game at the script's first music stop.
class Player : public MediaPlayer {
  public:
    void setFileName(const std::filesystem::path& file) override { file_ = file; }
    void setDeviceType(DeviceType type) override { type_ = type; }

  protected:
    const std::filesystem::path& file() const { return file_; }
    DeviceType deviceType() const { return type_; }

    std::vector<char> readCheckedMedium() const { return readPlayableMedium(file_, type_); }

  private:
    std::filesystem::path file_;
    DeviceType type_ = DeviceType::Automatic;
};

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

// The mixer's music stream. A repeating play repeats inside the mixer (loops = -1), which
// is seamless also for MIDI, whose end SDL_mixer reports only seconds after the last note,
// when the synthesiser's tail has died away; and no end report can start again a play that
// was stopped, replaced or failed.
class MusicPlayer final : public Player {
  public:
    void open() override {
        music_.reset();  // ends whatever it was playing
        medium_ = readCheckedMedium();
        music_.reset(deviceType() == DeviceType::MidiSequencer
                         ? Mix_LoadMUSType_RW(readFrom(medium_), MUS_MID, SDL_TRUE)
                         : Mix_LoadMUS_RW(readFrom(medium_), SDL_TRUE));
        if (!music_) failToPlay(file(), Mix_GetError());
    }

    // A play that is on, or stopped part-way, goes on from there with the repetition it began with.
    void play(bool repeat) override {
        if (!music_) return;
        if (Mix_PlayingMusic()) {
            Mix_ResumeMusic();
        } else if (Mix_PlayMusic(music_.get(), loopsFor(repeat)) != 0) {
            failToPlay(file(), Mix_GetError());
        }
    }

    void stop() override {
        if (music_) Mix_PauseMusic();
    }
    void rewind() override {
        if (music_) Mix_HaltMusic();
    }
    bool isOpen() const override { return music_ != nullptr; }

  private:
    std::vector<char> medium_;  // music streams from it while it plays
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// A mixer channel of its own, so that it sounds over the music. The sound is decoded whole
// when it opens. A MIDI sound is rendered by FluidSynth then, since SDL_mixer's one music
// stream belongs to the music; the mixer waits meanwhile (some 0.25 s a minute of song).
class SoundPlayer final : public Player {
  public:
    explicit SoundPlayer(AudioOutput& output) : output_(output), channel_(output.claimChannel()) {}
    ~SoundPlayer() override { output_.releaseChannel(channel_); }

    void open() override {
        chunk_.reset();  // ends whatever it was playing
        const std::vector<char> medium = readCheckedMedium();
        chunk_.reset(Mix_LoadWAV_RW(readFrom(medium), SDL_TRUE));
        if (!chunk_) failToPlay(file(), Mix_GetError());
        if (looksLikeMidi(medium)) raiseMidiSoundToMusicGain(*chunk_);
    }

    // As the music's play: a play that is on, or stopped part-way, goes on from there.
    void play(bool repeat) override {
        if (!chunk_) return;
        if (Mix_Playing(channel_)) {
            Mix_Resume(channel_);
        } else if (Mix_PlayChannel(channel_, chunk_.get(), loopsFor(repeat)) < 0) {
            failToPlay(file(), Mix_GetError());
        }
    }

    void stop() override {
        if (chunk_) Mix_Pause(channel_);
    }
    void rewind() override {
        if (chunk_) Mix_HaltChannel(channel_);
    }
    bool isOpen() const override { return chunk_ != nullptr; }

  private:
    AudioOutput& output_;
    const int channel_;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
};

}  // namespace

// What open() would do to the file, short of keeping it: the checks of the
// medium, then the mixer's own reading of it.
std::optional<std::string> problemPlaying(const std::filesystem::path& file, MediaUse use,
                                          DeviceType device) {
    try {
        const std::vector<char> medium = readPlayableMedium(file, device);
        if (use == MediaUse::Music) {
            std::unique_ptr<Mix_Music, MusicDeleter> music(
                device == DeviceType::MidiSequencer
                    ? Mix_LoadMUSType_RW(readFrom(medium), MUS_MID, SDL_TRUE)
                    : Mix_LoadMUS_RW(readFrom(medium), SDL_TRUE));
            if (!music) failToPlay(file, Mix_GetError());
        } else {
            std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(
                Mix_LoadWAV_RW(readFrom(medium), SDL_TRUE));
            if (!chunk) failToPlay(file, Mix_GetError());
        }
    } catch (const MediaError& error) {
        return error.what();
    }
    return std::nullopt;
}

std::unique_ptr<MediaPlayer> makeMusicPlayer(AudioOutput&) {
    return std::make_unique<MusicPlayer>();
}

std::unique_ptr<MediaPlayer> makeSoundPlayer(AudioOutput& output) {
    return std::make_unique<SoundPlayer>(output);
}

}  // namespace vkr
