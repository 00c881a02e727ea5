// SPDX-License-Identifier: GPL-2.0-or-later
#include "script_file.h"

#include <algorithm>

#include "checker.h"
#include "interpreter/commands.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"

namespace vkr::check {
namespace fs = std::filesystem;

// The loader keeps lines in file order, and a line it drops (empty or a
// comment) never equals one it keeps; so entry k is the k-th equal line.
std::optional<ScriptFile> ScriptFile::read(const ScenarioFolder& folder, const fs::path& host) {
    std::optional<ScenarioText> text = readScenarioText(host, kScriptFile);
    if (!text) return std::nullopt;
    return fromText(folder, host, std::move(*text));
}

ScriptFile ScriptFile::fromText(const ScenarioFolder& folder, const fs::path& host,
                                ScenarioText text) {
    ScriptFile file;
    file.name = folder.nameAsFound(host);
    file.host = host;
    file.text = std::move(text);
    file.kept = readScript(file.text.bytes, file.lines);
    NumberedLines lines(file.text.bytes);
    int entry = 0;
    // Counts lines read, not entries kept, so dropped lines use up the limit too. The loop runs
    // its full length even when the text ends early, and inFile keeps the surplus turns out of
    // source.
    for (int read = 0; read < kScriptLines; ++read) {
        // Has to be asked before next() moves on, or the last line of the file would be missing
        // from source.
        const bool inFile = !lines.atEnd();
        const std::string_view line = lines.next();
        if (inFile) file.source.emplace_back(line);
        if (entry < file.kept && line == file.lines[static_cast<std::size_t>(entry)]) {
            file.fileLines_[static_cast<std::size_t>(entry++)] = lines.number();
        }
    }
    // The reader now stands just past the last line the load reads, so this search must follow the
    // loop.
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
    // Several names may lead to one file. The pointer stays good as files_ grows, because files_
    // owns each script through a unique_ptr.
    byName_.emplace_back(programName, file);
    return file;
}

// Two hosts count as the same file when their normalized paths agree, as with "a/./b.txt" and
// "a/b.txt". This compares text alone and doesn't resolve links on the disk.
ScriptFile* ScriptLibrary::openHost(const fs::path& host) {
    const fs::path normal = host.lexically_normal();
    for (const auto& file : files_) {
        if (file->host.lexically_normal() == normal) return file.get();
    }
    std::optional<ScriptFile> read;
    try {
        read = ScriptFile::read(folder_, host);
    } catch (const FileError& error) {
        refusals_.emplace_back(normal, error.what());
    }
    if (!read) return nullptr;
    // byId() uses the id as an index into files_, so it must be the size before the push.
    read->id = static_cast<int>(files_.size());
    files_.push_back(std::make_unique<ScriptFile>(std::move(*read)));
    return files_.back().get();
}

std::optional<std::string> ScriptLibrary::refusal(std::string_view programName) const {
    const fs::path normal = folder_.find(programName).host.lexically_normal();
    for (const auto& [host, message] : refusals_) {
        if (host == normal) return message;
    }
    return std::nullopt;
}

std::vector<ScriptFile> unopenedScriptFiles(const ScenarioFolder& folder,
                                            const ScriptLibrary& scripts) {
    std::error_code error;
    std::vector<fs::path> candidates;
    for (fs::directory_iterator it(folder.host(), error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".txt" && fileExists(it->path())) candidates.push_back(it->path());
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(candidates.begin(), candidates.end());
    std::vector<ScriptFile> unopened;
    for (const fs::path& path : candidates) {
        const bool opened = std::any_of(
            scripts.files().begin(), scripts.files().end(),
            [&](const auto& f) { return f->host.lexically_normal() == path.lexically_normal(); });
        if (opened) continue;
        std::optional<ScriptFile> script;
        try {
            // Read past the library on purpose of the count: these scripts take no id there and
            // don't appear in files().
            script = ScriptFile::read(folder, path);
        } catch (const FileError&) {
            continue;  // a text file too large for a script is no script
        }
        if (!script || script->kept == 0 || !findCommand(script->lines[0])) continue;
        unopened.push_back(std::move(*script));
    }
    return unopened;
}

}  // namespace vkr::check
