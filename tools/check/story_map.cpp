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

constexpr uint32_t kCondition = codeOf("усл");
constexpr int kAnswers = 4;

std::ostream& nowhere() {
    static std::ostream out(nullptr);
    return out;
}

// A screen that keeps what decides the way on and prints nothing.
class MapScreen : public TranscriptScreen {
  public:
    MapScreen() : TranscriptScreen(nowhere()) {}
    std::vector<std::string> messages;

  protected:
    void messageShown(const std::string& text) override { messages.push_back(text); }
    bool fingerprintsDrawings() const override { return false; }
};

}  // namespace

bool StoryMap::Situation::operator<(const Situation& o) const {
    const auto key = [](const Situation& s) {
        const InterpreterState& i = s.interp;
        return std::tuple(s.file, i.tpos, i.nextp, i.nextpok, i.uslznach, i.uslnextpos, i.labelJump,
                          s.wait);
    };
    return key(*this) < key(o);
}

// Plays one move from a situation on a game of its own, and names the lines
// that the core's step runs meanwhile.
class StoryMap::Player : public LineObserver {
  public:
    struct Played {
        Situation to;
        std::vector<MapPoint> lines;
        std::string error;  // of the error that ended the move; empty when none
        ChoicePanel panel;
    };

    Player(const ScenarioFolder& folder, ScriptLibrary& scripts) : scripts_(scripts) {
        game_.scenario = folder.scenario();
        game_.player.autosave = false;  // a check writes nothing into the scenario
        game_.lineObserver = this;
    }

    Played play(const Situation& from, const MapEdge& edge, const Numbers& numbers) {
        const ScriptFile& file = *scripts_.byId(from.file);
        if (loaded_ != file.id) {
            game_.scenario.scriptLines = file.lines;
            loaded_ = file.id;
        }
        game_.scenario.scriptFile = file.programName;
        game_.interp = from.interp;
        game_.random = Random{};
        putNumbers(game_.scenario, numbers);
        MapScreen screen;
        lines_.clear();
        Played played;
        bool failed = false;
        try {
            move(screen, edge);
        } catch (const std::exception& error) {
            failed = true;
            played.error = error.what();
        }
        const ScriptFile* now = scripts_.open(game_.scenario.scriptFile.str());
        if (!now || now->id != file.id) loaded_ = -1;  // another script is loaded over this one
        played.to = {now ? now->id : file.id, game_.interp, failed ? Wait::Stuck : waitOf(screen)};
        played.lines = std::move(lines_);
        played.panel = screen.choicePanel();
        return played;
    }

    void lineRuns(const Game& game, int32_t index) override {
        if (index < 0) return;  // before the first line, where empty lines pass on
        const ScriptFile* file = scripts_.open(game.scenario.scriptFile.str());
        if (!file) return;
        const MapPoint point = file->holds(index) ? MapPoint::line(file->id, index)
                                                  : MapPoint{MapPoint::Kind::PastEnd, file->id};
        if (lines_.empty() || lines_.back() != point) lines_.push_back(point);
    }

