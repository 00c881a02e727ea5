// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scenarios a web export takes, and of each the files it copies: every
// file of the folder but its saves, named as the page and the engine will
// know them (each name by hostNameToUtf8, its case kept, since the engine
// finds files without regard to case as the desktop does).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vkr {

struct ScenarioSource {
    std::string folder;          // the folder's name as shown (UTF-8)
    std::filesystem::path host;  // the folder on disk, absolute, by its real bytes
};

// One scenario folder (one holding a title.gmt, or given by its title.gmt),
// or every sub-folder of a folder named "scenaries" that holds none itself,
// in the launcher's order.
// Throws ExportError when `given` is neither.
std::vector<ScenarioSource> scenariosToExport(const std::filesystem::path& given);

// The folders themselves.
std::vector<std::filesystem::path> hostsOf(const std::vector<ScenarioSource>& scenarios);

// Whether the folder is the one the program starts at once, without the
// launcher: "avtostart" with a title.gmt.
bool startsAtOnce(const ScenarioSource& scenario);

struct SourceFile {
    std::filesystem::path host;  // by its real bytes; a link to a file of the folder stays one
    std::string name;            // below the scenario folder, UTF-8, '/' between names
    std::uintmax_t size = 0;
};

// The folder's files (its "saves" apart) sorted by name. Throws ExportError
// for what must not leave the folder: a link that points outside it or to a
// folder, anything that is no ordinary file, and two names that become one
// in UTF-8.
std::vector<SourceFile> filesOf(const ScenarioSource& scenario);

struct TitleFacts {
    std::optional<std::string> title;  // UTF-8; none without a title.gmt
    // The scripts, by their real paths: the title's and every file a
    // scene switch of one of them names, as the program finds them.
    std::set<std::filesystem::path> scripts;
};

// The path made absolute, with links and dots resolved as far as it exists.
std::filesystem::path realPath(const std::filesystem::path& path);
// Whether a path lies below a folder, both real paths.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// Reads the title as the program's load does. Throws ExportError when a
// script it finds lies outside the folder.
TitleFacts titleFactsOf(const ScenarioSource& scenario);

}  // namespace vkr
