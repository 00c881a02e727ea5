// SPDX-License-Identifier: GPL-2.0-or-later
#include "explore.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "checker.h"
#include "coverage.h"
#include "interpreter/acts.h"
#include "interpreter/game.h"
#include "problems.h"
#include "script_file.h"
#include "story_map.h"

namespace vkr {
namespace {

// Plays many games of random acts through walk(), gathers the faults they meet and writes, for
// each, a shortened list of acts that plays to it. A Player sits between two streams: LineSink
// hands it the transcript lines, from which it tracks what can be pressed, and LineSource asks it
// for an act when walk reads one. Each thread fills an Explorer of its own, so the results need no
// lock and are merged once the threads have joined. runExplore then orders the faults, replays
// games to shorten their acts and writes the reports.
constexpr int kFaultsFound = 1;
constexpr int kCannotWrite = 2;
// Player::finish builds its message from this text and minimised() recognises that kind of fault
// by it, so both must go on using the one constant.
constexpr std::string_view kNeverEnds = "the end never came within ";

// A stream whose lines go to a function as they are written.
class LineSink : public std::streambuf {
  public:
    explicit LineSink(std::function<void(const std::string&)> take) : take_(std::move(take)) {}

  protected:
    // No buffer is ever set, so the characters written arrive here or in overflow. Both pass them
    // to put, which joins the lines however the writer cuts its output.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i) {
            put(text[i]);
        }
        return count;
    }
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) put(static_cast<char>(c));
        // Returning eof would tell the stream that the write had failed, so an eof argument is
        // turned into some other value.
        return traits_type::not_eof(c);
    }

  private:
    // take_ runs inside the write that brings the newline, so the receiver has seen the line
    // before the writer goes on. Text after the last newline stays in line_ and is not handed on.
    void put(char c) {
        if (c != '\n') {
            line_ += c;
            return;
        }
        take_(line_);
        line_.clear();
    }

    std::function<void(const std::string&)> take_;
    std::string line_;
};

// A stream whose next line a function makes when it is read; none ends it.
class LineSource : public std::streambuf {
  public:
    explicit LineSource(std::function<std::optional<std::string>()> make)
        : make_(std::move(make)) {}

  protected:
    // Asks for a line only once the one before has been read to its end. An act is therefore
    // chosen as late as possible, when the transcript lines written so far are already known.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const auto line = make_();
        if (!line) return traits_type::eof();
        // The newline ends the act for a reader of lines and keeps the buffer from being empty, so
        // *gptr() below is valid even for an empty act. The pointers set next point into buffer_,
        // which must not change until they are used up.
        buffer_ = *line + "\n";
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::function<std::optional<std::string>()> make_;
    std::string buffer_;
};

// Where the game is, as FILE:LINE: the line the step ran last (the title
// file before any has run), and the line run most often since the player's
// last act (where a run of steps goes round) and in the whole game (where a
// game that never ends goes round).
class Whereabouts : public LineObserver {
  public:
    Whereabouts(check::ScriptLibrary& scripts, std::string titleFile)
        : scripts_(scripts), titleFile_(std::move(titleFile)) {}

    void lineRuns(const Game& game, int32_t index) override {
        // Both fields are set before the test, so that last() can still name the file when it does
        // not hold the index.
        file_ = scripts_.open(game.scenario.scriptFile.str());
        index_ = index;
        if (!file_ || !file_->holds(index)) return;
        // The file's id goes in the upper 16 bits and the index in the lower: id 2 and index 5
        // give 0x20005. mostRun takes the key apart the same way, so an index has to fit in 16
        // bits.
        const uint32_t key =
            (static_cast<uint32_t>(file_->id) << 16) | static_cast<uint32_t>(index);
        ++sinceAct_[key];
        ++inGame_[key];
    }
    void act() { sinceAct_.clear(); }
    void newGame() {
        file_ = nullptr;
        sinceAct_.clear();
        inGame_.clear();
    }

