// SPDX-License-Identifier: GPL-2.0-or-later
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "audio/audio_messages.h"
#include "audio/midi_synth.h"
#include "scenario/errors.h"

namespace vkr {
namespace {

// What timgm6mb-soundfont installs; Debian's alternatives may point them at
// another General MIDI font.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

void useGeneralMidiSoundFont() {
    const auto* found =
        std::find_if(std::begin(kSoundFonts), std::end(kSoundFonts),
                     [](const char* path) { return std::filesystem::exists(path); });
    // Without one, SDL_mixer's own default stays and a MIDI file fails to open, saying why.
    if (found != std::end(kSoundFonts)) Mix_SetSoundFonts(*found);
}

// Only the rate may differ from what is asked: SDL converts the rest for the device.
bool openDevice() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 2048, nullptr,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
}

void fallBackToDummyDriver() {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "No audio device (%s); playing silently.", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Only an override outranks an SDL_AUDIODRIVER from the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = openDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        throw MediaError(std::string(text::kNoSoundOutput) + SDL_GetError());
    }
}

}  // namespace

AudioOutput::AudioOutput() {
    SDL_SetMainReady();
    // SDL would turn SIGINT and SIGTERM into quit events that nobody reads, and
    // the program could then no longer be ended from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    useGeneralMidiSoundFont();
    if (!openDevice()) fallBackToDummyDriver();
    loadingMusicSynth_ = std::async(
        std::launch::async,
        [rate = sampleRate(), fonts = soundFonts()] { return MidiSynth::open(rate, fonts); });
}

AudioOutput::~AudioOutput() {
    if (loadingMusicSynth_.valid()) loadingMusicSynth_.wait();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::silent() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::string(driver) == "dummy";
}

int AudioOutput::sampleRate() const {
    int rate = MIX_DEFAULT_FREQUENCY;
    Mix_QuerySpec(&rate, nullptr, nullptr);
    return rate;
}

std::string AudioOutput::soundFonts() const {
    const char* fonts = Mix_GetSoundFonts();
    return fonts ? fonts : "";
}

MidiSynth* AudioOutput::musicSynth() {
    if (loadingMusicSynth_.valid()) musicSynth_ = loadingMusicSynth_.get();
    return musicSynth_.get();
}

void AudioOutput::silence() {
    silenced_ = true;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

int AudioOutput::claimChannel() {
    const auto free = std::find(channelsClaimed_.begin(), channelsClaimed_.end(), false);
    const int channel = static_cast<int>(free - channelsClaimed_.begin());
    if (free == channelsClaimed_.end()) {
        channelsClaimed_.push_back(true);
        if (Mix_AllocateChannels(-1) < channel + 1) Mix_AllocateChannels(channel + 1);
    } else {
        *free = true;
    }
    return channel;
}

void AudioOutput::releaseChannel(int channel) {
    channelsClaimed_.at(channel) = false;
}

}  // namespace vkr
