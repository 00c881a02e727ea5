#include "walk.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/flow.h"
#include "interpreter/game.h"
#include "interpreter/inventory.h"
#include "interpreter/keys.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/save_slots.h"
#include "interpreter/session.h"
#include "interpreter/slot_overview.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "persistence/config_file.h"
#include "scenario/errors.h"
#include "scenario/folders.h"
#include "transcript_screen.h"

namespace vkr {
namespace {

constexpr int kExpectFailed = 1;
constexpr int kBadAct = 2;
constexpr int kStepLimit = 3;
constexpr long kNever = std::numeric_limits<long>::max();
constexpr long kQuakeInterval = 100;
constexpr long kStepInterval = 3;

// Thrown through the program's handlers (which only catch errors) when an
// act inside a modal window is bad, or the acts run out there.
struct BadAct {
    std::string act;
};
struct ActsRanOut {};
struct ExpectFailed {
    std::string text;
};
struct StepLimitReached {};

class Walk : public TranscriptScreen::Modals {
  public:
    Walk(const WalkOptions& options, std::istream& acts, std::ostream& out)
        : options_(options), acts_(acts), screen_(out) {
        screen_.setModals(this);
    }

    int run(const ScenarioLocation& location) {
        try {
            return play(location);
        } catch (const BadAct& bad) {
            screen_.print("bad act: " + bad.act);
            return kBadAct;
        } catch (const ActsRanOut&) {
            return 0;
        } catch (const ExpectFailed& failed) {
            screen_.print("expect failed: " + failed.text);
            return kExpectFailed;
        } catch (const StepLimitReached&) {
            return kStepLimit;
        }
    }

  private:
    // An auto-start that found no scenario, or failed, leaves the player at
    // the launcher, where the walk has nothing to press.
    bool stayedAtTheLauncher() const {
        return options_.autostart && !screen_.ended() && !screen_.titleScreenShown();
    }

    int play(const ScenarioLocation& location) {
        game_.lineObserver = options_.observer;
        game_.scenario.baseDir = location.baseDir;
        placeScenario(game_.scenario, location.folder);
        screen_.setScenarioFolder(location.folder);
        if (options_.setUp) options_.setUp(screen_);

        // As the launcher does when it is first shown: the options, then the load.
        guarded([&] { loadOptions(game_.options); });
        guarded([&] { loadPlayerSettings(game_.player); });
        if (!options_.autosave) game_.player.autosave = false;
        guarded([&] {
            options_.autostart ? loadAutoStartScenario(game_, screen_)
                               : loadScenario(game_, screen_);
            finishInterruptedSaves(game_.scenario);
        });
        if (stayedAtTheLauncher()) {
            screen_.print("launcher: shown");
            return 0;
        }
        if (!screen_.ended()) options_.frontEnd ? waitAtTheTitle() : enterTheGame();
        for (;;) {
            if (!runSteps()) return kStepLimit;
            if (screen_.ended()) return 0;
            screen_.print("wait: " + waitingFor());
            const std::optional<std::string> act = nextAct();
            if (!act) return leaveTheGame();
            const std::optional<bool> taken = perform(*act);
            if (!taken) return kStepLimit;
            if (!*taken) throw BadAct{*act};
        }
    }

    // The title window's "Запустить сценарий", or its "Продолжить", which
    // it shows only when there is an autosave to continue.
    void enterTheGame() {
        if (!options_.continueGame) return guarded([&] { startScenario(game_, screen_); });
        if (!canContinue(game_)) throw BadAct{"continue"};
        guarded([&] { continueGame(game_, screen_); });
    }

    // The title window's buttons, as a person presses them: it stays until
    // the game window comes, or the program ends.
    void waitAtTheTitle() {
        while (!screen_.ended() && !screen_.gameWindowShown()) {
            options_.frontEnd->titleShown(game_);
            screen_.print("wait: title");
            const std::string act = takeAct();
            if (act == "start") {
                guarded([&] { startScenario(game_, screen_); });
            } else if (act == "continue" && canContinue(game_)) {
                guarded([&] { continueGame(game_, screen_); });
            } else if (act == "loadgame") {
                guarded([&] { screen_.saveSlots().openSlotsWindow(SlotsWindowMode::Loading); });
            } else if (act == "exit") {
                guarded([&] { screen_.desktop().endProgram(); });
            } else if (auto milliseconds = numberArgument(act, "time")) {
                passTime(*milliseconds);
            } else {
                throw BadAct{act};
            }
            runSteps();
        }
    }

