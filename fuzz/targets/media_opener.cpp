// A music or sound file as both players open it before the mixer sees it: read within the
// program's size limit, and checked with FluidSynth when it is MIDI or the MIDI sequencer
// is asked for. Only the program's errors may end an open; an open file gives back exactly
// its bytes.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/medium.h"
#include "fuzz_support.h"

namespace vkr::fuzz {
namespace {

// The file each input is written to, removed when the run ends.
struct MediumFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vkr-fuzz-medium-" + std::to_string(::getpid()) + ".mid");
    ~MediumFile() { std::filesystem::remove(path); }
};

const std::filesystem::path& mediumFile() {
    static const MediumFile file;
    return file.path;
}

void checkOpen(std::string_view bytes, DeviceType type) {
    std::vector<char> read;
    if (!guarded([&] { read = readPlayableMedium(mediumFile(), type); })) return;
    require(std::string_view(read.data(), read.size()) == bytes,
            "an opened medium holds other bytes than its file");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        std::ofstream(mediumFile(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        checkOpen(bytes, vkr::DeviceType::Automatic);
        checkOpen(bytes, vkr::DeviceType::MidiSequencer);
    });
    return 0;
}
