// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Disks that fail on purpose, for the tests of writes that must survive
// them: a limit on the size of every file written, and a small memory disk
// that can be filled up.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <grp.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace vkr::test {

// Makes every write past `limit` bytes of a file fail, for the life of this object.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A tmpfs of `bytes` in a fresh folder of the temporary folder, mounted in
// a mount namespace of this process alone, so that it goes away with the
// process; removed at the end. Root may do that directly; anyone else
// through a user namespace where the kernel allows one. Neither works in
// some containers: then mounted() is false.
class SmallDisk {
  public:
    explicit SmallDisk(std::uintmax_t bytes)
        : folder_(std::filesystem::temp_directory_path() /
                  ("vkr-small-disk-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ =
            privateMounts() && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::filesystem::remove(folder_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return folder_; }
    // From now on every write to it fails as on a disk mounted read-only.
    bool makeReadOnly() const {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    static bool writeProcFile(const char* name, const std::string& text) {
        std::ofstream out(name);
        out << text;
        return bool(out.flush());
    }
    static bool privateMounts() {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
            if (!writeProcFile("/proc/self/setgroups", "deny") ||
                !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return false;
        }
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    std::filesystem::path folder_;
    bool mounted_ = false;
};

// Takes all but `leftBytes` of the free room of the disk holding `folder`
// (rounded to its blocks), until it is removed.
class DiskFiller {
  public:
    DiskFiller(const std::filesystem::path& folder, std::uintmax_t leftBytes)
        : file_(folder / "filler") {
        struct statvfs disk {};
        ::statvfs(folder.c_str(), &disk);
        const std::uintmax_t block = disk.f_frsize;
        const std::uintmax_t free = std::uintmax_t(disk.f_bavail) * block;
        const std::uintmax_t left = (leftBytes + block - 1) / block * block;
        const int descriptor = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (free > left) ::posix_fallocate(descriptor, 0, off_t(free - left));
        ::close(descriptor);
    }
    ~DiskFiller() { std::filesystem::remove(file_); }
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

  private:
    std::filesystem::path file_;
};

// What `work` returns, done in a process of its own as a user other than
// the super-user (nobody, when the tests run as root), for whom a folder's
// permissions count as they do for a player.
inline std::string asAnOrdinaryUser(const std::function<std::string()>& work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(1);
        const std::string result = work();
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, std::size_t(count));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the user could not be changed";
}

}  // namespace vkr::test
