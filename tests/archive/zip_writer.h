// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// ZIP archives for the tests, written with libarchive: each name as the
// bytes given without the archive's UTF-8 mark, as archives made on Windows
// or DOS leave names, or with the mark (the names then in UTF-8).

#include <filesystem>
#include <string>
#include <vector>

namespace vkr::test {

struct ZipEntry {
    enum class Kind { File, Folder, Link };
    std::string name;
    std::string data;  // a file's bytes, or a link's target
    Kind kind = Kind::File;
};

void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries,
              bool markedUtf8 = false);

}  // namespace vkr::test
