#pragma once
// Whether FluidSynth can play a MIDI song: what must hold before SDL_mixer
// is asked to repeat it.

#include <span>

namespace vkr {

// "MThd" or RIFF "RMID": what SDL_mixer hands to its MIDI synthesiser.
bool looksLikeMidi(std::span<const char> bytes);

// True when FluidSynth parses the song and it lasts some time. SDL_mixer 2.6
// repeats MIDI inside FluidSynth's player, which retries a song it cannot
// parse, or one of no length, without end: on the audio thread, with the mixer
// locked, so the whole program would hang.
bool fluidSynthCanPlay(std::span<const char> song);

}  // namespace vkr
