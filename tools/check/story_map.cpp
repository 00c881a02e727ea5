// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_map.h"

#include <deque>
#include <ostream>
#include <tuple>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/flow.h"
#include "interpreter/step.h"
#include "number_probe.h"
#include "scenario/messages.h"
#include "script_file.h"
#include "transcript_screen.h"

namespace vkr::check {
namespace {

// Finds the ways through a story by playing it on the interpreter's own functions. Explorer keeps
// a growing list of situations, has Player play the moves each one allows, and records the lines
// every move ran and the situation it led to. Once no new situation turns up, connect() turns
// these transitions into edges between lines, and findEndless() searches them for parts that reach
// neither an end, a question nor a failure. Both need the finished lists, so the exploring must
// come first.
constexpr int kAnswers = 4;

// A stream without a buffer discards what is written to it. It is static because the screens keep
// using it after this call.
std::ostream& nowhere() {
    static std::ostream out(nullptr);
    return out;
}

// A screen that keeps what decides the way on and prints nothing.
class MapScreen : public TranscriptScreen {
  public:
    MapScreen() : TranscriptScreen(nowhere()) {}
    // Kept so that waitOf() can tell an end by the script limit from an ordinary one.
    std::vector<std::string> messages;

  protected:
    void messageShown(const std::string& text) override { messages.push_back(text); }
    bool fingerprintsDrawings() const override { return false; }
};

}  // namespace

bool StoryMap::Situation::operator<(const Situation& o) const {
    // Two situations with equal keys are one, and only the first met is explored, so whatever can
    // change the way on belongs in the key. The scenario's numbers are left out; conditions are
    // played on chosen numbers instead, see playEachWay().
    const auto key = [](const Situation& s) {
        const InterpreterState& i = s.interp;
        return std::tie(s.file, s.loaded, i.tpos, i.nextp, i.nextpok, i.uslznach, i.uslnextpos,
                        i.labelJump, s.wait);
    };
    return key(*this) < key(o);
}

// Plays one move from a situation on a game of its own, and names the lines
// that the core's step runs meanwhile.
class StoryMap::Player : public LineObserver {
  public:
    // What one move gave: the situation after it, the points it passed in order, and the choice
    // panel as the screen had it.
    struct Played {
        Situation to;
        std::vector<MapPoint> lines;
        std::string error;  // of the error that ended the move; empty when none
        ChoicePanel panel;
    };

    Player(const ScenarioFolder& folder, ScriptLibrary& scripts) : scripts_(scripts) {
        game_.scenario = folder.scenario();
        game_.player.autosave = false;  // a check writes nothing into the scenario
        // The game refers back to this object, so a Player must stay where it was made.
        game_.lineObserver = this;
    }

    // Puts the script lines, the running file, the interpreter state, the random generator and the
    // numbers in place before the move, because game_ is shared by all plays and still holds what
    // the last one left.
    Played play(const Situation& from, const MapEdge& edge, const Numbers& numbers) {
        hold(from.loaded);
        game_.scenario.scriptFile = scripts_.byId(from.file)->programName;
        game_.interp = from.interp;
        game_.random = Random{};
        putNumbers(game_.scenario, numbers);
        MapScreen screen;
        lines_.clear();
        // lineRuns() updates this list during the move whenever another file turns out to be
        // running.
        loaded_ = from.loaded;
        Played played;
        bool failed = false;
        try {
            // An exception is a result here, not a failure of the check: the situation becomes
            // Stuck, and the lines gathered so far show where it happened.
            move(screen, edge);
        } catch (const std::exception& error) {
            failed = true;
            played.error = error.what();
        }
        // Without this, hold() would compare the next situation with the files from before the
        // move, and could skip a reload that is needed.
        held_ = loaded_;  // the scene switches loaded the files as the checker read them
        played.to = {loaded_.front(), loaded_, game_.interp, failed ? Wait::Stuck : waitOf(screen)};
        played.lines = std::move(lines_);
        played.panel = screen.choicePanel();
        return played;
    }

