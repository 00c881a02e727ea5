// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's sound output on SDL_mixer and the game window's two media
// players on it: music on the mixer's one music stream, sounds on a mixer
// channel of their own, so that both play at once.

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/media_player.h"

namespace vkr {

class MidiSynth;

// Opens the audio device once for the whole program; it must outlive every
// player made on it. Its samples are always signed 16-bit stereo. MIDI is
// synthesised by FluidSynth with Debian's General MIDI sound font. When no
// audio device can be opened the output falls back to SDL's dummy driver, so
// the game plays on silently instead of failing at every music line. Throws
// MediaError when not even that driver opens.
class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when the output goes to no device (the dummy driver).
    bool silent() const;
    int sampleRate() const;
    // The General MIDI sound fonts, separated by ";".
    std::string soundFonts() const;

    // The synthesiser of MIDI music, for the one music player; its sound font starts loading in
    // the background when the output opens. Null when no sound font loads.
    MidiSynth* musicSynth();

    // A mixer channel for one sound player alone, and its return.
    int claimChannel();
    void releaseChannel(int channel);

    // Stops every play for good, for a program that ends now: nothing is heard afterwards,
    // not even a sound that was still being decoded.
    void silence();
    bool silenced() const { return silenced_; }

  private:
    std::future<std::unique_ptr<MidiSynth>> loadingMusicSynth_;
    std::unique_ptr<MidiSynth> musicSynth_;
    std::vector<bool> channelsClaimed_;
    std::atomic<bool> silenced_{false};
};

// SDL_mixer has a single music stream: make one music player at a time.
std::unique_ptr<MediaPlayer> makeMusicPlayer(AudioOutput& output);
std::unique_ptr<MediaPlayer> makeSoundPlayer(AudioOutput& output);

// Why a player of `use` set to `device` would fail to open the file, in the
// words of its error; none when it would open it. Needs an open output.
std::optional<std::string> problemPlaying(const std::filesystem::path& file, MediaUse use,
                                          DeviceType device);

}  // namespace vkr
