// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// MIDI songs synthesised by FluidSynth with the General MIDI sound font, a
// short stretch at a time. The program sequences the song itself (FluidSynth's
// own MIDI player retries a song it cannot load without end, inside the render
// call), so that every render call returns after a bounded amount of work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/midi_song.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace vkr {

// How long the last notes of a song that does not repeat may ring on.
inline constexpr double kLongestMidiTailSeconds = 3;

// A synthesiser at the output's rate, its sound font loaded: kept from song to song.
class MidiSynth {
  public:
    // soundFonts: the paths SDL_mixer is set to, separated by ";". None when no synthesiser
    // can be made or none of the sound fonts loads.
    static std::unique_ptr<MidiSynth> open(int sampleRate, const std::string& soundFonts);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    int sampleRate() const { return sampleRate_; }
    fluid_synth_t* get() const { return synth_; }

  private:
    explicit MidiSynth(int sampleRate);

    int sampleRate_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

// One song played on a synthesiser into 16-bit stereo frames.
class MidiPlayback {
  public:
    MidiPlayback(MidiSynth& synth, MidiSong song);

    // Renders up to `frames` frames into `out`; fewer once the song is over. A repeating play
    // starts again at the song's end, the synthesiser reset as for a new song; one that does not
    // repeat lets the last notes die away (three seconds at most) and is then over.
    std::size_t render(std::int16_t* out, std::size_t frames, bool repeat);

    bool over() const { return over_; }
    // Back to the song's start, every note silenced.
    void rewind();

  private:
    void sendDueEvents();
    void send(const MidiEvent& event);

    MidiSynth& synth_;
    MidiSong song_;
    std::uint64_t endFrame_;
    std::size_t next_ = 0;
    std::uint64_t frame_ = 0;
    bool over_ = false;
};

}  // namespace vkr