    void lineRuns(const Game& game, int32_t index) override {
        if (index < 0) return;  // before the first line, where empty lines pass on
        const ScriptFile* file = scripts_.open(game.scenario.scriptFile.str());
        if (!file) return;
        // A scene switch is noticed by the running file no longer being the first of the list.
        if (file->id != loaded_.front()) loaded_ = loadedOver(loaded_, file->id);
        const MapPoint point = pointAt(index);
        // A point named twice in a row is kept once. All entries past the end of a file give the
        // same point, so a run through them leaves one point and no edge from it to itself.
        if (lines_.empty() || lines_.back() != point) lines_.push_back(point);
    }

  private:
    int kept(int file) const { return scripts_.byId(file)->kept; }

    // The files a game holds after it loads `file` over those.
    std::vector<int> loadedOver(const std::vector<int>& before, int file) const {
        // The list goes from the last loaded to the first, each file longer than the one before
        // it, since a shorter one is wholly overwritten. With A of 100 lines, then B of 40, the
        // list is {B, A}; loading C of 60 drops B and gives {C, A}.
        std::vector<int> after{file};
        for (int earlier : before) {
            if (kept(earlier) > kept(after.back())) after.push_back(earlier);
        }
        return after;
    }

    // The line of the file that holds entry `index`: the running one, or
    // the tail of a longer one loaded before it.
    MapPoint pointAt(int32_t index) const {
        // The last loaded file is asked first, because its lines have replaced those of the
        // earlier ones at the same entries.
        for (int file : loaded_) {
            if (scripts_.byId(file)->holds(index)) return MapPoint::line(file, index);
        }
        return {MapPoint::Kind::PastEnd, loaded_.front()};
    }

    // The script lines of a game that has loaded these files, the last first.
    void hold(const std::vector<int>& loaded) {
        // Plays often follow each other on the same files, and then the lines are already in
        // place.
        if (held_ == loaded) return;
        auto& lines = game_.scenario.scriptLines;
        // Cleared first, or the tail of a longer file that is not in the list would remain.
        lines.fill(std::string());
        // Copied from the oldest to the newest, as the game loaded them: for {C, A} with 60 and
        // 100 lines, A fills 0 to 99 and C then covers 0 to 59.
        for (auto file = loaded.rbegin(); file != loaded.rend(); ++file) {
            const ScriptFile& f = *scripts_.byId(*file);
            std::copy(f.lines.begin(), f.lines.begin() + f.kept, lines.begin());
        }
        held_ = loaded;
    }

    void move(MapScreen& screen, const MapEdge& edge) {
        switch (edge.move) {
            case Move::AtOnce:
                step(game_, screen);
                break;
            case Move::Next:
                nextAction(game_, screen);
                break;
            case Move::Answer:
                choiceOk(game_, screen, edge.answer);
                break;
            case Move::Name:
                nameOk(game_, screen, "");
                break;
        }
    }

    // The order decides when several things are on at once: an end comes before everything, a
    // question or name entry before the timer, and the timer before the Next button. With none of
    // them the game cannot go on, which is Stuck.
    static Wait waitOf(const MapScreen& screen) {
        if (screen.ended()) {
            for (const std::string& message : screen.messages) {
                if (message == text::kScriptLimit) return Wait::LimitEnd;
            }
            return Wait::End;
        }
        if (screen.choiceShown()) return Wait::Choice;
        if (screen.nameEntryShown()) return Wait::Name;
        if (screen.stepTimerOn()) return Wait::Timer;
        if (screen.nextEnabled()) return Wait::Next;
        return Wait::Stuck;
    }

    ScriptLibrary& scripts_;
    Game game_;
    std::vector<int> held_;    // the files whose lines game_ holds
    std::vector<int> loaded_;  // the same, while a move plays
    std::vector<MapPoint> lines_;
};

// From the start, every move of every situation met, each once.
struct StoryMap::Explorer {
    StoryMap& map;
    Player& player;
    ScriptLibrary& scripts;
    NumberProbe& numbers;
    std::map<int, ChoicePanel> panels;  // of the situations that wait for a choice

