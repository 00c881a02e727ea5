#include "explore.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "checker.h"
#include "interpreter/game.h"
#include "scenario/messages.h"
#include "script_file.h"

namespace vkr {
namespace {

constexpr int kFaultsFound = 1;
constexpr int kCannotWrite = 2;

// A stream whose lines go to a function as they are written.
class LineSink : public std::streambuf {
  public:
    explicit LineSink(std::function<void(const std::string&)> take) : take_(std::move(take)) {}

  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c == '\n') {
            take_(line_);
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

  private:
    std::function<void(const std::string&)> take_;
    std::string line_;
};

// A stream whose next line a function makes when it is read; none ends it.
class LineSource : public std::streambuf {
  public:
    explicit LineSource(std::function<std::optional<std::string>()> make)
        : make_(std::move(make)) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const auto line = make_();
        if (!line) return traits_type::eof();
        buffer_ = *line + "\n";
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::function<std::optional<std::string>()> make_;
    std::string buffer_;
};

bool isProblemMessage(std::string_view text) {
    return text == text::kScriptLimit || text == text::kLabelNotFound ||
           text == text::kPictureMissing || text == text::kMusicMissing ||
           text == text::kSoundMissing ||
           (text.starts_with(text::kIndexOutOfRangeStart) &&
            text.ends_with(text::kIndexOutOfRangeEnd));
}

struct Fault {
    std::string what;  // "FILE:LINE: transcript line"
    std::vector<std::string> acts;
    int games = 0;
};

// Where the game is: the line the step ran last, as FILE:LINE.
class LastLine : public LineObserver {
  public:
    explicit LastLine(check::ScriptLibrary& scripts) : scripts_(scripts) {}
    void lineRuns(const Game& game, int32_t index) override {
        file_ = scripts_.open(game.scenario.scriptFile.str());
        index_ = index;
    }
    std::string where() const {
        if (!file_) return "";
        if (!file_->holds(index_)) return file_->name + ": ";
        return file_->name + ":" + std::to_string(file_->fileLine(index_)) + ": ";
    }
    void clear() { file_ = nullptr; }

  private:
    check::ScriptLibrary& scripts_;
    const check::ScriptFile* file_ = nullptr;
    int32_t index_ = 0;
};

// One game of random acts, chosen from what the transcript shows can be
// pressed.
class RandomPlayer {
  public:
    RandomPlayer(std::mt19937& random, LastLine& where, long maxActs)
        : random_(random), where_(where), maxActs_(maxActs) {}

    // A line the walk printed.
    void see(const std::string& line) {
        const auto after = [&](std::string_view start) -> std::optional<std::string> {
            if (!line.starts_with(start)) return std::nullopt;
            return line.substr(start.size());
        };
        if (auto wait = after("wait: ")) {
            wait_ = *wait;
            if (wait_ == "none" && !failed_) fault("the game waits with nothing to press", true);
        } else if (line.starts_with("choice: ")) {
            answers_.clear();
        } else if (auto answer = after("answer ")) {
            answers_.push_back(std::string(1, (*answer)[0]));
        } else if (auto entries = after("inventory:")) {
            inventory_ = entriesOf(*entries);
            inventoryOpen_ = true;
        } else if (line == "panel: inventory closed") {
            inventoryOpen_ = false;
        } else if (auto shown = after("inventory button: ")) {
            inventoryButton_ = *shown == "shown";
        } else if (line == "end") {
            ended_ = true;
        } else if (line.starts_with("error: ") || line.starts_with("error dialog: ")) {
            failed_ = true;
            fault(line, true);
        } else if (line.starts_with("limit: ")) {
            // Where an endless run of lines stands at the limit tells nothing.
            failed_ = true;
            fault(line, false);
        } else if (auto message = after("message: "); message && isProblemMessage(*message)) {
            fault(line, true);
        }
    }

    // The next act, or none when the game is over.
    std::optional<std::string> act() {
        if (ended_ || wait_ == "none" || acts_.size() >= static_cast<std::size_t>(maxActs_)) {
            return std::nullopt;
        }
        std::string act = choose();
        acts_.push_back(act);
        return act;
    }

    // The game has stopped: the end never came within the acts allowed.
    void finish() {
        if (!ended_ && !failed_ && wait_ != "none") {
            fault("the end never came within " + std::to_string(maxActs_) + " acts", false);
        }
    }

    // Faults met, each with the acts that led to it.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& faults() const {
        return faults_;
    }