    // A box stays open until the person answers it; time passes meanwhile,
    // as the windows' timers go on inside a modal box.
    std::string answerOfPerson(std::initializer_list<std::string_view> answers) {
        for (;;) {
            const std::string act = takeAct();
            if (std::find(answers.begin(), answers.end(), act) != answers.end()) return act;
            const auto milliseconds = numberArgument(act, "time");
            if (!milliseconds) throw BadAct{act};
            if (!passTime(*milliseconds)) throw StepLimitReached{};
        }
    }

    // Acts that run out while the game waits for the player are the
    // player closing the game window, which autosaves the game.
    int leaveTheGame() {
        if (screen_.gameWindowShown()) guarded([&] { autosave(game_, screen_); });
        return 0;
    }

    // The player takes a while to close a box: what the step timer set going
    // runs meanwhile, as the windows' timers go on inside a modal box.
    void whileBoxIsOpen() override {
        if (options_.frontEnd) {
            answerOfPerson({"ok"});
        } else if (!runSteps()) {
            throw StepLimitReached{};
        }
    }

    bool answerOkCancel() override {
        screen_.print("wait: confirm");
        if (options_.frontEnd) return answerOfPerson({"ok", "cancel"}) == "ok";
        const std::string act = takeAct();
        if (act != "ok" && act != "cancel") throw BadAct{act};
        return act == "ok";
    }

    // The save/load window: its acts until it closes.
    void runSlotsWindow(SlotsWindowMode mode) override {
        const bool saving = mode == SlotsWindowMode::Saving;
        const auto activated = [&] {
            guarded([&] { slotsWindowActivated(game_, screen_); });
            if (options_.frontEnd) options_.frontEnd->slotsShown(game_);
        };
        activated();
        while (screen_.isSlotsWindowOpen()) {
            screen_.print(saving ? "wait: saves" : "wait: loads");
            const std::string act = takeAct();
            const int messages = screen_.messagesShown();
            if (auto slot = numberArgument(act, saving ? "save" : "load");
                slot && *slot >= 1 && *slot <= 3) {
                const int n = static_cast<int>(*slot);
                guarded([&] {
                    saving ? saveSlotChosen(game_, screen_, n, slotNameFields_)
                           : loadSlotChosen(game_, screen_, n);
                });
            } else if (auto named = slotName(act); named && saving) {
                slotNameFields_[static_cast<std::size_t>(named->first - 1)] =
                    utf8ToCp1251(named->second);
            } else if (act == "close") {
                screen_.saveSlots().closeSlotsWindow();
            } else if (act == "slots") {
                printSlots();
            } else if (auto milliseconds = numberArgument(act, "time");
                       milliseconds && options_.frontEnd) {
                if (!passTime(*milliseconds)) throw StepLimitReached{};
            } else {
                throw BadAct{act};
            }
            // The window becomes active again after a box of its own.
            if (screen_.isSlotsWindowOpen() && screen_.messagesShown() != messages) activated();
        }
    }

    // "slotname N TEXT"
    static std::optional<std::pair<int, std::string>> slotName(const std::string& act) {
        const auto rest = argument(act, "slotname");
        if (!rest || rest->size() < 1 || (*rest)[0] < '1' || (*rest)[0] > '3') return std::nullopt;
        if (rest->size() > 1 && (*rest)[1] != ' ') return std::nullopt;
        return std::pair{(*rest)[0] - '0', rest->size() > 2 ? rest->substr(2) : std::string()};
    }

    std::string takeAct() {
        auto act = nextAct();
        if (!act) throw ActsRanOut{};
        return *act;
    }

    // The launcher's one-shot timers fire after the handler that armed them.
    void fireOneShotTimers() {
        if (screen_.takeSaveTimer()) guarded([&] { saveGame(game_, screen_); });
        if (screen_.takeLoadTimer()) guarded([&] { loadGame(game_, screen_); });
    }

    // The one guard around every entry point: an error ends the handler and
    // is shown by the general error report.
    void guarded(const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            screen_.print(std::string("error: ") + error.what());
            if (options_.frontEnd) {
                options_.frontEnd->errorReported(error.what());
                answerOfPerson({"ok"});
            }
        }
        schedule();
    }

    // Steps run while the step timer is on; false at the step limit. Played
    // by a person, they run as time passes instead.
    bool runSteps() {
        fireOneShotTimers();
        if (options_.frontEnd) return true;
        for (long steps = 0; screen_.stepTimerOn() && !screen_.ended(); ++steps) {
            if (steps >= options_.maxSteps) {
                screen_.print("limit: " + std::to_string(options_.maxSteps) + " steps");
                return false;
            }
            guarded([&] { step(game_, screen_); });
            fireOneShotTimers();
        }
        return true;
    }