    void run(const ScriptFile& main) {
        // Waits for the timer, so that the first move is a plain step. connect() relies on this
        // situation having index 0.
        map.situations_.push_back({main.id, {main.id}, {}, Wait::Timer});
        map.known_[map.situations_.back()] = 0;
        // Goes by index because record() appends to the list meanwhile, which would invalidate
        // iterators. It ends when the moves give only situations already known.
        for (std::size_t i = 0; i < map.situations_.size(); ++i) {
            const auto from = static_cast<int>(i);
            for (const MapEdge& edge : movesFrom(from)) {
                for (Player::Played& played : playEachWay(map.situations_[i], edge)) {
                    record(from, edge, std::move(played));
                }
            }
        }
        // Needs reached_ complete, so it cannot run inside the loop.
        notePassedOver();
    }

    // A question's resume line that its reaction leaves tpos on, without
    // following on to it, is passed over by the Next button.
    void notePassedOver() {
        for (const Situation& s : map.situations_) {
            const MapPoint line = MapPoint::line(s.file, s.interp.tpos);
            // A line that some other way does reach is left alone.
            if (s.wait == Wait::Next && scripts.byId(s.file)->holds(s.interp.tpos) &&
                !map.reached_.count(line)) {
                map.questionData_.insert(line);
            }
        }
    }

    std::vector<MapEdge> movesFrom(int situation) {
        switch (map.situations_[static_cast<std::size_t>(situation)].wait) {
            case Wait::Timer:
                return {{Move::AtOnce}};
            case Wait::Next:
                return {{Move::Next}};
            case Wait::Name:
                return {{Move::Name}};
            case Wait::Choice: {
                std::vector<MapEdge> moves;
                for (int n = 1; n <= kAnswers; ++n) {
                    // Only the answers on show can be picked. The panel was stored by
                    // noteQuestion() when the situation was added.
                    if (panels[situation].shown[static_cast<std::size_t>(n - 1)])
                        moves.push_back({Move::Answer, n});
                }
                return moves;
            }
            // The ends and Stuck have no way on.
            default:
                return {};
        }
    }

    // A move that runs a condition is played again on numbers that make the
    // condition go each way.
    std::vector<Player::Played> playEachWay(Situation from, const MapEdge& edge) {
        // This first play shows whether a condition runs at all, and which.
        Player::Played played = player.play(from, edge, sameNumbers(1));
        // Searched from the back, so the last condition the move ran is the one played both ways.
        for (auto line = played.lines.rbegin(); line != played.lines.rend(); ++line) {
            if (line->kind != MapPoint::Kind::Line) continue;
            const ScriptFile& file = *scripts.byId(line->file);
            const Command* command = findCommand(file.lines[static_cast<std::size_t>(line->entry)]);
            if (!command || command->kind != CommandKind::Condition) continue;
            const auto& ways = numbers.ways(file, line->entry);
            // Without numbers for both ways the first play stands as it is.
            if (!ways) break;
            // These two replace the first play, which would otherwise repeat one of them.
            return {player.play(from, edge, ways->first), player.play(from, edge, ways->second)};
        }
        return {std::move(played)};
    }

    // Ends and errors are appended as points after the lines, so that connect() can treat them
    // like any other target.
    void record(int from, const MapEdge& edge, Player::Played played) {
        std::vector<MapPoint>& lines = played.lines;
        const Situation& to = played.to;
        if (to.wait == Wait::End) lines.push_back({MapPoint::Kind::End});
        // lineRuns() may already have named the point past the end; a second one would add an edge
        // from it to itself.
        if (to.wait == Wait::LimitEnd &&
            (lines.empty() || lines.back().kind != MapPoint::Kind::PastEnd)) {
            lines.push_back({MapPoint::Kind::PastEnd, to.file});
        }
        if (to.wait == Wait::Stuck) {
            // The error is placed at the last script line that ran; if the move ran none, a
            // default point stands in.
            const MapPoint failed = lastLine(lines).value_or(MapPoint{});
            const MapPoint error{MapPoint::Kind::Error, failed.file, failed.entry};
            map.errors_[error] = played.error;
            lines.push_back(error);
        }
        for (const MapPoint& line : lines) {
            if (line.kind == MapPoint::Kind::Line) map.reached_.insert(line);
        }
        // Must come before the lines are moved away: intern() hands them to noteQuestion(), which
        // looks for the question among them.
        const int target = intern(played);
        map.transitions_.push_back({from, target, edge, std::move(lines)});
    }