  private:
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
    int loaded_ = -1;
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
        map.situations_.push_back({main.id, {}, Wait::Timer});
        map.known_[map.situations_.back()] = 0;
        for (std::size_t i = 0; i < map.situations_.size(); ++i) {
            const auto from = static_cast<int>(i);
            for (const MapEdge& edge : movesFrom(from)) {
                for (Player::Played& played : playEachWay(map.situations_[i], edge)) {
                    record(from, edge, std::move(played));
                }
            }
        }
        notePassedOver();
    }

    // A question's resume line that its reaction leaves tpos on, without
    // following on to it, is passed over by the Next button.
    void notePassedOver() {
        for (const Situation& s : map.situations_) {
            const MapPoint line = MapPoint::line(s.file, s.interp.tpos);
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
                    if (panels[situation].shown[static_cast<std::size_t>(n - 1)])
                        moves.push_back({Move::Answer, n});
                }
                return moves;
            }
            default:
                return {};
        }
    }

    // A move that runs a condition is played again on numbers that make the
    // condition go each way.
    std::vector<Player::Played> playEachWay(Situation from, const MapEdge& edge) {
        Player::Played played = player.play(from, edge, sameNumbers(1));
        for (auto line = played.lines.rbegin(); line != played.lines.rend(); ++line) {
            if (line->kind != MapPoint::Kind::Line) continue;
            const ScriptFile& file = *scripts.byId(line->file);
            const Command* command = findCommand(file.lines[static_cast<std::size_t>(line->entry)]);
            if (!command || command->code != kCondition) continue;
            const auto& ways = numbers.ways(file, line->entry);
            if (!ways) break;
            return {player.play(from, edge, ways->first), player.play(from, edge, ways->second)};
        }
        return {std::move(played)};
    }

    void record(int from, const MapEdge& edge, Player::Played played) {
        std::vector<MapPoint>& lines = played.lines;
        const Situation& to = played.to;
        if (to.wait == Wait::End) lines.push_back({MapPoint::Kind::End});
        if (to.wait == Wait::LimitEnd &&
            (lines.empty() || lines.back().kind != MapPoint::Kind::PastEnd)) {
            lines.push_back({MapPoint::Kind::PastEnd, to.file});
        }
        if (to.wait == Wait::Stuck) {
            const MapPoint failed = lastLine(lines).value_or(MapPoint{});
            const MapPoint error{MapPoint::Kind::Error, failed.file, failed.entry};
            map.errors_[error] = played.error;
            lines.push_back(error);
        }
        for (const MapPoint& line : lines) {
            if (line.kind == MapPoint::Kind::Line) map.reached_.insert(line);
        }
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
        const auto [at, added] =
            map.known_.emplace(played.to, static_cast<int>(map.situations_.size()));
        if (!added) return at->second;
        map.situations_.push_back(played.to);
        if (played.to.wait == Wait::Choice) noteQuestion(at->second, played);
        return at->second;
    }

    // The answers of a question and the reaction lines of its hidden answers
    // belong to it: the lines before the first reaction line, which is where
    // the choice panel's OK goes with the first answer.
    void noteQuestion(int situation, const Player::Played& played) {
        panels[situation] = played.panel;
        const auto question = lastLine(played.lines);
        if (question) map.answers_[*question] = played.panel.answers;
        const Situation& waiting = map.situations_[static_cast<std::size_t>(situation)];
        for (int n = 1; n <= kAnswers; ++n) {
            const auto reaction =
                firstLine(player.play(waiting, {Move::Answer, n}, sameNumbers(1)));
            if (!reaction) continue;
            if (n == 1) {
                for (int32_t e = waiting.interp.tpos + 1; e < reaction->entry; ++e) {
                    map.questionData_.insert(MapPoint::line(reaction->file, e));
                }
            }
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
    std::vector<Incoming> incoming(situations_.size());
    incoming[0].insert({{MapPoint::Kind::Start}, {Move::AtOnce}});
    std::deque<int> pending{0};
    const auto arrive = [&](int situation, const std::pair<MapPoint, MapEdge>& from) {
        if (incoming[static_cast<std::size_t>(situation)].insert(from).second)
            pending.push_back(situation);
    };
    while (!pending.empty()) {
        const int situation = pending.front();
        pending.pop_front();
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
    const auto ends = reaching([](Wait w) { return w == Wait::End || w == Wait::Choice; });
    const auto fails = reaching([](Wait w) { return w == Wait::LimitEnd || w == Wait::Stuck; });
    const auto endless = [&](int s) {
        return !ends[static_cast<std::size_t>(s)] && !fails[static_cast<std::size_t>(s)];
    };
    for (const Transition& t : transitions_) {
        const bool entersHere = (t.from == 0 && endless(0)) || !endless(t.from);
        if (!entersHere || !endless(t.to)) continue;
        for (const MapPoint& line : t.lines) {
            if (line.kind == MapPoint::Kind::Line) {
                endlessEntries_.insert(line);
                break;
            }
        }
    }
}

StoryMap::StoryMap(const ScenarioFolder& folder, ScriptLibrary& scripts, const ScriptFile& main,
                   NumberProbe& numbers) {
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
    if (main) map.emplace(folder, scripts, *main, numbers);
}

}  // namespace vkr::check
