#include "script_file.h"

#include <algorithm>

#include "checker.h"
#include "scenario/errors.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"

namespace vkr::check {
namespace fs = std::filesystem;

// The loader keeps lines in file order, and a line it drops (empty or a
// comment) never equals one it keeps; so entry k is the k-th equal line.
// A script too large to load is one the program cannot read.
std::optional<ScriptFile> ScriptFile::read(const ScenarioFolder& folder, const fs::path& host) {
    std::optional<ScenarioText> text;
    try {
        text = readScenarioText(host, kScriptFile);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    ScriptFile file;
    file.name = folder.nameAsFound(host);
    file.host = host;
    file.text = std::move(*text);
    file.kept = readScript(file.text.bytes, file.lines);
    NumberedLines lines(file.text.bytes);
    int entry = 0;
    for (int read = 0; read < kScriptLines; ++read) {
        const std::string_view line = lines.next();
        if (entry < file.kept && line == file.lines[static_cast<std::size_t>(entry)]) {
            file.fileLines_[static_cast<std::size_t>(entry++)] = lines.number();
        }
    }
    file.unreadLine = lines.nextNonEmpty();
    return file;
}

const ScriptFile* ScriptLibrary::open(std::string_view programName) {
    for (const auto& [name, file] : byName_) {
        if (name == programName) return file;
    }
    ScriptFile* file = openHost(folder_.find(programName).host);
    if (!file) return nullptr;
    if (file->programName.empty()) file->programName = programName;
    byName_.emplace_back(programName, file);
    return file;
}

ScriptFile* ScriptLibrary::openHost(const fs::path& host) {
    const fs::path normal = host.lexically_normal();
    for (const auto& file : files_) {
        if (file->host.lexically_normal() == normal) return file.get();
    }
    auto read = ScriptFile::read(folder_, host);
    if (!read) return nullptr;
    read->id = static_cast<int>(files_.size());
    files_.push_back(std::make_unique<ScriptFile>(std::move(*read)));
    return files_.back().get();
}

}  // namespace vkr::check