    static std::optional<MapPoint> lastLine(const std::vector<MapPoint>& lines) {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->kind == MapPoint::Kind::Line) return *line;
        }
        return std::nullopt;
    }

    int intern(const Player::Played& played) {
        // The index offered is the size before the append, so known_ and situations_ stay in step.
        const auto [at, added] =
            map.known_.emplace(played.to, static_cast<int>(map.situations_.size()));
        if (!added) return at->second;
        map.situations_.push_back(played.to);
        // Done only for a new situation, so a question met again in the same state is not played
        // through again.
        if (played.to.wait == Wait::Choice) noteQuestion(at->second, played);
        return at->second;
    }

    // The answers of a question and the reaction lines of its hidden answers
    // belong to it: the lines before the first reaction line, which is where
    // the choice panel's OK goes with the first answer.
    void noteQuestion(int situation, const Player::Played& played) {
        panels[situation] = played.panel;
        const auto question = lastLine(played.lines);
        // The last line run is the question itself; the graph looks up the answer texts by it.
        if (question) map.answers_[*question] = played.panel.answers;
        const Situation& waiting = map.situations_[static_cast<std::size_t>(situation)];
        // Hidden answers are played too, only to learn where their reactions begin. These plays
        // are not recorded, so they add no edges.
        for (int n = 1; n <= kAnswers; ++n) {
            const auto reaction =
                firstLine(player.play(waiting, {Move::Answer, n}, sameNumbers(1)));
            if (!reaction) continue;
            if (n == 1) {
                for (int32_t e = waiting.interp.tpos + 1; e < reaction->entry; ++e) {
                    map.questionData_.insert(MapPoint::line(reaction->file, e));
                }
            }
            // The reaction line of a hidden answer may never run, so it is noted as part of the
            // question instead of being reported as unreached.
            if (!played.panel.shown[static_cast<std::size_t>(n - 1)]) {
                map.questionData_.insert(*reaction);
            }
        }
    }

    static std::optional<MapPoint> firstLine(const Player::Played& played) {
        for (const MapPoint& line : played.lines) {
            if (line.kind == MapPoint::Kind::Line) return line;
        }
        return std::nullopt;
    }
};

// What leads into a situation (the last lines of the moves into it, with how
// they went on when a move ran no line) leads to the first line of each move
// out of it.
void StoryMap::connect() {
    std::vector<std::vector<const Transition*>> out(situations_.size());
    for (const Transition& t : transitions_) {
        out[static_cast<std::size_t>(t.from)].push_back(&t);
    }
    using Incoming = std::set<std::pair<MapPoint, MapEdge>>;
    // For each situation, the points the story can come from and the move that carries it on from
    // there.
    std::vector<Incoming> incoming(situations_.size());
    incoming[0].insert({{MapPoint::Kind::Start}, {Move::AtOnce}});
    std::deque<int> pending{0};
    const auto arrive = [&](int situation, const std::pair<MapPoint, MapEdge>& from) {
        // Only a pair not seen before queues the situation again; as there are finitely many
        // pairs, the loop ends.
        if (incoming[static_cast<std::size_t>(situation)].insert(from).second)
            pending.push_back(situation);
    };
    while (!pending.empty()) {
        const int situation = pending.front();
        pending.pop_front();
        // A copy, because a move that leads back to its own situation adds to this very set. What
        // is added waits for the next turn.
        const Incoming before = incoming[static_cast<std::size_t>(situation)];
        for (const Transition* t : out[static_cast<std::size_t>(situation)]) {
            for (const auto& [point, carried] : before) {
                const MapEdge edge = t->edge.move == Move::AtOnce ? carried : t->edge;
                if (t->lines.empty()) {
                    arrive(t->to, {point, edge});
                    continue;
                }
                edges_[point][t->lines.front()].insert(edge);
            }
            // Lines within one move follow each other without the player.
            for (std::size_t k = 1; k < t->lines.size(); ++k) {
                edges_[t->lines[k - 1]][t->lines[k]].insert({Move::AtOnce});
            }
            if (!t->lines.empty()) arrive(t->to, {t->lines.back(), {Move::AtOnce}});
        }
    }
}