    // Falls back from FILE:LINE to the file alone when it does not hold the index, and to the
    // title file when no script is open. Each form ends in a colon and a space, so callers append
    // their message directly.
    std::string last() const {
        if (!file_) return titleFile_ + ": ";
        if (!file_->holds(index_)) return file_->name + ": ";
        return place(file_->id, index_);
    }
    std::string mostRunSinceAct() const { return mostRun(sinceAct_); }
    std::string mostRunInGame() const { return mostRun(inGame_); }

  private:
    std::string place(int file, int32_t entry) const {
        const check::ScriptFile& f = *scripts_.byId(file);
        return f.name + ":" + std::to_string(f.fileLine(entry)) + ": ";
    }
    // The topmost of the lines run most often.
    std::string mostRun(const std::unordered_map<uint32_t, long>& counts) const {
        std::optional<std::pair<long, uint32_t>> best;
        for (const auto& [key, count] : counts) {
            // An unordered map has no fixed order, so equal counts are settled by the smaller key:
            // the lower file id, then the lower index. Without this, the same game could name
            // different lines.
            if (!best || count > best->first || (count == best->first && key < best->second))
                best = {count, key};
        }
        // Nothing has been counted, for instance when no line ran since the last act.
        if (!best) return last();
        return place(static_cast<int>(best->second >> 16),
                     static_cast<int32_t>(best->second & 0xFFFF));
    }

    check::ScriptLibrary& scripts_;
    std::string titleFile_;
    const check::ScriptFile* file_ = nullptr;
    int32_t index_ = 0;
    std::unordered_map<uint32_t, long> sinceAct_;
    std::unordered_map<uint32_t, long> inGame_;
};

// Both watchers of the lines a game runs.
class Watchers : public LineObserver {
  public:
    // Keeps references only, so both observers must outlive this object; Explorer declares them
    // ahead of it for that reason.
    Watchers(LineObserver& a, LineObserver& b) : a_(a), b_(b) {}
    void lineRuns(const Game& game, int32_t index) override {
        a_.lineRuns(game, index);
        b_.lineRuns(game, index);
    }

  private:
    LineObserver& a_;
    LineObserver& b_;
};

struct Met {
    std::string what;  // "FILE:LINE: transcript line"
    // Every act taken before the fault was met, from the start of the game.
    std::vector<std::string> acts;
};

// One game, of random acts chosen from what the transcript shows can be
// pressed, or of given acts; what it meets.
class Player {
  public:
    // One of random and given is expected to be null: choose() draws from random and runs only
    // when given is null. The acts behind given must outlive the player, which keeps just the
    // pointer.
    Player(std::mt19937* random, const std::vector<std::string>* given, Whereabouts& where,
           long maxActs)
        : random_(random), given_(given), where_(where), maxActs_(maxActs) {}

    // A line the walk printed.
    void see(const std::string& line) {
        const auto after = [&](std::string_view start) -> std::optional<std::string_view> {
            if (!line.starts_with(start)) return std::nullopt;
            return std::string_view(line).substr(start.size());
        };
        if (auto wait = after("wait: ")) {
            wait_ = *wait;
            // A game that has already failed is not reported a second time for having nothing to
            // press.
            if (wait_ == "none" && !failed_)
                meet(where_.last() + "the game waits with nothing to press");
        } else if (line.starts_with("choice: ")) {
            // The answers of an earlier choice must go, or choose() could pick one that is no
            // longer offered.
            answers_.clear();
        } else if (auto answer = after("answer ")) {
            // Only the first character after the prefix is kept as the answer's key: "answer 2
            // Yes" gives "2".
            answers_.push_back(std::string(1, (*answer)[0]));
        } else if (auto entries = after("inventory:")) {
            inventory_ = entriesOf(std::string(*entries));
            inventoryOpen_ = true;
        } else if (line == "panel: inventory closed") {
            inventoryOpen_ = false;
        } else if (auto shown = after("inventory button: ")) {
            inventoryButton_ = *shown == "shown";
        } else if (line == "end") {
            ended_ = true;
        } else if (line.starts_with("error: ") || line.starts_with("error dialog: ")) {
            failed_ = true;
            meet(where_.last() + line);
        } else if (line.starts_with("limit: ")) {
            failed_ = true;
            // The step that hit the limit may be anywhere in the loop, so the line named is the
            // one run most often since the last act, which started the run of steps.
            meet(where_.mostRunSinceAct() + line);
        } else if (auto message = after("message: ");
                   message && severityOfMessage(*message) != Severity::None) {
            // Unlike an error, such a message does not set failed_, so the game plays on and can
            // still be reported for never ending.
            meet(where_.last() + line);
        }
    }

