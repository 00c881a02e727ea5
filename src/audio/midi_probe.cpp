/*
 * Tries a song out in a throwaway FluidSynth player, without an audio device or sound font, to
 * learn whether it loads and has a length. The song is added from memory, started and driven by
 * rendering one block; the player's total ticks then give the answer. A cheaper test looks at the
 * signature alone.
 */
#include "audio/midi_probe.h"

#include <fluidsynth.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace vkr {
namespace {

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};

// The song's events go nowhere: the probe's synthesiser has no sound font to play them with.
int ignoreEvent(void*, fluid_midi_event_t*) {
    return FLUID_OK;
}

// The player loads its song on the first block it times.
void renderOneBlock(fluid_synth_t* synth) {
    // Interleaved stereo: 64 frames, left samples at even places and right ones at odd, so the
    // last frame fills 126 and 127.
    std::array<short, 2 * 64> block;
    fluid_synth_write_s16(synth, 64, block.data(), 0, 2, block.data(), 1, 2);
}

// Empty when the bytes end too soon, so comparing a short file with a signature is false, never a
// read past its end.
std::string_view prefix(std::span<const char> bytes, std::size_t offset, std::size_t length) {
    if (bytes.size() < offset + length) return {};
    return {bytes.data() + offset, length};
}

}  // namespace

bool looksLikeMidi(std::span<const char> bytes) {
    return prefix(bytes, 0, 4) == "MThd" ||
           (prefix(bytes, 0, 4) == "RIFF" && prefix(bytes, 8, 4) == "RMID");
}

bool fluidSynthCanPlay(std::span<const char> song) {
    // Declared in order of dependence: destruction runs backwards, so the player goes before its
    // synthesiser, and that before its settings.
    const std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) return false;
    const std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) return false;
    const std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player) return false;
    fluid_player_set_playback_callback(player.get(), ignoreEvent, nullptr);
    if (fluid_player_add_mem(player.get(), song.data(), song.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK) {
        return false;
    }
    renderOneBlock(synth.get());
    // Stays 0 when the song did not parse or has no length.
    return fluid_player_get_total_ticks(player.get()) > 0;
}

}  // namespace vkr
