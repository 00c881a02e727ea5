#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "audio/audio_messages.h"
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

bool openDevice() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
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
    // Debian's SDL_mixer also has Timidity, which takes MIDI over whenever FluidSynth cannot
    // and a timidity.cfg exists; it would sound different, so MIDI stays with FluidSynth.
    SDL_SetHint("SDL_MIXER_DISABLE_TIMIDITY", "1");
    useGeneralMidiSoundFont();
    if (!openDevice()) fallBackToDummyDriver();
}

AudioOutput::~AudioOutput() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::silent() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::string(driver) == "dummy";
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
