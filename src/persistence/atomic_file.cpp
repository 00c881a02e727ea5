#include "persistence/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "scenario/errors.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

std::string reason(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return std::string(text::kDiskFull);
        case EACCES:
        case EPERM:
            return std::string(text::kNoAccess);
        case EROFS:
            return std::string(text::kReadOnlyDisk);
        case ENOENT:
        case ENOTDIR:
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
                    "\": " + reason(code) + ".");
}

// A fresh file beside the target, removed again unless it replaced the target.
class TemporaryFile {
  public:
    // Throws when no file can be created; there is then nothing to remove.
    explicit TemporaryFile(const fs::path& target) : target_(target) { create(); }
    ~TemporaryFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!renamed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) fail(target_, errno);
            if (written == 0) fail(target_, EIO);  // no progress: never loop forever
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Flushes the bytes to the disk before the rename, so that the new name
    // never points at a file whose contents are still only in memory.
    void replaceTarget() {
        if (::fsync(descriptor_) != 0) fail(target_, errno);
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        if (closed != 0) fail(target_, errno);
        if (::rename(path_.c_str(), target_.c_str()) != 0) fail(target_, errno);
        renamed_ = true;
        syncFolder();
    }

  private:
    void create() {
        static std::atomic<unsigned> counter{0};
        const std::string prefix =
            target_.filename().string() + ".tmp" + std::to_string(::getpid());
        // A name left by a process that died mid-write is skipped, not reused.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target_.parent_path() / (prefix + "." + std::to_string(counter++));
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) return;
            if (errno != EEXIST) break;
        }
        fail(target_, errno);
    }

    // Makes the rename itself survive a crash. The new file is in place
    // already, so a failure here is not reported.
    void syncFolder() const {
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return;
        ::fsync(descriptor);
        ::close(descriptor);
    }

    const fs::path& target_;
    fs::path path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

}  // namespace

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
    TemporaryFile temporary(file);
    temporary.write(bytes);
    temporary.replaceTarget();
}

}  // namespace vkr