// Situations from which "кон", "вык" or a question can be reached, and those
// from which an error or the end of a script can: the rest go round for ever.
void StoryMap::findEndless() {
    // The transitions turned round, so that one search back from the goals finds all situations
    // that lead to them.
    std::vector<std::vector<int>> into(situations_.size());
    for (const Transition& t : transitions_) {
        into[static_cast<std::size_t>(t.to)].push_back(t.from);
    }
    const auto reaching = [&](auto isGoal) {
        std::vector<bool> reaches(situations_.size());
        std::deque<int> pending;
        for (std::size_t i = 0; i < situations_.size(); ++i) {
            if (isGoal(situations_[i].wait)) {
                reaches[i] = true;
                pending.push_back(static_cast<int>(i));
            }
        }
        while (!pending.empty()) {
            const int s = pending.front();
            pending.pop_front();
            for (int before : into[static_cast<std::size_t>(s)]) {
                if (!reaches[static_cast<std::size_t>(before)]) {
                    reaches[static_cast<std::size_t>(before)] = true;
                    pending.push_back(before);
                }
            }
        }
        return reaches;
    };
    // A question counts as a way out, as the player gets to decide there.
    const auto ends = reaching([](Wait w) { return w == Wait::End || w == Wait::Choice; });
    const auto fails = reaching([](Wait w) { return w == Wait::LimitEnd || w == Wait::Stuck; });
    std::vector<bool> endless(situations_.size());
    for (std::size_t i = 0; i < situations_.size(); ++i) {
        // One possible failure or end is enough to keep a situation out.
        endless[i] = !ends[i] && !fails[i];
    }
    for (const std::vector<int>& part : cyclesAmong(endless)) {
        noteLoop(part);
    }
}

// The groups of situations among `among` that each lead to every other of
// the group and back (Kosaraju's strongly connected components), those
// that go round only.
std::vector<std::vector<int>> StoryMap::cyclesAmong(const std::vector<bool>& among) const {
    const std::size_t n = situations_.size();
    std::vector<std::vector<int>> out(n);
    std::vector<std::vector<int>> into(n);
    // A group of one goes round only if it leads to itself, which its size does not show.
    std::vector<bool> selfLoop(n);
    for (const Transition& t : transitions_) {
        const auto from = static_cast<std::size_t>(t.from);
        const auto to = static_cast<std::size_t>(t.to);
        if (!among[from] || !among[to]) continue;
        out[from].push_back(t.to);
        into[to].push_back(t.from);
        if (from == to) selfLoop[from] = true;
    }
    std::vector<int> finished;
    std::vector<bool> seen(n);
    for (std::size_t root = 0; root < n; ++root) {
        if (!among[root] || seen[root]) continue;
        // The stack is kept by hand, so that a long story does not use up the call stack.
        std::vector<std::pair<int, std::size_t>> stack{{static_cast<int>(root), 0}};
        seen[root] = true;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const auto& targets = out[static_cast<std::size_t>(node)];
            if (next < targets.size()) {
                // The position moves on before the push, which may invalidate the references to
                // the top entry.
                const int target = targets[next++];
                if (!seen[static_cast<std::size_t>(target)]) {
                    seen[static_cast<std::size_t>(target)] = true;
                    stack.push_back({target, 0});
                }
            } else {
                finished.push_back(node);
                stack.pop_back();
            }
        }
    }
    std::vector<int> group(n, -1);
    std::vector<std::vector<int>> groups;
    // Second pass, against the arrows, from the last finished. For 3 to 4, 4 to 5 and 5 to 4 the
    // finish order is 5, 4, 3: 3 comes first and stays alone, then 4 gathers 5, since 3 already
    // has a group.
    for (auto root = finished.rbegin(); root != finished.rend(); ++root) {
        if (group[static_cast<std::size_t>(*root)] >= 0) continue;
        std::vector<int> members;
        std::vector<int> pending{*root};
        group[static_cast<std::size_t>(*root)] = static_cast<int>(groups.size());
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            members.push_back(node);
            for (int before : into[static_cast<std::size_t>(node)]) {
                if (group[static_cast<std::size_t>(before)] >= 0) continue;
                group[static_cast<std::size_t>(before)] = static_cast<int>(groups.size());
                pending.push_back(before);
            }
        }
        const bool goesRound = members.size() > 1 || selfLoop[static_cast<std::size_t>(members[0])];
        // noteLoop() searches the group by halves and needs it sorted.
        if (goesRound) std::sort(members.begin(), members.end());
        // An empty group keeps its place, so that groups.size() remains the number of the next
        // one; these are erased at the end.
        groups.push_back(goesRound ? std::move(members) : std::vector<int>{});
    }
    std::erase_if(groups, [](const std::vector<int>& g) { return g.empty(); });
    return groups;
}

