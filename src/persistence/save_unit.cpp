// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/save_unit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "persistence/file_descriptor.h"
#include "persistence/history_file.h"
#include "persistence/slot_file.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalHeader = "vkr save journal\n";
constexpr std::string_view kCommitLine = "commit\n";
// A journal lists a few names; anything longer is no journal of ours.
constexpr std::size_t kLongestJournal = 4096;

std::string newFileName(const std::string& name) {
    return name + std::string(kNewFileSuffix);
}

// A saves folder, open and locked against other saves for as long as this
// lives. Every name is taken inside it, so the folder stays the one that
// was opened whatever happens to its path meanwhile. A folder that is a
// symbolic link is not opened (ELOOP): what it leads to is no saves folder.
class SavesFolder {
  public:
    explicit SavesFolder(const fs::path& folder)
        : path_(folder),
          descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        // Where the file system has no locks, saves go on without them.
        while (valid() && ::flock(descriptor_.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    bool valid() const { return descriptor_.valid(); }
    const fs::path& path() const { return path_; }
    int descriptor() const { return descriptor_.get(); }

    // Makes the names' changes survive a crash.
    void sync() const { ::fsync(descriptor_.get()); }

    std::optional<struct stat> status(const std::string& name) const {
        struct stat status {};
        if (::fstatat(descriptor_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return status;
    }
    bool holdsFile(const std::string& name) const {
        const auto found = status(name);
        return found && S_ISREG(found->st_mode);
    }

    int create(const std::string& name, FileAccess access) const {
        return ::openat(descriptor_.get(), name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode(access));
    }
    bool rename(const std::string& from, const std::string& to) const {
        return ::renameat(descriptor_.get(), from.c_str(), descriptor_.get(), to.c_str()) == 0;
    }
    void remove(const std::string& name) const { ::unlinkat(descriptor_.get(), name.c_str(), 0); }

    // The journal's text, none when there is none or it is too long to be one.
    std::optional<std::string> journalText() const {
        const FileDescriptor in(::openat(descriptor_.get(), std::string(kJournalFileName).c_str(),
                                         O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.valid()) return std::nullopt;
        std::string text(kLongestJournal + 1, '\0');
        std::size_t size = 0;
        while (size < text.size()) {
            const ssize_t count = ::read(in.get(), text.data() + size, text.size() - size);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            size += std::size_t(count);
        }
        if (size > kLongestJournal) return std::nullopt;
        text.resize(size);
        return text;
    }

  private:
    fs::path path_;
    FileDescriptor descriptor_;
};

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

struct Journal {
    std::vector<std::string> names;
    bool committed = false;
};

// A journal as a save writes it, or cut short anywhere by a crash; none when
// the text is no journal of ours, which is then left alone.
std::optional<Journal> readJournal(std::string_view text) {
    if (kJournalHeader.starts_with(text)) return Journal{};
    if (!text.starts_with(kJournalHeader)) return std::nullopt;
    text.remove_prefix(kJournalHeader.size());
    Journal journal;
    // A last line without its line end was cut short: the save never got further.
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (journal.committed) return std::nullopt;
        if (line == kCommitLine.substr(0, kCommitLine.size() - 1)) {
            journal.committed = true;
        } else if (isPlainName(line)) {
            journal.names.emplace_back(line);
        } else {
            return std::nullopt;
        }
    }
    if (journal.committed && !text.empty()) return std::nullopt;
    return journal;
}

void finish(const SavesFolder& folder) {
    const auto text = folder.journalText();
    if (!text) return;
    const auto journal = readJournal(*text);
    if (!journal) return;
    for (const std::string& name : journal->names) {
        const std::string written = newFileName(name);
        if (!folder.holdsFile(written)) continue;
        // A new file that cannot take its place goes, so that the next save can write it.
        if (!journal->committed || !folder.rename(written, name)) folder.remove(written);
    }
    folder.sync();
    folder.remove(std::string(kJournalFileName));
}

// The unit between its first write and its commit: until then, dropping it
// removes every file it made, and the folder holds the previous unit.
class PendingUnit {
  public:
    PendingUnit(const SavesFolder& folder, const std::vector<FileToWrite>& files, FileAccess access)
        : folder_(folder), files_(files), access_(access) {}
    PendingUnit(const PendingUnit&) = delete;
    PendingUnit& operator=(const PendingUnit&) = delete;
    ~PendingUnit() {
        if (committed_) return;
        for (const std::string& name : made_)
            folder_.remove(name);
    }

    // The journal's failures are the unit's first file's: that is the one the player knows.
    void writeJournal() {
        std::string text(kJournalHeader);
        for (const FileToWrite& f : files_)
            text += name(f) + "\n";
        const fs::path& shown = files_.front().file;
        journal_ = std::make_unique<FileDescriptor>(makeFile(std::string(kJournalFileName), shown));
        writeAll(journal_->get(), text, shown);
        flush(*journal_, shown);
    }

    void writeNewFiles() {
        for (const FileToWrite& f : files_) {
            const FileDescriptor out(makeFile(newFileName(name(f)), f.file));
            writeAll(out.get(), f.bytes, f.file);
            flush(out, f.file);
        }
        folder_.sync();
    }

    void commit() {
        const fs::path& shown = files_.front().file;
        writeAll(journal_->get(), kCommitLine, shown);
        flush(*journal_, shown);
        committed_ = true;
    }

  private:
    static std::string name(const FileToWrite& f) { return f.file.filename().string(); }

    int makeFile(const std::string& fileName, const fs::path& shown) {
        const int descriptor = folder_.create(fileName, access_);
        if (descriptor < 0) throwWriteError(shown, errno);
        made_.push_back(fileName);
        return descriptor;
    }

    static void flush(const FileDescriptor& file, const fs::path& shown) {
        if (::fsync(file.get()) != 0) throwWriteError(shown, errno);
    }

    const SavesFolder& folder_;
    const std::vector<FileToWrite>& files_;
    FileAccess access_;
    std::vector<std::string> made_;
    std::unique_ptr<FileDescriptor> journal_;
    bool committed_ = false;
};

// What would stop the unit half-way is found before anything is written: a
// folder where a file goes, or a name the unit needs taken by a file that is
// not the program's.
void checkPlaces(const SavesFolder& folder, const std::vector<FileToWrite>& files) {
    for (const FileToWrite& f : files) {
        const std::string name = f.file.filename().string();
        const auto target = folder.status(name);
        if (target && S_ISDIR(target->st_mode)) throwWriteError(f.file, EISDIR);
        if (folder.status(newFileName(name)))
            throwWriteError(folder.path() / newFileName(name), EEXIST);
    }
    if (folder.status(std::string(kJournalFileName)))
        throwWriteError(folder.path() / kJournalFileName, EEXIST);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

void writeSaveUnit(const std::vector<FileToWrite>& files, FileAccess access) {
    if (files.empty()) return;
    const fs::path folderPath = folderOf(files.front().file);
    for (const FileToWrite& f : files) {
        if (folderOf(f.file) != folderPath || !isPlainName(f.file.filename().string()))
            throw std::invalid_argument("the files of a save unit lie in one folder");
    }
    const SavesFolder folder(folderPath);
    if (!folder.valid()) {
        const int error = errno;
        struct stat status {};
        const bool link = ::lstat(folderPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        throwWriteError(files.front().file, link ? ELOOP : error);
    }
    finish(folder);
    checkPlaces(folder, files);
    PendingUnit unit(folder, files, access);
    unit.writeJournal();
    unit.writeNewFiles();
    unit.commit();
    for (const FileToWrite& f : files) {
        const std::string name = f.file.filename().string();
        // The unit is written: the next save or start renames what is left.
        if (!folder.rename(newFileName(name), name)) throwWriteError(f.file, errno);
    }
    folder.sync();
    folder.remove(std::string(kJournalFileName));
}

void finishInterruptedSave(const fs::path& folder) {
    const SavesFolder saves(folder);
    if (saves.valid()) finish(saves);
}

void writeSavedGameFiles(const fs::path& slotFile, const SavedGame& game,
                         const fs::path& historyFile, const SavedHistory& history,
                         FileAccess access, const std::vector<FileToWrite>& alongside) {
    const std::string slot = writeSlotFile(game);
    const std::string story = writeHistoryFile(history);
    std::vector<FileToWrite> files{{slotFile, slot}, {historyFile, story}};
    files.insert(files.end(), alongside.begin(), alongside.end());
    writeSaveUnit(files, access);
}

}  // namespace vkr
