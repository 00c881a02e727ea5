// SPDX-License-Identifier: GPL-2.0-or-later
// A music or sound file as both players check it before any decoder or synthesiser sees it,
// for both uses and both device types. Only the program's errors may end a check; a MIDI song
// found playable lasts some time within the limit of its use, its events in time order and
// their system exclusive bytes inside the song.

#include "audio/audio_limits.h"
#include "audio/medium.h"
#include "audio_checks.h"
#include "fuzz_support.h"

namespace vkr::fuzz {
namespace {

void checkSong(const MidiSong& song, MediaUse use) {
    const double longest =
        use == MediaUse::Music ? kLongestMidiMusicHours * 3600.0 : kLongestSoundMinutes * 60.0;
    require(song.seconds > 0 && song.seconds <= longest, "a song of no length, or too long");
    require(song.events.size() <= kMostMidiEvents, "a song of too many events");
    double before = 0;
    for (const MidiEvent& event : song.events) {
        require(event.seconds >= before && event.seconds <= song.seconds,
                "an event out of order or after the song's end");
        require(std::size_t{event.sysexStart} + event.sysexLength <= song.sysex.size(),
                "system exclusive bytes outside the song");
        before = event.seconds;
    }
}

void checkMediumFor(const std::filesystem::path& file, MediaUse use, DeviceType device) {
    CheckedMedium medium;
    if (!guarded([&] { medium = checkMedium(file, use, device); })) return;
    require(device != DeviceType::MidiSequencer || medium.song.has_value(),
            "the MIDI sequencer given something else than MIDI");
    if (medium.song) checkSong(*medium.song, use);
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::filesystem::path& file = writeMedium(asBytes(data, size));
        for (const vkr::DeviceType device : kDeviceTypes) {
            checkMediumFor(file, vkr::MediaUse::Music, device);
            checkMediumFor(file, vkr::MediaUse::Sound, device);
        }
    });
    return 0;
}
