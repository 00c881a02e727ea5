// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio_checks.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace vkr::fuzz {
namespace {

// Keeps one .mid file per process: its path comes from the process id, writeMedium overwrites it
// with the input, and the static object's destructor removes it at exit.
struct MediumFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vkr-fuzz-medium-" + std::to_string(::getpid()) + ".mid");
    ~MediumFile() { std::filesystem::remove(path); }
};

}  // namespace

const std::filesystem::path& writeMedium(std::string_view bytes) {
    static const MediumFile file;
    // The unnamed stream closes at the end of this statement, before the path is returned.
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return file.path;
}

}  // namespace vkr::fuzz
