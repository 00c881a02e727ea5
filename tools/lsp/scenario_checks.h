// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-check's findings for a scenario as the editor has it: the texts of
// its open files stand in for what is on disk. The checker reads a copy of
// the folder made of links to its files, the open ones written out as they
// would be saved; the media files' answers are kept while they stay as they
// were.

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "checker.h"
#include "document.h"

namespace vkr::lsp {

class ScenarioChecks {
  public:
    explicit ScenarioChecks(check::MediaDecoders decoders);
    ~ScenarioChecks();
    ScenarioChecks(const ScenarioChecks&) = delete;
    ScenarioChecks& operator=(const ScenarioChecks&) = delete;

    // The problems of each file of the scenario in `folder`, by the file's
    // real path; the documents are those open in the editor.
    std::map<std::filesystem::path, std::vector<check::Report::Problem>> check(
        const std::filesystem::path& folder, const std::vector<const Document*>& open);

  private:
    void mirror(const std::filesystem::path& real, const std::filesystem::path& copy,
                const std::vector<const Document*>& open) const;

    check::MediaDecoders decoders_;
    std::filesystem::path scratch_;
};

// The scenario folder a file lies in: the nearest folder above it that holds
// a title file; nothing when none does.
std::optional<std::filesystem::path> scenarioFolderOf(const std::filesystem::path& file);

}  // namespace vkr::lsp
