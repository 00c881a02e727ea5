#include "audio/medium.h"

#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "audio/audio_messages.h"
#include "audio/midi_probe.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

[[noreturn]] void failToOpen(const std::filesystem::path& file) {
    throw MediaError(std::string(text::kMediumUnopenableStart) + utf8(file) +
                     std::string(text::kMediumUnopenableEnd));
}

// MIDI goes to FluidSynth, and the sequencer plays nothing else. Bytes that
// are no MIDI at all never reach FluidSynth, which would only complain of
// them on standard error (the tools ask about every file of a scenario).
void checkPlayable(const std::filesystem::path& file, DeviceType type,
                   std::span<const char> bytes) {
    if (bytes.empty()) failToPlay(file, std::string(text::kMediumEmpty));
    const bool midi = looksLikeMidi(bytes);
    if (type != DeviceType::MidiSequencer && !midi) return;
    if (!midi || !fluidSynthCanPlay(bytes))
        failToPlay(file, std::string(text::kMediumNotPlayableMidi));
}

// The size from the file system: a sparse file of gigabytes is refused without being read.
std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) failToOpen(file);
    return size;
}

}  // namespace

std::vector<char> readPlayableMedium(const std::filesystem::path& file, DeviceType type) {
    const std::uintmax_t size = sizeOf(file);
    if (size > kLargestMediaFile) {
        failToPlay(file, std::string(text::kMediumTooLargeStart) +
                             std::to_string(kLargestMediaFileMegabytes) +
                             std::string(text::kMediumTooLargeEnd));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) failToOpen(file);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that changed meanwhile gives what could be read of it.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    checkPlayable(file, type, bytes);
    return bytes;
}

void failToPlay(const std::filesystem::path& file, const std::string& reason) {
    throw MediaError(std::string(text::kMediumUnplayableStart) + utf8(file) +
                     std::string(text::kMediumUnplayableMiddle) + reason);
}

}  // namespace vkr