    // The next act, or none when the game is over.
    std::optional<std::string> act() {
        // The limit on acts holds for given acts as well as random ones. Returning none ends
        // LineSource, which walk sees as the end of its input.
        if (ended_ || wait_ == "none" || acts_.size() >= static_cast<std::size_t>(maxActs_))
            return std::nullopt;
        // acts_ holds the acts taken so far, so its size is also the index of the next given one.
        if (given_ && acts_.size() >= given_->size()) return std::nullopt;
        std::string act = given_ ? (*given_)[acts_.size()] : choose();
        // Recorded before it is returned, so that whatever the act leads to is met with this act
        // in its list.
        acts_.push_back(act);
        where_.act();
        return act;
    }

    // The game has stopped: a random one that is still going never ends.
    void finish() {
        // Given acts are exempt: a list that runs out early says nothing about whether the game
        // can end. With a limit of 500 the message reads "the end never came within 500 acts",
        // after the line run most often in the whole game.
        if (!given_ && !ended_ && !failed_ && wait_ != "none") {
            meet(where_.mostRunInGame() + std::string(kNeverEnds) + std::to_string(maxActs_) +
                 " acts (the game goes round here)");
        }
    }

    // What the game met, each once, with the acts that led to it.
    const std::vector<Met>& met() const { return met_; }

  private:
    // Splits " lamp | key" as follows: the leading space is dropped, "lamp" is cut at the bar, and
    // skipping two characters leaves " key", whose space the next turn drops in the same way. An
    // empty list gives no entries.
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

    // A number from 0 to n - 1, so n must be at least 1. The standard does not fix how the
    // distribution draws, so a seed repeats its games only with the same standard library.
    long below(long n) { return std::uniform_int_distribution<long>(0, n - 1)(*random_); }

    std::string choose() {
        if (wait_ == "choice" && !answers_.empty()) {
            return actLine(
                ActKind::Choose,
                answers_[static_cast<std::size_t>(below(static_cast<long>(answers_.size())))]);
        }
        if (wait_ == "name") return actLine(ActKind::Name, "Игрок");
        if (wait_ == "confirm") return actLine(ActKind::Cancel);  // no saved game is written
        if (wait_ == "saves" || wait_ == "loads") return actLine(ActKind::Close);
        // Out of 20 draws, one tries an item, one the inventory button and one a time; the other
        // 17 go on with the game. A draw whose condition fails, such as an item with the inventory
        // closed, falls through to Next.
        const long pick = below(20);
        if (pick == 0 && inventoryOpen_ && !inventory_.empty()) {
            return actLine(
                ActKind::Item,
                inventory_[static_cast<std::size_t>(below(static_cast<long>(inventory_.size())))]);
        }
        if (pick == 1 && (inventoryButton_ || inventoryOpen_)) return actLine(ActKind::Inventory);
        // From 100 to 2000 in steps of 100: a draw of 0 gives 100 and a draw of 19 gives 2000.
        if (pick == 2) return actLine(ActKind::Time, std::to_string(100 * (1 + below(20))));
        return actLine(ActKind::Next);
    }