    // The shake and slide-show timers on the walk's own clock, and the step
    // timer when a person plays.
    void schedule() {
        if (options_.frontEnd && screen_.stepTimerOn() && nextStep_ == kNever)
            nextStep_ = now_ + kStepInterval;
        if (!screen_.shakeTimerOn()) {
            nextQuake_ = kNever;
        } else if (nextQuake_ == kNever) {
            nextQuake_ = now_ + kQuakeInterval;
        }
        if (!screen_.slideShowTimerOn()) {
            nextSlide_ = kNever;
        } else if (nextSlide_ == kNever || slideInterval_ != screen_.slideShowInterval()) {
            nextSlide_ = now_ + screen_.slideShowInterval();
        }
        slideInterval_ = screen_.slideShowInterval();
    }

    // Lets `milliseconds` pass: the timers fire in their order, each followed
    // by the steps it set going. False at the step limit.
    bool passTime(long milliseconds) {
        const long until = now_ + milliseconds;
        while (!screen_.ended()) {
            const long next = std::min({nextStep_, nextQuake_, nextSlide_});
            if (next > until) break;
            now_ = next;
            if (nextStep_ == next) {
                // As `obrab`: switched off, it stops at its next tick.
                nextStep_ = screen_.stepTimerOn() ? next + kStepInterval : kNever;
                if (nextStep_ != kNever) guarded([&] { step(game_, screen_); });
            } else if (nextQuake_ == next) {
                nextQuake_ += kQuakeInterval;
                guarded([&] { shakeTick(game_, screen_); });
            } else {
                nextSlide_ += slideInterval_;
                guarded([&] { slideShowTick(game_, screen_); });
            }
            if (!runSteps()) return false;
        }
        now_ = until;
        return true;
    }

