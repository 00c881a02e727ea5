// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scenarios in ZIP archives, as players get them: the archive is unpacked
// into a folder of the user's cache of its own, made read-only, and played
// from there as any scenario folder that cannot be written is (its saves go
// to the user's data folder, kept by that folder's place, which is the
// archive's). It is unpacked once, and again when the archive changes.
//
// Names made on Windows or DOS (Windows-1251 or DOS 866 bytes, without the
// archive's UTF-8 mark) are read as folders' names are (hostNameToUtf8) and
// unpacked in UTF-8. Nothing is written outside the folder: an entry that
// names a place outside it refuses the archive, links and devices are left
// out, and the number and the size of the files are bounded.
//
// A module of its own (libvkr-archive.so, on libarchive), loaded when the
// player first opens an archive, so that start-up loads none of its
// libraries.

#include <cstdint>
#include <filesystem>
#include <string>

#include "scenario/paths.h"

namespace vkr {

inline constexpr int kMostArchiveEntries = 10000;
inline constexpr int kLargestArchiveMegabytes = 1024;  // all files together, unpacked

// What an archive may hold: entries, bytes of all files and of one file,
// unpacked. One file at most as large as a picture or a sound may be.
struct ArchiveBounds {
    int entries = kMostArchiveEntries;
    std::uintmax_t total = std::uintmax_t(kLargestArchiveMegabytes) << 20;
    std::uintmax_t file = std::uintmax_t(kLargestMediaFileMegabytes) << 20;
};

struct UnpackedArchive {
    std::filesystem::path scenario;  // the scenario folder, when unpacked
    std::string problem;             // else why not, in UTF-8
};

// Unpacks the archive into `folder`, the place for it in the user's cache
// (archiveCacheFolder), unless it is there already as it is now. The
// scenario is the folder nearest the archive's top that holds title.gmt;
// with title.gmt at the top, a folder named as the archive without ".zip".
UnpackedArchive unpackScenarioArchive(const std::filesystem::path& archive,
                                      const std::filesystem::path& folder,
                                      const ArchiveBounds& bounds = {});

// What the module hands out: unpackScenarioArchive within the usual bounds.
using ArchiveUnpacker = UnpackedArchive (*)(const std::filesystem::path& archive,
                                            const std::filesystem::path& folder);
// The module's one exported function, which gives the unpacker (a C
// function cannot return the unpacked archive itself).
using ArchiveUnpackerEntry = ArchiveUnpacker (*)();
inline constexpr const char* kArchiveUnpackerEntry = "vkr_archive_unpacker";

}  // namespace vkr
