// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <utility>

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

std::string reason(const fs::path& file, int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return std::string(text::kDiskFull);
        case EACCES:
        case EPERM:
            return std::string(text::kNoAccess);
        case EROFS:
            return std::string(text::kReadOnlyDisk);
        case ENOTDIR:
            if (const auto blocking = fileInPlaceOfFolder(file)) {
                return std::string(text::kFileInPlaceOfFolderStart) +
                       blocking->filename().string() + std::string(text::kFileInPlaceOfFolderEnd);
            }
            return std::string(text::kFolderNotFound);
        case ENOENT:
            return std::string(text::kFolderNotFound);
        case EFBIG:
            return std::string(text::kFileTooLarge);
        case EISDIR:
            return std::string(text::kFolderInTheWay);
        default:
            return std::string(text::kInputOutputError) + std::to_string(code) + ")";
    }
}

[[noreturn]] void fail(const fs::path& file, int code) {
    throw FileError(std::string(text::kFileNotWritten) + " \"" + file.string() +
                    "\": " + reason(file, code) + ".");
}

// Temporary files are named "<target>.tmp<process id>.<counter>".
std::string temporaryPrefix(const std::string& target, pid_t process) {
    return target + ".tmp" + std::to_string(process) + ".";
}

// The process that made a temporary file of `target` named `name`, or none
// when the name is no such file's.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view target) {
    const std::string prefix = std::string(target) + ".tmp";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    pid_t process = 0;
    const auto [dot, error] = std::from_chars(name.data(), name.data() + name.size(), process);
    if (error != std::errc() || process <= 0 || dot == name.data() + name.size() || *dot != '.')
        return std::nullopt;
    const std::string_view counter = name.substr(std::size_t(dot + 1 - name.data()));
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return process;
}

bool isRunningElsewhere(pid_t process) {
    return process != ::getpid() && (::kill(process, 0) == 0 || errno == EPERM);
}

// A file beside a target under a fresh temporary name, removed again unless
// it was moved over the target.
class Temporary {
  public:
    // create(path) makes the file there and returns 0, or returns an errno
    // value; a name that is taken (EEXIST) moves on to the next one. None,
    // with errno set, when the file cannot be made.
    template <typename Create>
    static std::optional<Temporary> make(const fs::path& target, Create create) {
        static std::atomic<unsigned> counter{0};
        const std::string prefix = temporaryPrefix(target.filename().string(), ::getpid());
        // A name left by a process that died mid-write is skipped, not reused.
        for (int attempt = 0; attempt < 100; ++attempt) {
            Temporary temporary(target.parent_path() / (prefix + std::to_string(counter++)));
            const int error = create(temporary.path_);
            if (error == 0) return temporary;
            temporary.path_.clear();
            errno = error;
            if (error != EEXIST) break;
        }
        return std::nullopt;
    }

    Temporary(Temporary&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    // False, with errno set, when the rename fails; the file then stays.
    bool moveOver(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

  private:
    explicit Temporary(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
};

class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

void writeAll(int descriptor, std::string_view bytes, const fs::path& target) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) fail(target, errno);
        if (written == 0) fail(target, EIO);  // no progress: never loop forever
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A temporary file beside `target` holding `bytes`, flushed to the disk, so
// that once it is renamed the name never points at contents still only in
// memory.
Temporary writtenTemporary(const fs::path& target, std::string_view bytes) {
    int opened = -1;
    std::optional<Temporary> temporary = Temporary::make(target, [&](const fs::path& path) {
        opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return opened >= 0 ? 0 : errno;
    });
    if (!temporary) fail(target, errno);
    Descriptor file(opened);
    writeAll(file.get(), bytes, target);
    if (::fsync(file.get()) != 0) fail(target, errno);
    if (::close(file.release()) != 0) fail(target, errno);
    return std::move(*temporary);
}

std::string readWhole(const fs::path& file) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) fail(file, errno);
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(in.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) fail(file, errno);
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// The target's present contents under a temporary name, to be put back;
// none when there is no file yet. A second name for the same file takes no
// room on the disk; where the file system has no such names, a copy.
std::optional<Temporary> previousOf(const fs::path& target) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(target, errno);
    }
    if (S_ISDIR(status.st_mode)) fail(target, EISDIR);
    std::optional<Temporary> linked = Temporary::make(target, [&](const fs::path& path) {
        return ::link(target.c_str(), path.c_str()) == 0 ? 0 : errno;
    });
    if (linked) return linked;
    return writtenTemporary(target, readWhole(target));
}

void putBack(const fs::path& target, std::optional<Temporary>& previous) {
    if (previous) {
        previous->moveOver(target);
    } else {
        ::unlink(target.c_str());
    }
}

// Makes the renames themselves survive a crash. The new files are in place
// already, so a failure here is not reported.
void syncFolder(const fs::path& folder) {
    const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0) ::fsync(descriptor.get());
}

}  // namespace

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
    writeFilesTogether({{file, bytes}});
}

void writeFilesTogether(const std::vector<FileToWrite>& files) {
    std::vector<Temporary> written;
    for (const FileToWrite& f : files)
        written.push_back(writtenTemporary(f.file, f.bytes));
    // Nothing is renamed after the last file, so it needs nothing to fall back on.
    std::vector<std::optional<Temporary>> previous;
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        previous.push_back(previousOf(files[i].file));
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (written[i].moveOver(files[i].file)) continue;
        const int error = errno;
        for (std::size_t j = i; j-- > 0;)
            putBack(files[j].file, previous[j]);
        fail(files[i].file, error);
    }
    std::set<fs::path> folders;
    for (const FileToWrite& f : files)
        folders.insert(f.file.has_parent_path() ? f.file.parent_path() : fs::path("."));
    for (const fs::path& folder : folders)
        syncFolder(folder);
}

void requireFolderOf(const fs::path& file) {
    std::error_code error;
    if (fs::is_directory(file.parent_path(), error)) return;
    fail(file, fileInPlaceOfFolder(file) ? ENOTDIR : ENOENT);
}

void removeStaleTemporaryFiles(const fs::path& file) {
    const std::string target = file.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const auto owner = temporaryOwner(it->path().filename().string(), target);
        if (owner && !isRunningElsewhere(*owner)) ::unlink(it->path().c_str());
    }
}

}  // namespace vkr