    std::string waitingFor() const {
        if (screen_.choiceShown()) return "choice";
        if (screen_.nameEntryShown()) return "name";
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

    // The text after an act's verb ("name Ира" -> "Ира"), possibly empty.
    static std::optional<std::string> argument(const std::string& act, const std::string& verb) {
        if (act == verb) return std::string();
        if (act.rfind(verb + " ", 0) == 0) return act.substr(verb.size() + 1);
        return std::nullopt;
    }

    static std::optional<long> numberArgument(const std::string& act, const std::string& verb) {
        const auto text = argument(act, verb);
        if (!text || text->empty()) return std::nullopt;
        std::size_t used = 0;
        try {
            const long value = std::stol(*text, &used);
            if (used == text->size() && value >= 0) return value;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    // True when taken, false for a bad act, nothing at the step limit.
    std::optional<bool> perform(const std::string& act) {
        if (act == "next") {
            if (!screen_.nextEnabled()) return false;
            guarded([&] { nextAction(game_, screen_); });
        } else if (auto answer = numberArgument(act, "choose")) {
            if (!screen_.choiceShown() || *answer > 4 ||
                (*answer > 0 && !screen_.answerShown(*answer)))
                return false;
            guarded([&] { choiceOk(game_, screen_, static_cast<int>(*answer)); });
        } else if (auto typed = argument(act, "name")) {
            if (!screen_.nameEntryShown()) return false;
            guarded([&] { nameOk(game_, screen_, utf8ToCp1251(*typed)); });
        } else if (act == "inv") {
            guarded([&] { inventoryButton(game_, screen_); });
        } else if (auto entry = argument(act, "item")) {
            if (!screen_.isListedInInventory(*entry)) return false;
            guarded([&] { inventoryEntryChosen(game_, screen_, utf8ToCp1251(*entry)); });
        } else if (act == "slideshow") {
            guarded([&] { toggleSlideShow(game_, screen_); });
        } else if (auto seconds = numberArgument(act, "interval")) {
            if (std::find(kSlideIntervals.begin(), kSlideIntervals.end(), *seconds) ==
                kSlideIntervals.end()) {
                return false;
            }
            guarded([&] { chooseSlideInterval(game_, screen_, static_cast<int>(*seconds)); });
        } else if (act == "fullscreen") {
            guarded([&] { toggleFullScreen(game_, screen_); });
        } else if (auto milliseconds = numberArgument(act, "time")) {
            if (!passTime(*milliseconds)) return std::nullopt;
        } else if (act == "dump") {
            dump();
        } else if (auto expected = argument(act, "expect")) {
            expect(*expected);
        } else if (auto key = argument(act, "key")) {
            return pressKeyNamed(*key);
        } else if (auto zoom = argument(act, "zoom")) {
            return setZoomNamed(*zoom);
        } else if (act == "back") {
            if (!canGoBack(game_)) return false;
            guarded([&] { goBackToQuestion(game_, screen_); });
        } else if (act == "history") {
            printHistory();
        } else if (act == "slots") {
            printSlots();
        } else if (!options_.frontEnd || !options_.frontEnd->perform(act, game_, screen_)) {
            return false;
        }
        return true;
    }

    // A key of keyboard play, by the same rules as in the game window; the
    // zoom keys work in every window.
    bool pressKeyNamed(const std::string& name) {
        static const std::pair<const char*, Key> kKeys[] = {
            {"Space", Key::Space}, {"Return", Key::Return}, {"Escape", Key::Escape},
            {"1", Key::Answer1},   {"2", Key::Answer2},     {"3", Key::Answer3},
            {"4", Key::Answer4},   {"I", Key::Inventory},   {"F11", Key::FullScreen},
        };
        for (const auto& [keyName, key] : kKeys) {
            if (name == keyName) {
                guarded([&, key = key] { pressKey(game_, screen_, key); });
                return true;
            }
        }
        // A walk has a screen on which every step fits.
        const double zoom = game_.player.scale.value_or(kZoomSteps.front());
        if (name == "ctrl+plus") return showZoom(zoomIn(zoom, kZoomSteps.back()));
        if (name == "ctrl+minus") return showZoom(zoomOut(zoom, kZoomSteps.back()));
        if (name == "ctrl+0") return showZoom(kZoomSteps.front());
        return false;
    }

    // The act "zoom 1|1.5|2|3|fit".
    bool setZoomNamed(const std::string& name) {
        if (name == "fit") return showZoom(kFitZoom);
        for (double step : kZoomSteps) {
            if (name == zoomText(step)) return showZoom(step);
        }
        return false;
    }

    static std::string zoomText(double zoom) {
        if (zoom == kFitZoom) return "fit";
        std::ostringstream text;
        text << zoom;
        return text.str();
    }

    bool showZoom(double zoom) {
        game_.player.scale = zoom;
        screen_.print("zoom: " + zoomText(zoom));
        return true;
    }

    // A walkthrough's own check: the narration box holds the text.
    void expect(const std::string& text) const {
        if (screen_.narrationText().find(text) == std::string::npos) throw ExpectFailed{text};
    }

    // One line an entry, its lines joined by "\n", a reply after "> ".
    void printHistory() {
        for (const HistoryEntry& entry : game_.history.entries()) {
            std::string line = "history: ";
            if (entry.kind == HistoryKind::Answer || entry.kind == HistoryKind::Name) line += "> ";
            for (const char c : entry.text) {
                if (c == '\n') {
                    line += "\\n";
                } else {
                    line += c;
                }
            }
            screen_.print(line);
        }
    }

    void printSlots() {
        const auto overview = slotOverview(game_);
        for (std::size_t i = 0; i < overview.size(); ++i) {
            screen_.print("slot " + std::to_string(i + 1) + ": " + overview[i].name +
                          (overview[i].savedAt ? ", holds a game" : ", empty"));
        }
    }

    void dump() {
        const InterpreterState& s = game_.interp;
        screen_.print(
            "state: tpos=" + std::to_string(s.tpos) + " nextp=" + std::to_string(s.nextp) +
            " nextpok=" + std::to_string(s.nextpok) + " uslznach=" + std::to_string(s.uslznach) +
            " uslnextpos=" + std::to_string(s.uslnextpos) +
            " labelJump=" + std::to_string(s.labelJump));
        screen_.print("player: " + cp1251ToUtf8(game_.scenario.playerName));
        const auto twoDigits = [](std::size_t i) {
            return (i < 10 ? "0" : "") + std::to_string(i);
        };
        for (std::size_t i = 0; i < game_.scenario.variables.size(); ++i) {
            if (game_.scenario.variables[i] != 0) {
                screen_.print("var " + twoDigits(i) + ": " +
                              std::to_string(game_.scenario.variables[i]));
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
    long now_ = 0;
    long nextStep_ = kNever;
    long nextQuake_ = kNever;
    long nextSlide_ = kNever;
    int slideInterval_ = 3000;
    std::array<std::string, 3> slotNameFields_{utf8ToCp1251("Слот 1"), utf8ToCp1251("Слот 2"),
                                               utf8ToCp1251("Слот 3")};
};

}  // namespace

std::optional<ScenarioLocation> locateScenario(const std::filesystem::path& scenarioDir) {
    std::filesystem::path dir = std::filesystem::absolute(scenarioDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();
    if (dir.parent_path().filename() != "scenaries") return std::nullopt;
    return ScenarioLocation{dir.parent_path().parent_path().string() + "/", dir};
}

int walk(const WalkOptions& options, std::istream& acts, std::ostream& out) {
    const auto location = locateScenario(options.scenarioDir);
    if (!location) return kBadAct;
    return Walk(options, acts, out).run(*location);
}

}  // namespace vkr
