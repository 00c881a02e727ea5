// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing a file so that a failed or interrupted write never destroys the
// previous one: the bytes go to a temporary file beside it, are flushed to
// the disk, and the temporary file is then renamed over the old one. Several
// files replaced together are a save unit (save_unit.h).

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace vkr {

struct FileToWrite {
    std::filesystem::path file;
    std::string_view bytes;
};

// Who may read the files the program makes: whoever the umask lets, or
// their owner alone (the umask permitting), for the files kept in the
// user's own folders.
enum class FileAccess { AsUmaskGives, OwnerOnly };
inline mode_t creationMode(FileAccess access) {
    return access == FileAccess::OwnerOnly ? 0600 : 0666;
}

// Throws FileError with a Russian message naming the file; the temporary
// file is removed and the previous file stays as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         FileAccess access = FileAccess::AsUmaskGives);

// The error of a file that could not be written, as the player reads it:
// FileError "Не удалось записать файл "…": <the reason for `code`, an errno value>."
[[noreturn]] void throwWriteError(const std::filesystem::path& file, int code);

// All of `bytes` written to an open file, or throwWriteError for `file`.
void writeAll(int descriptor, std::string_view bytes, const std::filesystem::path& file);

// Throws the FileError that a write of `file` would throw when the folder it
// goes into is none: missing, a file in its place, or a symbolic link (which
// a save unit does not write into).
void requireFolderOf(const std::filesystem::path& file);

}  // namespace vkr
