// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "persistence/file_descriptor.h"
#include "scenario/errors.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// The first folder on the way to `file` that is a file instead.
std::optional<fs::path> fileInPlaceOfFolder(const fs::path& file) {
    fs::path folder;
    for (const fs::path& part : file.parent_path()) {
        folder /= part;
        std::error_code error;
        if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return folder;
    }
    return std::nullopt;
}

// The folder nearest to `file` that exists on the way to it: where the file,
// or the folder it needs, would have been made.
fs::path nearestFolder(const fs::path& file) {
    fs::path folder = file.parent_path();
    std::error_code error;
    while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.root_path())
        folder = folder.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Why nothing could be made in that folder, when it is read-only; none
// when it is not, or no reason can be told.
std::optional<std::string> readOnlyPlace(const fs::path& file) {
    const fs::path folder = nearestFolder(file);
    if (::access(folder.c_str(), W_OK) == 0) return std::nullopt;
    if (errno == EROFS) return std::string(text::kReadOnlyDisk);
    if (errno != EACCES && errno != EPERM) return std::nullopt;
    return std::string(text::kReadOnlyFolderStart) + folder.string() +
           std::string(text::kReadOnlyFolderEnd);
}

std::string reason(const fs::path& file, int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return std::string(text::kDiskFull);
        case EACCES:
        case EPERM:
            return readOnlyPlace(file).value_or(std::string(text::kNoAccess));
        case EROFS:
            return std::string(text::kReadOnlyDisk);
        case ENOTDIR:
            if (const auto blocking = fileInPlaceOfFolder(file)) {
                return std::string(text::kFileInPlaceOfFolderStart) +
                       blocking->filename().string() + std::string(text::kFileInPlaceOfFolderEnd);
            }
            return std::string(text::kFolderNotFound);
        case ENOENT:
            // A folder that could not be made is missing because its place is read-only.
            return readOnlyPlace(file).value_or(std::string(text::kFolderNotFound));
        case EFBIG:
            return std::string(text::kFileTooLarge);
        case EISDIR:
            return std::string(text::kFolderInTheWay);
        case ELOOP:
            // Only the folder a save unit writes into is opened so.
            return std::string(text::kFileInPlaceOfFolderStart) +
                   file.parent_path().filename().string() +
                   std::string(text::kLinkInPlaceOfFolderEnd);
        case EEXIST:
            return std::string(text::kNameTaken);
        default:
            return std::string(text::kInputOutputError) + std::to_string(code) + ")";
    }
}

// A file beside a target under a fresh temporary name, "<target>.tmp<process
// id>.<counter>", removed again unless it was moved over the target.
class Temporary {
  public:
    // The file made and open for writing; none, with errno set, when it cannot be made.
    static std::optional<Temporary> make(const fs::path& target, mode_t mode) {
        static std::atomic<unsigned> counter{0};
        const std::string prefix =
            target.filename().string() + ".tmp" + std::to_string(::getpid()) + ".";
        // A name left by a process that died mid-write is skipped, not reused.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path path = target.parent_path() / (prefix + std::to_string(counter++));
            const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (opened >= 0) return Temporary(path, opened);
            if (errno != EEXIST) break;
        }
        return std::nullopt;
    }

    Temporary(Temporary&& other) noexcept
        : path_(std::exchange(other.path_, {})), file_(other.file_.release()) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int descriptor() const { return file_.get(); }
    int close() { return ::close(file_.release()); }

    // False, with errno set, when the rename fails; the file then stays.
    bool moveOver(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

  private:
    Temporary(fs::path path, int descriptor) : path_(std::move(path)), file_(descriptor) {}
    fs::path path_;
    FileDescriptor file_;
};

// Makes the rename itself survive a crash. The new file is in place
// already, so a failure here is not reported.
void syncFolder(const fs::path& folder) {
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.valid()) ::fsync(descriptor.get());
}

}  // namespace

void throwWriteError(const fs::path& file, int code) {
    throw FileError(std::string(text::kFileNotWritten) + " \"" + file.string() +
                    "\": " + reason(file, code) + ".");
}

void writeAll(int descriptor, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throwWriteError(file, errno);
        if (written == 0) throwWriteError(file, EIO);  // no progress: never loop forever
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void writeFileAtomically(const fs::path& file, std::string_view bytes, FileAccess access) {
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throwWriteError(file, EISDIR);
    std::optional<Temporary> temporary = Temporary::make(file, creationMode(access));
    if (!temporary) throwWriteError(file, errno);
    writeAll(temporary->descriptor(), bytes, file);
    // Flushed before the rename, so that the name never points at contents still only in memory.
    if (::fsync(temporary->descriptor()) != 0) throwWriteError(file, errno);
    if (temporary->close() != 0) throwWriteError(file, errno);
    if (!temporary->moveOver(file)) throwWriteError(file, errno);
    syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

void requireFolderOf(const fs::path& file) {
    std::error_code error;
    if (fs::is_symlink(file.parent_path(), error)) throwWriteError(file, ELOOP);
    if (fs::is_directory(file.parent_path(), error)) return;
    throwWriteError(file, fileInPlaceOfFolder(file) ? ENOTDIR : ENOENT);
}

}  // namespace vkr
