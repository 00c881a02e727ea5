// SPDX-License-Identifier: GPL-2.0-or-later
#include "archive/scenario_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "archive/archive_messages.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace fs = std::filesystem;
namespace {

// How deep below the archive's top the scenario folder is looked for.
constexpr int kDeepestScenario = 3;
constexpr std::string_view kTreeName = "tree";
constexpr std::string_view kStampName = "stamp";
constexpr std::string_view kLockName = "lock";

// An unpacking that cannot go on, with what the player is told.
struct Refusal {
    std::string problem;
};

std::string shown(const fs::path& archive) {
    return shownPath(archive);
}

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

[[noreturn]] void refuseUnpacking(const fs::path& archive, const fs::path& into, int error) {
    throw Refusal{joined({text::kCannotUnpackStart, shown(archive), text::kCannotUnpackMiddle,
                          shownPath(into), text::kCannotUnpackReason, std::strerror(error),
                          text::kCannotUnpackEnd})};
}

[[noreturn]] void refuseTooLarge(const fs::path& archive) {
    throw Refusal{joined({text::kArchiveTooLargeStart, shown(archive), text::kArchiveTooLargeEnd,
                          std::to_string(kMostArchiveEntries), text::kArchiveTooLargeFiles,
                          std::to_string(kLargestArchiveMegabytes), text::kArchiveTooLargeFile,
                          std::to_string(kLargestMediaFileMegabytes), text::kArchiveTooLargeUnit})};
}

// libarchive gives the names of entries marked UTF-8 in the encoding of the
// thread's locale, and others as their bytes: with a UTF-8 locale for the
// thread, both come as the archive holds them, whatever the program's.
class Utf8Names {
  public:
    Utf8Names() : locale_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (locale_) previous_ = ::uselocale(locale_);
    }
    ~Utf8Names() {
        if (!locale_) return;
        ::uselocale(previous_);
        ::freelocale(locale_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

  private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};

// A file descriptor, closed with its owner.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    bool open() const { return descriptor_ >= 0; }

  private:
    int descriptor_;
};

// Writes it all, or fails with errno set.
bool writeAll(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void makeFolders(const fs::path& folder, const fs::path& archive, const fs::path& into) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) refuseUnpacking(archive, into, error.value());
}

struct ArchiveFree {
    void operator()(struct archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<struct archive, ArchiveFree>;

[[noreturn]] void refuseOutside(const fs::path& archive, std::string_view name) {
    throw Refusal{joined({text::kEntryOutsideStart, shown(archive), text::kEntryOutsideMiddle,
                          hostNameToUtf8(name), text::kEntryOutsideEnd})};
}

// The entry's path inside the unpacked folder: its names in UTF-8, split at
// '/' or '\' (archives made on Windows may use either; libarchive turns only
// the '\' of names it can read as text into '/'); nothing for an entry that
// names no file. An entry above the folder refuses the archive.
std::optional<fs::path> placeInside(const fs::path& archive, std::string_view name) {
    if (name.starts_with('/') || name.starts_with('\\')) refuseOutside(archive, name);
    fs::path place;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") refuseOutside(archive, name);
        place /= hostNameToUtf8(part);
    }
    if (place.empty()) return std::nullopt;
    return place;
}

class Unpacker {
  public:
    Unpacker(const fs::path& archive, const fs::path& into, const ArchiveBounds& bounds)
        : archive_(archive), into_(into), bounds_(bounds) {}

    void unpack() {
        Utf8Names utf8;
        Reader reader(archive_read_new());
        archive_read_support_format_zip(reader.get());
        if (archive_read_open_filename(reader.get(), archive_.c_str(), 1 << 16) != ARCHIVE_OK)
            throw Refusal{notAZip(reader.get())};
        int entries = 0;
        for (;;) {
            struct archive_entry* entry = nullptr;
            const int status = archive_read_next_header(reader.get(), &entry);
            if (status == ARCHIVE_EOF) break;
            if (status < ARCHIVE_WARN) throw Refusal{unreadable(reader.get())};
            if (++entries > bounds_.entries) refuseTooLarge(archive_);
            const char* name = archive_entry_pathname(entry);
            if (!name) throw Refusal{unreadable(reader.get())};
            const auto place = placeInside(archive_, name);
            if (!place) continue;
            if (archive_entry_filetype(entry) == AE_IFDIR) {
                makeFolders(into_ / *place, archive_, into_);
            } else if (archive_entry_filetype(entry) == AE_IFREG) {
                makeFolders((into_ / *place).parent_path(), archive_, into_);
                write(reader.get(), into_ / *place);
            }
        }
    }

  private:
    std::string notAZip(struct archive* reader) const {
        // libarchive's error number for data of no format it reads, on Linux.
        if (archive_errno(reader) == EILSEQ)
            return joined({text::kNotAZipStart, shown(archive_), text::kNotAZipEnd});
        return unreadable(reader);
    }

    std::string unreadable(struct archive* reader) const {
        const char* reason = archive_error_string(reader);
        std::string why = reason ? reason : std::strerror(archive_errno(reader));
        while (!why.empty() && why.back() == '.')
            why.pop_back();
        return joined({text::kArchiveUnreadableStart, shown(archive_),
                       text::kArchiveUnreadableMiddle, why, text::kArchiveUnreadableEnd});
    }

