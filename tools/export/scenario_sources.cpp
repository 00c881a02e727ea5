// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario_sources.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "export_error.h"
#include "interpreter/game.h"
#include "interpreter/load.h"
#include "scenario/cp1251_literal.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"
#include "scenario/text.h"
#include "transcript_screen.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// Resolves the folder a user gives into scenario folders, lists the files of each, and finds a
// scenario's title and scripts. A folder becomes ScenarioSource values first, and the other
// functions take those. FolderWalk gathers and checks the files in one pass, while titleFactsOf
// runs the interpreter's load and then follows scene switches from script to script. Both judge
// links by comparing paths from realPath through liesInside, so either side of such a comparison
// must be resolved the same way. Whatever cannot be exported ends in an ExportError.
constexpr auto kSceneSwitch = cp1251("сцн");

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

std::string shownName(const fs::path& folder) {
    return hostNameToUtf8(folder.filename().string());
}

// The folder without a trailing separator, so that its name is its last part.
fs::path absoluteFolder(const fs::path& given) {
    std::error_code error;
    fs::path folder = fs::absolute(given, error).lexically_normal();
    if (error) folder = given.lexically_normal();
    // Normalising "/a/b/" or "/a/b/." leaves a trailing separator and so an empty last part; the
    // parent is then "/a/b", whose filename is "b".
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder;
}

class FolderWalk {
  public:
    // Keeps a reference to the scenario, which must outlive the walk.
    explicit FolderWalk(const ScenarioSource& scenario)
        : scenario_(scenario), root_(realPath(scenario.host)) {}

    // Moves the gathered list out at the end, so a walk object serves for one call.
    std::vector<SourceFile> files() {
        std::error_code error;
        fs::recursive_directory_iterator entry(scenario_.host, error), end;
        for (; !error && entry != end; entry.increment(error)) {
            // Only a "saves" folder directly in the scenario is left out; one deeper down is
            // walked like any other. Without the disabled recursion the walk would still descend
            // into it.
            if (entry.depth() == 0 && entry->path().filename() == "saves" &&
                entry->is_directory()) {
                entry.disable_recursion_pending();
                continue;
            }
            take(*entry);
        }
        // A failed increment also ends the loop, so the error has to be looked at here or a
        // partial list would pass for a whole one.
        if (error) {
            throw ExportError("папку " + inQuotes(shown(scenario_.host)) +
                              " не прочесть: " + error.message());
        }
        std::sort(files_.begin(), files_.end(),
                  [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
        return std::move(files_);
    }

  private:
    // A name below the folder that holds the scenario, as messages give it.
    std::string shown(const fs::path& path) const {
        return shownPath(path.lexically_relative(scenario_.host.parent_path()));
    }

    void take(const fs::directory_entry& entry) {
        const fs::path& path = entry.path();
        // The status of the entry itself, not of a link's target, so that links are checked before
        // anything is asked about what they point to. The iterator does not enter linked folders.
        const fs::file_status own = entry.symlink_status();
        if (fs::is_symlink(own)) {
            refuseLinkOut(path);
        } else if (fs::is_directory(own)) {
            return;
        }
        // Follows links, so a link that passed refuseLinkOut is judged here by its target.
        if (!entry.is_regular_file()) {
            throw ExportError(inQuotes(shown(path)) +
                              " — не обычный файл (устройство, канал или сокет): его не выложить.");
        }
        std::string name = shownPath(path.lexically_relative(scenario_.host));
        // Two names with different bytes on disk can turn into the same UTF-8 text; the map keeps
        // the first path so that the message can name both.
        const auto [earlier, added] = byName_.emplace(name, path);
        if (!added) {
            throw ExportError(inQuotes(shown(earlier->second)) + " и " + inQuotes(shown(path)) +
                              " в UTF-8 называются одинаково, " + inQuotes(name) +
                              ": переименуйте один из них.");
        }
        std::error_code error;
        const std::uintmax_t size = entry.file_size(error);
        if (error) throw ExportError(inQuotes(shown(path)) + " не прочесть: " + error.message());
        files_.push_back({path, std::move(name), size});
    }

    // A link is copied as the file it points to, which must be a file of the folder.
    void refuseLinkOut(const fs::path& link) const {
        std::error_code error;
        const fs::path target = fs::canonical(link, error);
        if (error) throw ExportError(inQuotes(shown(link)) + " — ссылка на файл, которого нет.");
        if (!liesInside(target, root_)) {
            throw ExportError(inQuotes(shown(link)) + " — ссылка за пределы папки сценария (на " +
                              inQuotes(shownPath(target)) +
                              "): её не выложить; положите в папку сам файл.");
        }
        if (fs::is_directory(target, error)) {
            throw ExportError(inQuotes(shown(link)) +
                              " — ссылка на папку: выкладываются только файлы; положите на её "
                              "место саму папку.");
        }
    }

    const ScenarioSource& scenario_;
    const fs::path root_;
    std::vector<SourceFile> files_;
    std::map<std::string, fs::path> byName_;
};

// What a scene switch on the line names, cut as the program cuts it.
std::optional<std::string> sceneSwitchTarget(std::string_view line) {
    if (columns(line, 1, 3) != kSceneSwitch.view()) return std::nullopt;
    // Takes the type of Scenario::scriptFile, so a target has the same form as the first script
    // name that titleFactsOf starts from.
    const decltype(Scenario::scriptFile) target = textFrom(line, 6);
    return target.str();
}

}  // namespace

// Reports no failure: if links cannot be resolved, the result is the absolute path tidied as text,
// or the given path tidied when even that cannot be made.
fs::path realPath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) return path.lexically_normal();
    fs::path real = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : real;
}

