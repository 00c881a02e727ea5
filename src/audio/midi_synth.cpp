// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vkr {
namespace {

// FluidSynth renders 64 frames at a time; events are sent between such blocks.
constexpr std::size_t kBlockFrames = 64;
// A burst of more events at one moment is spread over the next blocks, so that no block takes
// long: a song's setup at its start is some hundred events.
constexpr int kMostEventsPerBlock = 256;
// What SDL_mixer plays its MIDI music at (FluidSynth's default is 0.2).
constexpr float kGain = 1.2f;

}  // namespace

std::unique_ptr<MidiSynth> MidiSynth::open(int sampleRate, const std::string& soundFonts) {
    // FluidSynth warns on the standard error of every note past its polyphony; errors stay.
    static const bool quiet = [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        return true;
    }();
    (void)quiet;
    std::unique_ptr<MidiSynth> synth(new MidiSynth(sampleRate));
    if (!synth->synth_) return nullptr;
    std::istringstream paths(soundFonts);
    bool loaded = false;
    for (std::string path; std::getline(paths, path, ';');)
        loaded = fluid_synth_sfload(synth->synth_, path.c_str(), 1) != FLUID_FAILED || loaded;
    return loaded ? std::move(synth) : nullptr;
}

MidiSynth::MidiSynth(int sampleRate) : sampleRate_(sampleRate), settings_(new_fluid_settings()) {
    if (!settings_) return;
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    synth_ = new_fluid_synth(settings_);
    if (synth_) fluid_synth_set_gain(synth_, kGain);
}

MidiSynth::~MidiSynth() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

MidiPlayback::MidiPlayback(MidiSynth& synth, MidiSong song)
    : synth_(synth),
      song_(std::move(song)),
      // At least one frame: a song starts again no more often than once a frame.
      endFrame_(std::max<std::uint64_t>(1, std::llround(song_.seconds * synth.sampleRate()))) {
    fluid_synth_system_reset(synth_.get());
}

std::size_t MidiPlayback::render(std::int16_t* out, std::size_t frames, bool repeat) {
    std::size_t done = 0;
    while (done < frames && !over_) {
        if (frame_ >= endFrame_) {
            if (repeat) {
                rewind();
            } else if (fluid_synth_get_active_voice_count(synth_.get()) == 0 ||
                       frame_ >= endFrame_ + kLongestMidiTailSeconds * synth_.sampleRate()) {
                over_ = true;
                break;
            }
        }
        sendDueEvents();
        std::size_t block = std::min(kBlockFrames, frames - done);
        if (frame_ < endFrame_) block = std::min<std::uint64_t>(block, endFrame_ - frame_);
        std::int16_t* at = out + 2 * done;
        fluid_synth_write_s16(synth_.get(), int(block), at, 0, 2, at, 1, 2);
        done += block;
        frame_ += block;
    }
    return done;
}

void MidiPlayback::rewind() {
    fluid_synth_system_reset(synth_.get());
    next_ = 0;
    frame_ = 0;
    over_ = false;
}

void MidiPlayback::sendDueEvents() {
    const double now = double(frame_) / synth_.sampleRate();
    for (int sent = 0; sent < kMostEventsPerBlock && next_ < song_.events.size() &&
                       song_.events[next_].seconds <= now;
         ++sent)
        send(song_.events[next_++]);
}

void MidiPlayback::send(const MidiEvent& event) {
    fluid_synth_t* synth = synth_.get();
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, event.data1);
            break;
        case 0x90:
            if (event.data2 == 0) {
                fluid_synth_noteoff(synth, channel, event.data1);
            } else {
                fluid_synth_noteon(synth, channel, event.data1, event.data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, event.data1, event.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, event.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, event.data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, (event.data2 << 7) | event.data1);
            break;
        default:  // system exclusive
            fluid_synth_sysex(synth,
                              reinterpret_cast<const char*>(song_.sysex.data()) + event.sysexStart,
                              int(event.sysexLength), nullptr, nullptr, nullptr, 0);
    }
}

}  // namespace vkr