    void meet(const std::string& what) {
        // Only the first meeting is kept. As acts_ just grows, that is also the one with the
        // fewest acts in this game.
        for (const Met& m : met_) {
            if (m.what == what) return;
        }
        met_.push_back({what, acts_});
    }

    std::mt19937* random_;
    const std::vector<std::string>* given_;
    Whereabouts& where_;
    long maxActs_;
    std::string wait_;
    std::vector<std::string> answers_;
    std::vector<std::string> inventory_;
    bool inventoryOpen_ = false;
    bool inventoryButton_ = false;
    bool ended_ = false;
    bool failed_ = false;
    std::vector<std::string> acts_;
    std::vector<Met> met_;
};

// A fault over all games: where it was first met (the game and its order in
// that game), in how many games, and the shortest acts to it (of the
// earliest game among the shortest).
struct Fault {
    std::string what;
    std::vector<std::string> acts;
    long firstGame = 0;
    std::size_t order = 0;
    long actsGame = 0;
    long games = 0;
};

using Faults = std::map<std::string, Fault>;

// A thread takes its games in rising order, so the first game to add a fault is that thread's
// earliest and firstGame needs no update here. For acts of equal length the strict comparison
// keeps the earlier game's.
void note(Faults& faults, const Met& met, long game, std::size_t order) {
    const auto [at, added] = faults.try_emplace(met.what);
    Fault& f = at->second;
    // games starts at 0 because the increment below counts this game too. Player::meet drops
    // repeats, so a game adds at most one.
    if (added) f = {met.what, met.acts, game, order, game, 0};
    if (met.acts.size() < f.acts.size()) {
        f.acts = met.acts;
        f.actsGame = game;
    }
    ++f.games;
}

void merge(Faults& into, const Faults& from) {
    for (const auto& [what, f] : from) {
        const auto [at, added] = into.try_emplace(what, f);
        if (added) continue;
        Fault& g = at->second;
        // The place of first meeting and the shortest acts are compared separately, each with its
        // game number as part of the pair, so the order of merging does not matter. If one thread
        // has 12 acts from game 7 and another 12 from game 3, those of game 3 stay.
        if (std::pair(f.firstGame, f.order) < std::pair(g.firstGame, g.order)) {
            g.firstGame = f.firstGame;
            g.order = f.order;
        }
        if (std::pair(f.acts.size(), f.actsGame) < std::pair(g.acts.size(), g.actsGame)) {
            g.acts = f.acts;
            g.actsGame = f.actsGame;
        }
        g.games += f.games;
    }
}

