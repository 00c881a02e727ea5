// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A folder written beside its place and put there whole once it is complete:
// a failed export leaves neither half a folder nor a damaged earlier one.

#include <filesystem>
#include <string>

namespace vkr {

class StagedFolder {
  public:
    // The folder may not exist yet, be empty, or be an earlier export: one
    // holding every file of `marks`. Anything else is the author's, and
    // ExportError says so. The folders above it are made.
    StagedFolder(std::filesystem::path target, std::initializer_list<const char*> marks);
    // Removes what was written unless it was committed.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Where the files go until commit.
    const std::filesystem::path& path() const { return staging_; }
    // Puts the folder in its place, the earlier export there removed.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path staging_;
    bool committed_ = false;
};

}  // namespace vkr
