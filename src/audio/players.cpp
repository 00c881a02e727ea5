// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/players.h"

#include "audio/audio.h"
#include "audio/medium.h"
#include "scenario/errors.h"

namespace vkr {

MixerMusic loadMixerMusic(const std::filesystem::path& file) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) failToPlay(file, SDL_GetError());
    MixerMusic music(Mix_LoadMUS_RW(source, SDL_TRUE));
    if (!music) failToPlay(file, Mix_GetError());
    return music;
}

// What open() would do to the file, short of playing it: the checks of the medium, then, for
// a recording as music, the mixer's own reading of it.
std::optional<std::string> problemPlaying(const std::filesystem::path& file, MediaUse use,
                                          DeviceType device) {
    try {
        const CheckedMedium medium = checkMedium(file, use, device);
        if (use == MediaUse::Music && !medium.song) loadMixerMusic(file);
    } catch (const MediaError& error) {
        return error.what();
    }
    return std::nullopt;
}

}  // namespace vkr
