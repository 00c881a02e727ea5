#pragma once
// The program's sound output on SDL_mixer and the game window's two media
// players on it: music on the mixer's one music stream, sounds on a mixer
// channel of their own, so that both play at once.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/media_player.h"

namespace vkr {

// Opens the audio device once for the whole program; it must outlive every
// player made on it. MIDI is synthesised by FluidSynth with Debian's General
// MIDI sound font. When no audio device can be opened the output falls back
// to SDL's dummy driver, so the game plays on silently instead of failing at
// every music line. Throws MediaError when not even that driver opens.
class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when the output goes to no device (the dummy driver).
    bool silent() const;

    // A mixer channel for one sound player alone, and its return.
    int claimChannel();
    void releaseChannel(int channel);

  private:
    std::vector<bool> channelsClaimed_;
};

// SDL_mixer has a single music stream: make one music player at a time.
std::unique_ptr<MediaPlayer> makeMusicPlayer(AudioOutput& output);
std::unique_ptr<MediaPlayer> makeSoundPlayer(AudioOutput& output);

// Why a player of `use` set to `device` would fail to open the file, in the
// words of its error; none when it would open it. Needs an open output.
std::optional<std::string> problemPlaying(const std::filesystem::path& file, MediaUse use,
                                          DeviceType device);

}  // namespace vkr
