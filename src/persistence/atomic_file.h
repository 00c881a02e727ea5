// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing files so that a failed or interrupted write never destroys the
// previous ones: the bytes go to a temporary file beside each, are flushed
// to the disk, and the temporary files are then renamed over the old ones.

#include <filesystem>
#include <string_view>
#include <vector>

namespace vkr {

struct FileToWrite {
    std::filesystem::path file;
    std::string_view bytes;
};

// Throws FileError with a Russian message naming the file; the temporary
// file is removed and the previous file stays as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Every file or none, in this order: all are written in full before the
// first is renamed into place, so a full disk changes nothing, and when a
// later rename fails the files renamed before it get their previous
// contents back. Throws FileError as writeFileAtomically.
void writeFilesTogether(const std::vector<FileToWrite>& files);

// Throws the FileError that a write of `file` would throw when the folder it
// goes into is none: missing, or a file in its place.
void requireFolderOf(const std::filesystem::path& file);

// Removes the temporary files that writes of `file` left behind when their
// process died: those of processes that no longer run, and this process's
// own, since it writes one file at a time and is not writing now.
void removeStaleTemporaryFiles(const std::filesystem::path& file);

}  // namespace vkr