// Game `game` of the seed's games draws from a seed of its own, whichever
// thread plays it (SplitMix64's mix of the two).
uint32_t gameSeed(uint32_t seed, long game) {
    // Seed and game sit side by side in 64 bits, so seed 1 with game 2 and seed 2 with game 1
    // start from different values. A plain sum would give both the same games.
    uint64_t z =
        (static_cast<uint64_t>(seed) << 32 | static_cast<uint32_t>(game)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// The games of one thread: each with its own library of the scripts, its own
// line counts and faults.
class Explorer {
  public:
    // The members are built in the order they are declared: where_ and counter_ refer to scripts_,
    // and watchers_ refers to both, so the declarations must keep that order.
    Explorer(const check::ScenarioFolder& folder, const WalkOptions& options, long maxActs)
        : scripts_(folder),
          where_(scripts_, folder.nameAsFound(folder.find("title.gmt").host)),
          counter_(scripts_),
          watchers_(where_, counter_),
          options_(options),
          maxActs_(maxActs) {
        // Points into this object, so an Explorer must not be copied or moved after this; playAll
        // keeps each behind a pointer.
        options_.observer = &watchers_;
        options_.autosave = false;
        options_.keepsQuestionMoments = false;
    }

    // Game `game` of the seed's games.
    void playRandom(uint32_t seed, long game) {
        std::mt19937 random(gameSeed(seed, game));
        const std::vector<Met> met = play(&random, nullptr);
        for (std::size_t k = 0; k < met.size(); ++k) {
            note(faults_, met[k], game, k);
        }
    }

    // Whether the acts, played again, still meet the fault.
    bool meets(const std::vector<std::string>& acts, const std::string& what) {
        // The replay runs under the same observers, so its lines are added to this explorer's
        // counts as well.
        const std::vector<Met> met = play(nullptr, &acts);
        return std::any_of(met.begin(), met.end(), [&](const Met& m) { return m.what == what; });
    }

    const Faults& faults() const { return faults_; }
    const LineCounter& counter() const { return counter_; }

  private:
    std::vector<Met> play(std::mt19937* random, const std::vector<std::string>* given) {
        // where_ outlives the single game, so what the last one left must go first, or a fault
        // before the first line would be placed in the wrong script.
        where_.newGame();
        Player player(random, given, where_, maxActs_);
        LineSink sink([&](const std::string& line) { player.see(line); });
        LineSource source([&] { return player.act(); });
        std::ostream transcript(&sink);
        std::istream acts(&source);
        walk(options_, acts, transcript);
        // Only now is it known whether the end was reached, so this must follow walk and precede
        // reading met().
        player.finish();
        return player.met();
    }

    check::ScriptLibrary scripts_;
    Whereabouts where_;
    LineCounter counter_;
    Watchers watchers_;
    WalkOptions options_;
    long maxActs_;
    Faults faults_;
};

// The shortest acts found, made shorter while they still meet the fault:
// runs of acts left out, from halves down to single acts.
std::vector<std::string> minimised(Explorer& explorer, const Fault& fault) {
    std::vector<std::string> acts = fault.acts;
    // Replays run on given acts, for which finish() never reports this fault. Every trial would
    // fail, so the acts are returned as they are.
    if (fault.what.find(kNeverEnds) != std::string::npos) return acts;
    // Five acts are tried with runs of 2, then 1. An empty list still starts at 1, and the inner
    // loop then ends at once.
    for (std::size_t run = std::max<std::size_t>(acts.size() / 2, 1); run >= 1; run /= 2) {
        for (std::size_t from = 0; from + run <= acts.size();) {
            std::vector<std::string> shorter = acts;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(from),
                          shorter.begin() + static_cast<std::ptrdiff_t>(from + run));
            if (explorer.meets(shorter, fault.what)) {
                // from stays where it is, as the acts behind the removed run have moved up into
                // its place. The list shrinks only after a replay that met the fault, so what is
                // returned has been seen to show it whenever anything was left out.
                acts = std::move(shorter);
            } else {
                ++from;
            }
        }
        if (run == 1) break;
    }
    return acts;
}

// An argument as a shell reads it back.
std::string shellQuoted(const std::string& argument) {
    // An empty argument needs quotes, or the shell would drop it. Bytes from 0x80 up count as
    // plain, so names in UTF-8 Cyrillic stay readable.
    const bool plain =
        !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x80 ||
                   std::isalnum(static_cast<unsigned char>(c)) ||
                   std::string_view("_./:=+-,@%").find(c) != std::string_view::npos;
        });
    if (plain) return argument;
    std::string quoted = "'";
    for (const char c : argument) {
        // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string actsFileText(const Fault& fault, const std::vector<std::string>& acts,
                         const WalkOptions& options, const ExploreOptions& explore,
                         const std::string& name) {
    std::ostringstream text;
    // The header lines start with #, which the reader of acts skips, so the file plays as it
    // stands. The command repeats --autostart and --max-steps because both change how the acts
    // play out.
    text << "# Plays to: " << fault.what << "\n"
         << "# vkr-walk" << (options.autostart ? " --autostart" : "") << " --max-steps "
         << options.maxSteps << " " << shellQuoted(options.scenarioDir.string()) << " "
         << shellQuoted(name) << "\n"
         << "# found by vkr-walk --explore " << explore.games << " --seed " << explore.seed
         << " in " << fault.games << " of its games; the shortest acts that still show it\n";
    for (const std::string& act : acts) {
        text << act << "\n";
    }
    return text.str();
}

