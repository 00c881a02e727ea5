#include "walk.h"

#include <exception>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "interpreter/flow.h"
#include "interpreter/game.h"
#include "interpreter/load.h"
#include "interpreter/session.h"
#include "interpreter/step.h"
#include "scenario/errors.h"
#include "transcript_screen.h"

namespace vkr {
namespace {

constexpr int kBadAct = 2;
constexpr int kStepLimit = 3;

class Walk {
public:
    Walk(const WalkOptions& options, std::istream& acts, std::ostream& out)
        : options_(options), acts_(acts), screen_(out) {}

    int run() {
        const auto location = locateScenario(options_.scenarioDir);
        if (!location) return kBadAct;
        game_.scenario.baseDir = location->baseDir;
        game_.scenario.scenarioFolder = utf8ToCp1251(location->folder);

        guarded([&] { options_.autostart ? avtostartloadTimer(game_, screen_) : zagrscnrTimer(game_, screen_); });
        if (!screen_.ended()) guarded([&] { startScenario(game_, screen_); });
        for (;;) {
            if (!runSteps()) {
                screen_.print("limit: " + std::to_string(options_.maxSteps) + " steps");
                return kStepLimit;
            }
            if (screen_.ended()) return 0;
            screen_.print("wait: " + waitingFor());
            const std::optional<std::string> act = nextAct();
            if (!act) return 0;
            if (!perform(*act)) {
                screen_.print("bad act: " + *act);
                return kBadAct;
            }
        }
    }

private:
    // The one guard around every entry point: an error ends the handler and
    // is shown by the general error report.
    void guarded(const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            screen_.print(std::string("error: ") + error.what());
        }
    }

    // Steps run while the step timer is on; false at the step limit.
    bool runSteps() {
        for (long steps = 0; screen_.stepTimerOn() && !screen_.ended(); ++steps) {
            if (steps >= options_.maxSteps) return false;
            guarded([&] { obrabTimer(game_, screen_); });
        }
        return true;
    }

    std::string waitingFor() const {
        if (screen_.choiceShown()) return "choice";
        if (screen_.nameShown()) return "name";
        if (screen_.nextEnabled()) return "next";
        return "none";
    }

    std::optional<std::string> nextAct() {
        std::string line;
        while (std::getline(acts_, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') return line;
        }
        return std::nullopt;
    }

    bool perform(const std::string& act) {
        std::istringstream words(act);
        std::string verb;
        words >> verb;
        if (verb == "next" && act == "next") {
            if (!screen_.nextEnabled()) return false;
            guarded([&] { nextAction(game_, screen_); });
            return true;
        }
        if (verb == "choose") return choose(words);
        if (act == "name" || act.rfind("name ", 0) == 0) {
            if (!screen_.nameShown()) return false;
            const std::string typed = act.size() > 5 ? act.substr(5) : std::string();
            guarded([&] { nameOk(game_, screen_, utf8ToCp1251(typed)); });
            return true;
        }
        if (verb == "dump" && act == "dump") {
            dump();
            return true;
        }
        return false;
    }

    // "choose N": tick answer N (a shown one) and press OK; 0 presses OK with none ticked.
    bool choose(std::istringstream& words) {
        int answer = -1;
        std::string rest;
        if (!(words >> answer) || (words >> rest) || !screen_.choiceShown()) return false;
        if (answer < 0 || answer > 4 || (answer > 0 && !screen_.answerShown(answer))) return false;
        guarded([&] { choiceOk(game_, screen_, answer); });
        return true;
    }

    void dump() {
        const InterpreterState& s = game_.interp;
        screen_.print("state: tpos=" + std::to_string(s.tpos) + " nextp=" + std::to_string(s.nextp) +
                      " nextpok=" + std::to_string(s.nextpok) + " uslznach=" + std::to_string(s.uslznach) +
                      " uslnextpos=" + std::to_string(s.uslnextpos) +
                      " labelJump=" + std::to_string(s.labelJump));
        screen_.print("player: " + cp1251ToUtf8(game_.scenario.playerName));
        const auto twoDigits = [](std::size_t i) { return (i < 10 ? "0" : "") + std::to_string(i); };
        for (std::size_t i = 0; i < game_.scenario.variables.size(); ++i) {
            if (game_.scenario.variables[i] != 0) {
                screen_.print("var " + twoDigits(i) + ": " + std::to_string(game_.scenario.variables[i]));
            }
        }
        for (std::size_t i = 0; i < game_.scenario.items.size(); ++i) {
            const Item& item = game_.scenario.items[i];
            if (!item.name.empty() || item.count != 0) {
                screen_.print("item " + twoDigits(i) + ": " + cp1251ToUtf8(item.name) + ", " +
                              std::to_string(item.count));
            }
        }
    }

    const WalkOptions& options_;
    std::istream& acts_;
    TranscriptScreen screen_;
    Game game_;
};

}  // namespace

std::optional<ScenarioLocation> locateScenario(const std::filesystem::path& scenarioDir) {
    std::filesystem::path dir = std::filesystem::absolute(scenarioDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();
    if (dir.parent_path().filename() != "scenaries") return std::nullopt;
    return ScenarioLocation{dir.parent_path().parent_path().string() + "/", dir.filename().string()};
}

int walk(const WalkOptions& options, std::istream& acts, std::ostream& out) {
    return Walk(options, acts, out).run();
}

}  // namespace vkr
