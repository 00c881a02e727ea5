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

constexpr int kBadUsage = 2;

// How often a step ran each kept line of each script file.
class LineCounter : public LineObserver {
  public:
    explicit LineCounter(check::ScriptLibrary& scripts) : scripts_(scripts) {}

    void lineRuns(const Game& game, int32_t index) override {
        const check::ScriptFile* file = scripts_.open(game.scenario.scriptFile.str());
        if (file && file->holds(index)) ++counts_[{file->id, index}];
    }

    long count(int file, int32_t entry) const {
        const auto found = counts_.find({file, entry});
        return found == counts_.end() ? 0 : found->second;
    }

  private:
    check::ScriptLibrary& scripts_;
    std::map<std::pair<int, int32_t>, long> counts_;
};

std::string percent(long part, long whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string summary(const std::string& what, long run, long runnable) {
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
                const LineCounter& counter) {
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
            const long count = counter.count(file.id, entry->second);
            if (count > 0 || map.runs(file.id, entry->second)) {
                ++totals.runnable;
                totals.run += count > 0;
                mark = count > 0 ? std::to_string(count) : "#####";
            }
        }
        report << listed(mark, lines.number(), text);
    }
    return totals;
}

}  // namespace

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
    counted.observer = &counter;
    std::ostream nowhere(nullptr);
    int status = 0;
    for (const std::filesystem::path& file : acts) {
        std::ifstream walkthrough(file);
        counted.actsName = file.string();
        const int walked = walkthrough ? walk(counted, walkthrough, nowhere) : kBadUsage;
        out << file.string() << ": exit " << walked << '\n';
        if (status == 0) status = walked;
    }

    std::ofstream listing(report);
    Totals all;
    std::string summaries;
    for (const auto& file : story.scripts.files()) {
        const Totals totals = listFile(listing, *file, *story.map, counter);
        const std::string line = summary(file->name, totals.run, totals.runnable);
        listing << line << "\n";
        summaries += line + "\n";
        all.run += totals.run;
        all.runnable += totals.runnable;
    }
    summaries += summary("all", all.run, all.runnable) + "\n";
    listing << summary("all", all.run, all.runnable) << "\n";
    out << summaries;
    if (!listing) {
        out << "coverage: cannot write " << report.string() << '\n';
        return kBadUsage;
    }
    return status;
}

}  // namespace vkr
