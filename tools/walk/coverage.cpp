// SPDX-License-Identifier: GPL-2.0-or-later
#include "coverage.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "checker.h"
#include "interpreter/game.h"
#include "story_map.h"

namespace vkr {
namespace {

// Plays walkthroughs with a counter attached as the game's observer, then lists each script line
// with how often it ran. The counter collects by file id and entry while games run; its counts are
// then regrouped by file name and set beside the story map, which tells which lines can run. The
// counter and the listing use the same script library, so ids and entries mean the same to both.
constexpr int kBadUsage = 2;

std::string percent(long part, long whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string summary(const std::string& what, long run, long runnable) {
    // Also keeps percent() from dividing by zero.
    if (runnable == 0) return what + ": no lines that can run";
    return what + ": lines run: " + std::to_string(run) + " of " + std::to_string(runnable) +
           " that can run (" + percent(run, runnable) + ")";
}

// gcov's layout: the count, the line number, the line.
std::string listed(const std::string& mark, int line, const std::string& text) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%9s:%5d:", mark.c_str(), line);
    return prefix + text + "\n";
}

struct Totals {
    long run = 0;
    long runnable = 0;
};

Totals listFile(std::ostream& report, const check::ScriptFile& file, const check::StoryMap& map,
                const std::map<int32_t, long>& counts) {
    // Turns the entry-to-line relation round, because the listing walks the file line by line,
    // including lines that hold no entry.
    std::map<int, int32_t> entries;  // by line of the file
    for (int32_t e = 0; e < file.kept; ++e) {
        entries[file.fileLine(e)] = e;
    }
    report << listed("-", 0, "Source:" + file.name);
    Totals totals;
    check::NumberedLines lines(file.text.bytes);
    while (!lines.atEnd()) {
        const std::string text = cp1251ToUtf8(lines.next());
        const auto entry = entries.find(lines.number());
        std::string mark = "-";
        if (entry != entries.end()) {
            const auto counted = counts.find(entry->second);
            const long count = counted == counts.end() ? 0 : counted->second;
            // A line that ran counts as runnable even if the map says otherwise, so the share
            // cannot pass 100%.
            if (count > 0 || map.runs(file.id, entry->second)) {
                ++totals.runnable;
                // Adds 1 for a line that ran, however often: counts of 7 and 0 give run 1 of 2 if
                // both can run.
                totals.run += count > 0;
                mark = count > 0 ? std::to_string(count) : "#####";
            }
        }
        report << listed(mark, lines.number(), text);
    }
    return totals;
}

}  // namespace

void LineCounter::lineRuns(const Game& game, int32_t index) {
    const check::ScriptFile* file = scripts_.open(game.scenario.scriptFile.str());
    // Lines of a script that the library cannot open, or with an index outside its entries, are
    // not counted.
    if (!file || !file->holds(index)) return;
    const auto id = static_cast<std::size_t>(file->id);
    if (counts_.size() <= id) counts_.resize(id + 1);
    auto& entries = counts_[id];
    // The list gets room for all kept entries at the file's first counted line, so later lines
    // need no growth.
    if (entries.size() <= static_cast<std::size_t>(index))
        entries.resize(static_cast<std::size_t>(file->kept));
    ++entries[static_cast<std::size_t>(index)];
}

void LineCounter::addTo(LineCounts& counts) const {
    for (std::size_t id = 0; id < counts_.size(); ++id) {
        // Keyed by name, because ids belong to one library. Counts are added to what is there, so
        // several counters can be gathered into one table.
        auto& file = counts[scripts_.byId(static_cast<int>(id))->name];
        for (std::size_t entry = 0; entry < counts_[id].size(); ++entry) {
            // Zeros are left out; listFile() reads a missing entry as 0.
            if (counts_[id][entry] > 0) file[static_cast<int32_t>(entry)] += counts_[id][entry];
        }
    }
}

std::string listLineCounts(std::ostream& listing, const check::ScenarioStory& story,
                           const LineCounts& counts) {
    // Used for a file in which nothing ran, so its lines are still listed and its runnable ones
    // still count in the total.
    static const std::map<int32_t, long> none;
    Totals all;
    std::string summaries;
    for (const auto& file : story.scripts.files()) {
        const auto counted = counts.find(file->name);
        const Totals totals =
            listFile(listing, *file, *story.map, counted == counts.end() ? none : counted->second);
        const std::string line = summary(file->name, totals.run, totals.runnable);
        listing << line << "\n";
        summaries += line + "\n";
        all.run += totals.run;
        all.runnable += totals.runnable;
    }
    const std::string total = summary("all", all.run, all.runnable);
    listing << total << "\n";
    return summaries + total + "\n";
}

int runCoverage(const WalkOptions& options, const std::filesystem::path& report,
                const std::vector<std::filesystem::path>& acts, std::ostream& out) {
    const auto location = locateScenario(options.scenarioDir);
    if (!location) return kBadUsage;
    const check::ScenarioFolder folder(location->baseDir, location->folder);
    check::ScenarioStory story(folder);
    if (!story.map) {
        out << "coverage: the scenario has no script to start\n";
        return kBadUsage;
    }

    LineCounter counter(story.scripts);
    WalkOptions counted = options;
    // The options keep a bare pointer, so the counter has to outlive the walks. One counter serves
    // them all, and their counts add up.
    counted.observer = &counter;
    std::ostream nowhere(nullptr);
    int status = 0;
    for (const std::filesystem::path& file : acts) {
        std::ifstream walkthrough(file);
        counted.actsName = file.string();
        // A file that cannot be opened counts as a walk with status 2, and the next one is still
        // played.
        const int walked = walkthrough ? walk(counted, walkthrough, nowhere) : kBadUsage;
        out << file.string() << ": exit " << walked << '\n';
        // Keeps the first status other than 0: walks ending 0, 3, 1 give 3.
        if (status == 0) status = walked;
    }

    LineCounts counts;
    counter.addTo(counts);
    std::ofstream listing(report);
    out << listLineCounts(listing, story, counts);
    // Tested after the writing, which also catches a report that could not be opened. The
    // summaries have gone to `out` by then.
    if (!listing) {
        out << "coverage: cannot write " << report.string() << '\n';
        return kBadUsage;
    }
    return status;
}

}  // namespace vkr