// Plays the games in the threads asked for; the faults and counts of all.
std::pair<Faults, LineCounts> playAll(const check::ScenarioFolder& folder,
                                      const WalkOptions& options, const ExploreOptions& explore) {
    // No more threads than games: 8 jobs for 3 games give 3 threads. The inner max keeps the upper
    // bound at 1 for zero games, as clamp needs its bounds in order.
    const int threads =
        static_cast<int>(std::clamp<long>(explore.jobs, 1, std::max(1L, explore.games)));
    std::vector<std::unique_ptr<Explorer>> explorers;
    for (int t = 0; t < threads; ++t) {
        explorers.push_back(std::make_unique<Explorer>(folder, options, explore.maxActs));
    }
    std::atomic<long> next{0};
    const auto work = [&](Explorer& explorer) {
        // next++ hands out each game number once, to whichever thread is free. A thread stops at
        // the first number past the last game.
        for (long game; (game = next++) < explore.games;) {
            explorer.playRandom(explore.seed, game);
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < threads; ++t) {
        // std::thread copies its arguments, so std::ref is needed to reach the explorer itself.
        // The calling thread works as number 0, hence the start at 1.
        running.emplace_back(work, std::ref(*explorers[static_cast<std::size_t>(t)]));
    }
    work(*explorers[0]);
    // The explorers' results are read without a lock below, which is only sound after every join.
    for (std::thread& thread : running) {
        thread.join();
    }
    Faults faults;
    LineCounts counts;
    for (const auto& explorer : explorers) {
        merge(faults, explorer->faults());
        explorer->counter().addTo(counts);
    }
    return {std::move(faults), std::move(counts)};
}

}  // namespace

int runExplore(const WalkOptions& options, const ExploreOptions& explore, std::ostream& out) {
    const auto location = locateScenario(options.scenarioDir);
    if (!location) return kCannotWrite;
    const check::ScenarioFolder folder(location->baseDir, location->folder);
    auto [found, counts] = playAll(folder, options, explore);

    std::vector<Fault> faults;
    for (auto& [what, fault] : found) {
        faults.push_back(std::move(fault));
    }
    // Ordered by first meeting, so the numbers in the report and the file names do not depend on
    // which thread found a fault.
    std::sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) {
        return std::pair(a.firstGame, a.order) < std::pair(b.firstGame, b.order);
    });

    std::ostringstream report;
    report << "explore: " << explore.games << " games, seed " << explore.seed << ", at most "
           << explore.maxActs << " acts each\n";
    if (faults.empty()) report << "no faults found\n";
    // An explorer apart from those that played: its replays run lines too, and these must not
    // swell the counts, which were gathered above.
    Explorer replayer(folder, options, explore.maxActs);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const std::string name = "explore-" + std::to_string(i + 1) + ".acts";
        const std::vector<std::string> acts = minimised(replayer, faults[i]);
        std::ofstream file(explore.folder / name);
        file << actsFileText(faults[i], acts, options, explore, name);
        if (!file) return kCannotWrite;
        report << "fault " << i + 1 << ": " << faults[i].what << "\n"
               << "  in " << faults[i].games << " games; shortest acts (" << acts.size()
               << "): " << name << "\n";
    }
    const check::ScenarioStory story(folder);
    // Without a map of the story there is nothing to list the counts against, so the coverage file
    // and its part of the report are left out.
    if (story.map) {
        std::ofstream listing(explore.folder / "explore-coverage.txt");
        report << "lines run, in explore-coverage.txt:\n" << listLineCounts(listing, story, counts);
        if (!listing) return kCannotWrite;
    }
    std::ofstream(explore.folder / "explore-report.txt") << report.str();
    out << report.str();
    return faults.empty() ? 0 : kFaultsFound;
}

}  // namespace vkr
