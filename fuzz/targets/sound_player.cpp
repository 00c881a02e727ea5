// SPDX-License-Identifier: GPL-2.0-or-later
// A sound file as the sound player checks and decodes it, for both device types, the decoding
// cut at a second (the player's own limit is ten minutes). Only the program's errors may end a
// check; what is decoded is whole stereo frames, never past the cut.

#include <atomic>
#include <memory>

#include "audio/audio.h"
#include "audio/medium.h"
#include "audio/midi_synth.h"
#include "audio/sound_decoder.h"
#include "audio_checks.h"
#include "fuzz_support.h"

namespace vkr::fuzz {
namespace {

constexpr int kRate = 44100;
constexpr std::size_t kMostFrames = kRate;

MidiSynth& synth() {
    static const std::unique_ptr<MidiSynth> synth = [] {
        static const AudioOutput output;  // sets the General MIDI sound font
        return MidiSynth::open(kRate, output.soundFonts());
    }();
    require(synth != nullptr, "no General MIDI sound font");
    return *synth;
}

void decode(const std::filesystem::path& file, DeviceType device) {
    CheckedMedium medium;
    if (!guarded([&] { medium = checkMedium(file, MediaUse::Sound, device); })) return;
    const std::atomic<bool> cancelled{false};
    const std::vector<std::int16_t> samples =
        medium.song ? renderMidi(synth(), std::move(*medium.song), kMostFrames, cancelled)
                    : decodeRecording(file, kRate, kMostFrames, cancelled);
    require(samples.size() % 2 == 0 && samples.size() <= 2 * kMostFrames,
            "decoded samples of broken frames, or past the cut");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::filesystem::path& file = writeMedium(asBytes(data, size));
        for (const vkr::DeviceType device : kDeviceTypes)
            decode(file, device);
    });
    return 0;
}
