// SPDX-License-Identifier: GPL-2.0-or-later
// A ZIP archive as the player unpacks it: within small bounds, into a folder
// of its own. Whatever the archive holds, nothing is written beside that
// folder, an unpacked scenario lies inside it and holds a title file, and
// nothing unpacked can be written; a refusal says why in UTF-8.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "archive/scenario_archive.h"
#include "fuzz_support.h"
#include "scenario/folders.h"

namespace vkr::fuzz {
namespace {

namespace fs = std::filesystem;

// The archive each input is written to and the folder it is unpacked into,
// side by side in a folder of this process, removed when the run ends.
struct Places {
    fs::path top = fs::temp_directory_path() / ("vkr-fuzz-archive-" + std::to_string(::getpid()));
    fs::path archive = top / "a.zip";
    fs::path unpacked = top / "unpacked";
    Places() { fs::create_directories(top); }
    ~Places() {
        forget();
        fs::remove_all(top);
    }
    void forget() const {
        std::error_code ignored;
        for (fs::recursive_directory_iterator it(unpacked, ignored), end; it != end;
             it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(unpacked, ignored);
    }
};

const Places& places() {
    static const Places made;
    return made;
}

void checkUnpacked(const UnpackedArchive& unpacked) {
    const Places& at = places();
    for (const auto& entry : fs::directory_iterator(at.top))
        require(entry.path() == at.archive || entry.path() == at.unpacked,
                "a file written beside the unpacked folder");
    if (!unpacked.problem.empty()) {
        require(unpacked.scenario.empty(), "a refused archive with a scenario");
        require(isUtf8(unpacked.problem), "a refusal that is not UTF-8");
        return;
    }
    const fs::path inside = unpacked.scenario.lexically_relative(at.unpacked);
    require(!inside.empty() && *inside.begin() != "..", "a scenario outside the folder");
    bool title = false;
    for (const auto& entry : fs::recursive_directory_iterator(at.unpacked / "tree")) {
        require(entry.is_directory() || entry.is_regular_file(), "a link or a device unpacked");
        constexpr auto anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        require((entry.status().permissions() & anyWrite) == fs::perms::none,
                "an unpacked file that can be written");
        title =
            title || (entry.path().parent_path() == unpacked.scenario && isTitleFile(entry.path()));
    }
    require(title, "an unpacked scenario without its title file");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const Places& at = places();
        at.forget();
        const std::string_view bytes = asBytes(data, size);
        std::ofstream(at.archive, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        const vkr::ArchiveBounds bounds{.entries = 64, .total = 1 << 20, .file = 1 << 18};
        checkUnpacked(vkr::unpackScenarioArchive(at.archive, at.unpacked, bounds));
    });
    return 0;
}
