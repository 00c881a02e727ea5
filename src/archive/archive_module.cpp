// SPDX-License-Identifier: GPL-2.0-or-later
// The archive reader as a module: libarchive comes into the process only
// when this is loaded.

#include "archive/scenario_archive.h"

namespace {

vkr::UnpackedArchive unpack(const std::filesystem::path& archive,
                            const std::filesystem::path& folder) {
    return vkr::unpackScenarioArchive(archive, folder);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vkr::ArchiveUnpacker vkr_archive_unpacker() {
    return &unpack;
}