    // The entry's data into a new file, within the bounds.
    void write(struct archive* reader, const fs::path& file) {
        const Descriptor out(
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.open()) refuseUnpacking(archive_, into_, errno);
        std::uintmax_t fileSize = 0;
        std::array<char, 1 << 16> buffer;
        for (;;) {
            const la_ssize_t read = archive_read_data(reader, buffer.data(), buffer.size());
            if (read == 0) break;
            if (read < 0) throw Refusal{unreadable(reader)};
            fileSize += static_cast<std::uintmax_t>(read);
            total_ += static_cast<std::uintmax_t>(read);
            if (fileSize > bounds_.file || total_ > bounds_.total) refuseTooLarge(archive_);
            if (!writeAll(out.get(), buffer.data(), static_cast<std::size_t>(read)))
                refuseUnpacking(archive_, into_, errno);
        }
    }

    const fs::path& archive_;
    const fs::path& into_;
    const ArchiveBounds& bounds_;
    std::uintmax_t total_ = 0;
};

bool holdsTitleFile(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isTitleFile(it->path())) return true;
    }
    return false;
}

// The folders inside, in the order the launcher lists folders.
std::vector<fs::path> foldersInside(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored)) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return compareNamesWithoutCase(a.filename().string(), b.filename().string()) < 0;
    });
    return folders;
}

// The scenario folder nearest the top, level by level.
std::optional<fs::path> scenarioFolderIn(const fs::path& top) {
    std::vector<fs::path> level{top};
    for (int depth = 0; depth <= kDeepestScenario && !level.empty(); ++depth) {
        std::vector<fs::path> next;
        for (const fs::path& folder : level) {
            if (holdsTitleFile(folder)) return folder;
            for (fs::path& inside : foldersInside(folder))
                next.push_back(std::move(inside));
        }
        level = std::move(next);
    }
    return std::nullopt;
}

// Every file and folder of the tree: readable by the user alone, and
// writable by nobody, so that the player takes it for the read-only folder
// it is and keeps its saves elsewhere.
void makeReadOnly(const fs::path& tree, fs::perms files, fs::perms folders) {
    std::error_code error;
    fs::permissions(tree, folders, error);
    for (fs::recursive_directory_iterator it(tree, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        fs::permissions(it->path(), it->is_directory(ignored) ? folders : files, ignored);
    }
}

void removeTree(const fs::path& tree) {
    makeReadOnly(tree, fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all);
    std::error_code ignored;
    fs::remove_all(tree, ignored);
}

// What the archive is now: its place, size and time of change.
std::string stampOf(const fs::path& archive) {
    std::error_code error;
    const auto size = fs::file_size(archive, error);
    const auto changed = fs::last_write_time(archive, error);
    return fs::weakly_canonical(archive, error).string() + '\n' + std::to_string(size) + '\n' +
           std::to_string(changed.time_since_epoch().count()) + '\n';
}

std::string readStamp(const fs::path& file) {
    return readFile(file).value_or("");
}

void writeStamp(const fs::path& archive, const fs::path& file, const std::string& stamp,
                const fs::path& into) {
    const Descriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.open() || !writeAll(out.get(), stamp.data(), stamp.size()))
        refuseUnpacking(archive, into, errno);
}

// Unpackings left half done by a process that ended in the middle.
void removeUnfinished(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with("new.")) removeTree(it->path());
    }
}

fs::path unpackedTree(const fs::path& archive, const fs::path& folder,
                      const ArchiveBounds& bounds) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) refuseUnpacking(archive, folder, error.value());
    fs::permissions(folder, fs::perms::owner_all, error);
    // One process at a time unpacks into the folder; the lock goes with the descriptor.
    const Descriptor lock(::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.open() || ::flock(lock.get(), LOCK_EX) != 0) refuseUnpacking(archive, folder, errno);

    const fs::path tree = folder / kTreeName;
    const fs::path stampFile = folder / kStampName;
    const std::string stamp = stampOf(archive);
    if (directoryExists(tree) && readStamp(stampFile) == stamp) return tree;

    removeUnfinished(folder);
    std::string pattern = (folder / "new.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) refuseUnpacking(archive, folder, errno);
    const fs::path fresh = pattern;
    try {
        // The archive's files lie in a folder named as the archive, which is
        // the scenario's when title.gmt is at the top.
        const fs::path top = fresh / hostNameToUtf8(archive.stem().string());
        Unpacker(archive, top, bounds).unpack();
        makeReadOnly(fresh, fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_exec);
        fs::remove(stampFile, error);
        if (fs::exists(tree)) removeTree(tree);
        fs::rename(fresh, tree, error);
        if (error) refuseUnpacking(archive, folder, error.value());
        writeStamp(archive, stampFile, stamp, folder);
    } catch (...) {
        removeTree(fresh);
        throw;
    }
    return tree;
}

}  // namespace

UnpackedArchive unpackScenarioArchive(const fs::path& archive, const fs::path& folder,
                                      const ArchiveBounds& bounds) {
    try {
        const fs::path tree = unpackedTree(archive, folder, bounds);
        const fs::path top = tree / hostNameToUtf8(archive.stem().string());
        if (const auto scenario = scenarioFolderIn(top)) return {*scenario, {}};
        return {{},
                joined({text::kNoScenarioInArchiveStart, shown(archive),
                        text::kNoScenarioInArchiveEnd})};
    } catch (const Refusal& refusal) {
        return {{}, refusal.problem};
    }
}

}  // namespace vkr