  private:
    static std::vector<std::string> entriesOf(const std::string& list) {
        std::vector<std::string> entries;
        std::string rest = list;
        while (!rest.empty()) {
            if (rest[0] == ' ') rest.erase(0, 1);
            const std::size_t bar = rest.find(" | ");
            entries.push_back(rest.substr(0, bar));
            rest = bar == std::string::npos ? "" : rest.substr(bar + 2);
        }
        return entries;
    }

    long below(long n) { return std::uniform_int_distribution<long>(0, n - 1)(random_); }

    std::string choose() {
        if (wait_ == "choice" && !answers_.empty()) {
            return "choose " +
                   answers_[static_cast<std::size_t>(below(static_cast<long>(answers_.size())))];
        }
        if (wait_ == "name") return "name Игрок";
        if (wait_ == "confirm") return "cancel";  // no saved game is written
        if (wait_ == "saves" || wait_ == "loads") return "close";
        const long pick = below(20);
        if (pick == 0 && inventoryOpen_ && !inventory_.empty()) {
            return "item " + inventory_[static_cast<std::size_t>(
                                 below(static_cast<long>(inventory_.size())))];
        }
        if (pick == 1 && (inventoryButton_ || inventoryOpen_)) return "inv";
        if (pick == 2) return "time " + std::to_string(100 * (1 + below(20)));
        return "next";
    }

    // A fault at a line is named by it.
    void fault(const std::string& what, bool atLine) {
        faults_.push_back({(atLine ? where_.where() : "") + what, acts_});
    }

    std::mt19937& random_;
    LastLine& where_;
    long maxActs_;
    std::string wait_;
    std::vector<std::string> answers_;
    std::vector<std::string> inventory_;
    bool inventoryOpen_ = false;
    bool inventoryButton_ = false;
    bool ended_ = false;
    bool failed_ = false;
    std::vector<std::string> acts_;
    std::vector<std::pair<std::string, std::vector<std::string>>> faults_;
};

std::string actsFileText(const Fault& fault, const WalkOptions& options,
                         const ExploreOptions& explore, const std::string& name) {
    std::ostringstream text;
    text << "# Plays to: " << fault.what << "\n"
         << "# vkr-walk" << (options.autostart ? " --autostart" : "") << " --max-steps "
         << options.maxSteps << " " << options.scenarioDir.string() << " " << name << "\n"
         << "# found by vkr-walk --explore " << explore.games << " --seed " << explore.seed
         << " in " << fault.games << " of its games\n";
    for (const std::string& act : fault.acts) {
        text << act << "\n";
    }
    return text.str();
}

}  // namespace

int runExplore(const WalkOptions& options, const ExploreOptions& explore, std::ostream& out) {
    const auto location = locateScenario(options.scenarioDir);
    if (!location) return kCannotWrite;
    const check::ScenarioFolder folder(location->baseDir, location->folder);
    check::ScriptLibrary scripts(folder);
    LastLine where(scripts);
    std::mt19937 random(explore.seed);
    std::vector<Fault> faults;

    WalkOptions played = options;
    played.observer = &where;
    played.autosave = false;
    for (long game = 0; game < explore.games; ++game) {
        where.clear();
        RandomPlayer player(random, where, explore.maxActs);
        LineSink sink([&](const std::string& line) { player.see(line); });
        LineSource source([&] { return player.act(); });
        std::ostream transcript(&sink);
        std::istream acts(&source);
        walk(played, acts, transcript);
        player.finish();
        std::vector<std::string> seen;
        for (const auto& [what, actsToIt] : player.faults()) {
            if (std::find(seen.begin(), seen.end(), what) != seen.end()) continue;
            seen.push_back(what);
            auto known = std::find_if(faults.begin(), faults.end(),
                                      [&name = what](const Fault& f) { return f.what == name; });
            if (known == faults.end()) {
                faults.push_back({what, actsToIt, 0});
                known = faults.end() - 1;
            } else if (actsToIt.size() < known->acts.size()) {
                known->acts = actsToIt;
            }
            ++known->games;
        }
    }

    std::ostringstream report;
    report << "explore: " << explore.games << " games, seed " << explore.seed << ", at most "
           << explore.maxActs << " acts each\n";
    if (faults.empty()) report << "no faults found\n";
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const std::string name = "explore-" + std::to_string(i + 1) + ".acts";
        std::ofstream file(explore.folder / name);
        file << actsFileText(faults[i], options, explore, name);
        if (!file) return kCannotWrite;
        report << "fault " << i + 1 << ": " << faults[i].what << "\n"
               << "  in " << faults[i].games << " games; shortest acts (" << faults[i].acts.size()
               << "): " << name << "\n";
    }
    std::ofstream(explore.folder / "explore-report.txt") << report.str();
    out << report.str();
    return faults.empty() ? 0 : kFaultsFound;
}

}  // namespace vkr