// The lines of a part that goes round, and where it closes: a line after
// which the part goes on at one of its lines above (or at itself).
void StoryMap::noteLoop(const std::vector<int>& part) {
    const auto inPart = [&](int s) { return std::binary_search(part.begin(), part.end(), s); };
    std::vector<const Transition*> inside;
    for (const Transition& t : transitions_) {
        if (inPart(t.from) && inPart(t.to)) inside.push_back(&t);
    }
    const auto linesOf = [](const Transition& t) {
        std::vector<MapPoint> lines;
        for (const MapPoint& p : t.lines) {
            if (p.kind == MapPoint::Kind::Line) lines.push_back(p);
        }
        return lines;
    };
    EndlessLoop loop;
    std::set<MapPoint> closing;
    const auto follows = [&](const MapPoint& a, const MapPoint& b) {
        // In the order of points, 4 to 5 closes nothing, while 9 to 4 and 7 to 7 do.
        if (!(a < b)) closing.insert(a);
    };
    for (const Transition* t : inside) {
        const std::vector<MapPoint> lines = linesOf(*t);
        loop.lines.insert(lines.begin(), lines.end());
        for (std::size_t k = 1; k < lines.size(); ++k) {
            follows(lines[k - 1], lines[k]);
        }
        if (lines.empty()) continue;
        // Joins the last line of a move with the first line of each move that can follow it, as a
        // loop mostly closes between two moves.
        for (const Transition* after : inside) {
            const std::vector<MapPoint> next = linesOf(*after);
            if (after->from == t->to && !next.empty()) follows(lines.back(), next.front());
        }
    }
    // A part that runs no script line has nothing to show and is not noted.
    if (loop.lines.empty()) return;
    // When no step back was found, the last line of the part stands for the closing one.
    if (closing.empty()) closing.insert(*loop.lines.rbegin());
    // One entry for each closing line, all with the same set of lines.
    for (const MapPoint& closes : closing) {
        loop.closes = closes;
        endlessLoops_.push_back(loop);
    }
}

StoryMap::StoryMap(const ScenarioFolder& folder, ScriptLibrary& scripts, const ScriptFile& main,
                   NumberProbe& numbers) {
    // The player and explorer live only while the map is built; what they find stays in the map's
    // own members.
    Player player(folder, scripts);
    Explorer explorer{*this, player, scripts, numbers, {}};
    explorer.run(main);
    connect();
    findEndless();
}

ScenarioStory::ScenarioStory(const ScenarioFolder& folder)
    : scripts(folder), numbers(folder.scenario()) {
    const auto script = titleScript(folder);
    if (script) main = scripts.open(*script);
    // Without a script to start, or when it cannot be opened, the map stays empty, and callers
    // must test for that.
    if (main) map.emplace(folder, scripts, *main, numbers);
}

}  // namespace vkr::check
