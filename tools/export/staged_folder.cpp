// SPDX-License-Identifier: GPL-2.0-or-later
#include "staged_folder.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "export_error.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// Builds a folder under a temporary name next to its target and swaps it in by renaming. The
// constructor checks that the target may be replaced and creates the staging folder, the caller
// fills path(), and commit() moves any earlier folder aside, renames the staging folder into place
// and then deletes the old one. Without a commit, the destructor deletes the staging folder.
std::string inQuotes(const fs::path& path) {
    return "«" + shownPath(path) + "»";
}

// A name beside the target that no other export running at once takes.
fs::path besideTarget(const fs::path& target, std::string_view purpose) {
    // For target /srv/game, purpose "partial" and process 42 this gives /srv/.game.partial-42.
    // Sharing the parent folder lets commit rename instead of copy.
    return target.parent_path() / ("." + target.filename().string() + "." + std::string(purpose) +
                                   "-" + std::to_string(getpid()));
}

// A folder that cannot be read counts as not empty, so it is refused rather than replaced.
bool isEmptyFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_empty(folder, error) && !error;
}

void refuseUnlessReplaceable(const fs::path& target, std::initializer_list<const char*> marks) {
    std::error_code error;
    // Looks at the entry itself, since a link would otherwise pass for the folder it points to.
    const fs::file_status status = fs::symlink_status(target, error);
    if (!fs::exists(status)) return;
    if (fs::is_symlink(status)) {
        throw ExportError(inQuotes(target) + " — ссылка: укажите саму папку, куда выкладывать.");
    }
    if (!fs::is_directory(status)) throw ExportError(inQuotes(target) + " — файл, а не папка.");
    // Every mark must be present. The list must name at least one file, because all_of is true for
    // an empty one.
    const bool earlierExport = std::all_of(marks.begin(), marks.end(), [&](const char* mark) {
        return fs::is_regular_file(target / mark, error);
    });
    if (!earlierExport && !isEmptyFolder(target)) {
        throw ExportError("в папке " + inQuotes(target) +
                          " уже есть файлы, и это не прежняя выкладка: укажите пустую или новую "
                          "папку.");
    }
}

void failWith(const std::error_code& error, const std::string& what) {
    if (error) throw ExportError(what + ": " + error.message());
}

}  // namespace

StagedFolder::StagedFolder(fs::path target, std::initializer_list<const char*> marks)
    : target_(std::move(target)) {
    // The parent of "out/" is "out" itself, so without this the staging folder would be made
    // inside the target.
    if (!target_.has_filename()) target_ = target_.parent_path();
    target_ = fs::absolute(target_).lexically_normal();
    refuseUnlessReplaceable(target_, marks);
    std::error_code error;
    fs::create_directories(target_.parent_path(), error);
    failWith(error, "папку " + inQuotes(target_.parent_path()) + " не создать");
    staging_ = besideTarget(target_, "partial");
    // Clears what an earlier process with the same id may have left under this name.
    fs::remove_all(staging_, error);
    fs::create_directory(staging_, error);
    failWith(error, "папку " + inQuotes(staging_) + " не создать");
}

StagedFolder::~StagedFolder() {
    // Taking an error code keeps the cleanup from throwing while another exception is on its way.
    std::error_code ignored;
    if (!committed_) fs::remove_all(staging_, ignored);
}

void StagedFolder::commit() {
    std::error_code error;
    fs::path earlier;
    // An empty target needs no moving aside, as a POSIX rename replaces an empty folder.
    if (fs::exists(target_, error) && !isEmptyFolder(target_)) {
        earlier = besideTarget(target_, "earlier");
        fs::rename(target_, earlier, error);
        failWith(error, "прежнюю выкладку " + inQuotes(target_) + " не убрать");
    }
    fs::rename(staging_, target_, error);
    if (error) {
        // A separate code for the way back, so that the message still gives the reason the first
        // rename failed.
        std::error_code ignored;
        if (!earlier.empty()) fs::rename(earlier, target_, ignored);
        failWith(error, "папку " + inQuotes(target_) + " не записать");
    }
    // Set before the old folder is deleted: from here the staging name no longer exists, and
    // trouble with that deletion does not make the export fail.
    committed_ = true;
    if (!earlier.empty()) fs::remove_all(earlier, error);
}

}  // namespace vkr