// Compares whole path parts, not characters. Against "/a/b", "/a/b/c" gives "c" and is inside;
// "/a/b" gives "." and "/a/bc" gives "../bc", and neither is. An empty result means the two paths
// cannot be related, and counts as outside.
bool liesInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

std::vector<ScenarioSource> scenariosToExport(const fs::path& given) {
    const fs::path absolute = absoluteFolder(given);
    const fs::path folder = isTitleFile(absolute) ? absolute.parent_path() : absolute;
    Scenario probe;
    // A folder that can be placed as a scenario wins, even if it is named "scenaries". Only when
    // placing fails is that name tried as a collection, and otherwise the placing problem becomes
    // the message.
    if (const auto problem = placeGivenScenario(probe, folder)) {
        if (!directoryExists(folder) || !sameFileName(shownName(folder), "scenaries"))
            throw ExportError(*problem);
    } else {
        return {{shownName(folder), folder}};
    }
    std::vector<ScenarioSource> scenarios;
    for (const ScenarioEntry& entry : listScenarioFolders({folder}))
        scenarios.push_back({entry.name, absoluteFolder(entry.location)});
    if (scenarios.empty())
        throw ExportError("в папке " + inQuotes(shownPath(folder)) +
                          " нет ни одной папки сценария.");
    return scenarios;
}

std::vector<fs::path> hostsOf(const std::vector<ScenarioSource>& scenarios) {
    std::vector<fs::path> hosts;
    for (const ScenarioSource& scenario : scenarios)
        hosts.push_back(scenario.host);
    return hosts;
}

bool startsAtOnce(const ScenarioSource& scenario) {
    Scenario probe;
    placeScenario(probe, scenario.host);
    return sameFileName(scenario.folder, "avtostart") &&
           fileExists(scenarioFile(probe, "title.gmt"));
}

std::vector<SourceFile> filesOf(const ScenarioSource& scenario) {
    return FolderWalk(scenario).files();
}

TitleFacts titleFactsOf(const ScenarioSource& scenario) {
    TitleFacts facts;
    auto game = std::make_unique<Game>();
    Scenario& model = game->scenario;
    placeScenario(model, scenario.host);
    if (!fileExists(scenarioFile(model, "title.gmt"))) return facts;

    // The program's own load reads the title (the auto-start's by its rules);
    // what it shows goes nowhere, and an error only ends it early.
    std::ostringstream discarded;
    TranscriptScreen screen(discarded);
    try {
        startsAtOnce(scenario) ? loadAutoStartScenario(*game, screen) : loadScenario(*game, screen);
    } catch (const Error&) {
    }
    // Set even when the load stopped early or the title is empty, so an absent value means only
    // that there is no title.gmt.
    facts.title = cp1251ToUtf8(model.title.str());

    const fs::path root = realPath(scenario.host);
    auto lines = std::make_unique<std::array<std::string, kScriptLines>>();
    std::vector<std::string> pending{model.scriptFile.str()};
    // Works through a stack of names still to visit, starting with the script the title names.
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const fs::path host = scenarioFileAnywhere(model, name);
        if (!fileExists(host)) continue;  // the game says so where it needs it, as the desktop
        const fs::path real = realPath(host);
        if (!liesInside(real, root)) {
            throw ExportError("файл сценария " + inQuotes(cp1251ToUtf8(name)) +
                              " (его называет title.gmt или команда сцн) лежит вне папки " +
                              inQuotes(scenario.folder) + ": его не выложить.");
        }
        // Each real file is scanned once, which also ends cycles: if a switches to b and b back to
        // a, the second a is already in the set. The file is recorded before it is read, so an
        // unreadable script still counts as one.
        if (!facts.scripts.insert(real).second) continue;
        const auto bytes = readScenarioFile(host, kScriptFile);
        if (!bytes) continue;
        // The line array is reused for every script, so only the first `kept` entries belong to
        // this one; the targets are copied out as strings before the next read.
        const int kept = readScript(*bytes, *lines);
        for (int i = 0; i < kept; ++i) {
            if (auto target = sceneSwitchTarget((*lines)[static_cast<std::size_t>(i)]))
                pending.push_back(std::move(*target));
        }
    }
    return facts;
}

}  // namespace vkr
