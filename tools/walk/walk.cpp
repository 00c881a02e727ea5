// SPDX-License-Identifier: GPL-2.0-or-later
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

#include "interpreter/acts.h"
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
#include "problems.h"
#include "scenario/errors.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "scenario/text.h"
#include "transcript_screen.h"

namespace vkr {
namespace {

constexpr int kExpectFailed = 1;
constexpr int kScriptError = 1;
constexpr int kBadAct = 2;
constexpr int kStepLimit = 3;
constexpr long kNever = std::numeric_limits<long>::max();
constexpr long kQuakeInterval = 100;
constexpr long kStepInterval = 3;

// Thrown through the program's handlers (which only catch errors) when an
// act inside a modal window is bad, or the acts run out there.
struct BadAct {
    std::string act;
    std::string why;  // empty when the act is no act here at all
};
struct ActsRanOut {};
struct ExpectFailed {
    std::string what;
};
struct StepLimitReached {};

class Walk : public TranscriptScreen::Modals {
  public:
    Walk(const WalkOptions& options, std::istream& acts, std::ostream& out)
        : options_(options), acts_(acts), screen_(out) {
        screen_.setModals(this);
    }

    // A walkthrough that met a script error ends with the status of a failed
    // expect; a person's play ends as it ends.
    int run(const ScenarioLocation& location) {
        const int status = playUntilFailure(location);
        return status == 0 && errorMet_ && !options_.frontEnd ? kScriptError : status;
    }

  private:
    int playUntilFailure(const ScenarioLocation& location) {
        try {
            return play(location);
        } catch (const BadAct& bad) {
            screen_.print(actPlace() + "bad act: " + bad.act +
                          (bad.why.empty() ? "" : " (" + bad.why + ")"));
            return kBadAct;
        } catch (const ActsRanOut&) {
            return 0;
        } catch (const ExpectFailed& failed) {
            screen_.print(actPlace() + "expect failed: " + failed.what);
            return kExpectFailed;
        } catch (const StepLimitReached&) {
            return kStepLimit;
        }
    }

    // "ACTS:LINE: " of the act being played; empty before the first.
    std::string actPlace() const {
        if (actNumber_ == 0) return "";
        return options_.actsName + ":" + std::to_string(actNumber_) + ": ";
    }

    // An auto-start that found no scenario, or failed, leaves the player at
    // the launcher, where the walk has nothing to press.
    bool stayedAtTheLauncher() const {
        return options_.autostart && !screen_.ended() && !screen_.titleScreenShown();
    }

    int play(const ScenarioLocation& location) {
        game_.lineObserver = options_.observer;
        game_.moments.keeping = options_.keepsQuestionMoments;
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
            if (!*taken) throw BadAct{*act, {}};
        }
    }

    // The acts that come before the game: the numbers a walk begins with and
    // the label it starts at. The first other act is played in the game.
    void setTheStage() {
        while (const auto act = nextAct()) {
            const auto read = readActLine(*act);
            if (!read || (read->kind != ActKind::SetVar && read->kind != ActKind::SetItem &&
                          read->kind != ActKind::Start)) {
                pending_ = act;
                return;
            }
            if (read->kind == ActKind::Start) {
                if (!read->argument.empty()) startLabel_ = read->argument;
                return;
            }
            if (!setNumber(*read)) throw BadAct{*act, {}};
        }
    }

    bool setNumber(const ActLine& act) {
        const auto [what, value] = splitLast(act.argument);
        if (!value) return false;
        if (act.kind == ActKind::SetVar) {
            const auto index = variableIndex(what);
            if (!index) return false;
            game_.scenario.variables[*index] = *value;
            return true;
        }
        const auto index = itemIndex(what);
        if (!index) return false;
        game_.scenario.items[*index].count = *value;
        return true;
    }

    // The title window's "Запустить сценарий", or its "Продолжить", which
    // it shows only when there is an autosave to continue. A walk told to
    // start at a label starts there, as a go-to-label line would go.
    void enterTheGame() {
        if (options_.continueGame) {
            if (!canContinue(game_)) throw BadAct{"continue", {}};
            return guarded([&] { continueGame(game_, screen_); });
        }
        setTheStage();
        const std::optional<int32_t> label =
            startLabel_ ? std::optional(labelLine(*startLabel_)) : std::nullopt;
        guarded([&] { startScenario(game_, screen_); });
        if (label) game_.interp.tpos = *label;
    }

    // "LABEL" of the script running, or "FILE:LABEL" of another script file.
    int32_t labelLine(const std::string& where) {
        const std::string act = actLine(ActKind::Start, where);
        std::string label = where;
        if (const std::size_t colon = where.find(':'); colon != std::string::npos) {
            label = where.substr(colon + 1);
            game_.scenario.scriptFile = utf8ToCp1251(where.substr(0, colon));
            try {
                loadScript(game_);
            } catch (const std::exception& error) {
                throw BadAct{act, error.what()};
            }
        }
        constexpr std::size_t kLabelColumns = 12;
        const int32_t line = findLabel(game_, utf8ToCp1251(label).substr(0, kLabelColumns));
        if (line == 0) throw BadAct{act, "no such label"};
        return line;
    }

    // The title window's buttons, as a person presses them: it stays until
    // the game window comes, or the program ends.
    void waitAtTheTitle() {
        while (!screen_.ended() && !screen_.gameWindowShown()) {
            options_.frontEnd->titleShown(game_);
            screen_.print("wait: title");
            const std::string act = takeAct();
            const auto read = readActLine(act);
            const ActKind kind = read ? read->kind : ActKind::Next;
            if (kind == ActKind::Start && read->argument.empty()) {
                guarded([&] { startScenario(game_, screen_); });
            } else if (kind == ActKind::Continue && canContinue(game_)) {
                guarded([&] { continueGame(game_, screen_); });
            } else if (kind == ActKind::LoadGame) {
                guarded([&] { screen_.saveSlots().openSlotsWindow(SlotsWindowMode::Loading); });
            } else if (kind == ActKind::Exit) {
                guarded([&] { screen_.desktop().endProgram(); });
            } else if (const auto milliseconds = timeOf(act)) {
                passTime(*milliseconds);
            } else if (!frontEndAct(act)) {
                throw BadAct{act, {}};
            }
            runSteps();
        }
    }

    // A box stays open until the person answers it; time passes meanwhile,
    // as the windows' timers go on inside a modal box.
    ActKind answerOfPerson(std::initializer_list<ActKind> answers) {
        for (;;) {
            const std::string act = takeAct();
            const auto read = readActLine(act);
            if (read && read->argument.empty() &&
                std::find(answers.begin(), answers.end(), read->kind) != answers.end())
                return read->kind;
            // The front end's own acts (the page left, the options asked
            // for) are not held back by the box.
            if (frontEndAct(act)) continue;
            const auto milliseconds = timeOf(act);
            if (!milliseconds) throw BadAct{act, {}};
            if (!passTime(*milliseconds)) throw StepLimitReached{};
        }
    }

    // "time MS": how long the player lets pass.
    static std::optional<long> timeOf(const std::string& act) {
        const auto read = readActLine(act);
        if (!read || read->kind != ActKind::Time) return std::nullopt;
        return count(read->argument);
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
        if (severityOfMessage(screen_.lastMessage()) == Severity::Error) errorMet_ = true;
        if (options_.frontEnd) {
            // A confirmation's own answer lets the time pass meanwhile.
            if (!screen_.confirming()) answerOfPerson({ActKind::Ok});
        } else if (!runSteps()) {
            throw StepLimitReached{};
        }
    }

    bool answerOkCancel() override {
        screen_.print("wait: confirm");
        if (options_.frontEnd) {
            return answerOfPerson({ActKind::Ok, ActKind::Cancel}) == ActKind::Ok;
        }
        const std::string act = takeAct();
        const auto read = readActLine(act);
        if (!read || (read->kind != ActKind::Ok && read->kind != ActKind::Cancel)) {
            throw BadAct{act, {}};
        }
        return read->kind == ActKind::Ok;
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
            if (!slotsWindowAct(act, saving)) throw BadAct{act, {}};
            // The window becomes active again after a box of its own.
            if (screen_.isSlotsWindowOpen() && screen_.messagesShown() != messages) activated();
        }
    }

    bool slotsWindowAct(const std::string& act, bool saving) {
        const auto read = readActLine(act);
        if (!read) return frontEndAct(act);
        const ActKind button = saving ? ActKind::Save : ActKind::Load;
        if (read->kind == button) {
            const auto slot = slotNumber(read->argument);
            if (!slot || read->argument.size() != 1) return false;
            guarded([&] {
                saving ? saveSlotChosen(game_, screen_, *slot, slotNameFields_)
                       : loadSlotChosen(game_, screen_, *slot);
            });
        } else if (read->kind == ActKind::SlotName && saving) {
            // "slotname N TEXT"
            const std::string& rest = read->argument;
            const auto slot = slotNumber(rest);
            if (!slot || (rest.size() > 1 && rest[1] != ' ')) return false;
            slotNameFields_[static_cast<std::size_t>(*slot - 1)] =
                utf8ToCp1251(rest.size() > 2 ? rest.substr(2) : std::string());
        } else if (read->kind == ActKind::Close) {
            screen_.saveSlots().closeSlotsWindow();
        } else if (read->kind == ActKind::Slots) {
            printSlots();
        } else if (read->kind == ActKind::Time && options_.frontEnd) {
            const auto milliseconds = count(read->argument);
            if (!milliseconds) return false;
            if (!passTime(*milliseconds)) throw StepLimitReached{};
        } else {
            return frontEndAct(act);
        }
        return true;
    }

    // Slot 1, 2 or 3 as the first character of an act's argument.
    static std::optional<int> slotNumber(const std::string& text) {
        if (text.empty() || text[0] < '1' || text[0] > '3') return std::nullopt;
        return text[0] - '0';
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
            errorMet_ = true;
            if (options_.frontEnd) {
                options_.frontEnd->errorReported(error.what());
                answerOfPerson({ActKind::Ok});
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
        if (pending_) return std::exchange(pending_, std::nullopt);
        std::string line;
        while (std::getline(acts_, line)) {
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') {
                actNumber_ = lineNumber_;
                return line;
            }
        }
        return std::nullopt;
    }

    // A number of at least 0, the whole text.
    static std::optional<long> count(const std::string& text) {
        if (text.empty()) return std::nullopt;
        std::size_t used = 0;
        try {
            const long value = std::stol(text, &used);
            if (used == text.size() && value >= 0) return value;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    // A 32-bit number, the whole text.
    static std::optional<int32_t> value(const std::string& text) {
        std::size_t used = 0;
        try {
            const long long v = std::stoll(text, &used);
            if (used == text.size() && v >= INT32_MIN && v <= INT32_MAX) {
                return static_cast<int32_t>(v);
            }
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    // "WHAT VALUE": the text before the last blank, and the number after it.
    static std::pair<std::string, std::optional<int32_t>> splitLast(const std::string& text) {
        const std::size_t blank = text.rfind(' ');
        if (blank == std::string::npos) return {text, std::nullopt};
        return {text.substr(0, blank), value(text.substr(blank + 1))};
    }

    // Two digits, 00 to 99.
    static std::optional<std::size_t> twoDigitIndex(const std::string& text) {
        if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
            !std::isdigit(static_cast<unsigned char>(text[1]))) {
            return std::nullopt;
        }
        return static_cast<std::size_t>((text[0] - '0') * 10 + (text[1] - '0'));
    }
    static std::optional<std::size_t> variableIndex(const std::string& text) {
        return twoDigitIndex(text);
    }
    // An item by its name in inventory.gmt, or by its number.
    std::optional<std::size_t> itemIndex(const std::string& utf8) const {
        const std::string name = utf8ToCp1251(utf8);
        const auto& items = game_.scenario.items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].name.empty() && items[i].name.str() == name) return i;
        }
        return twoDigitIndex(utf8);
    }

    // True when taken, false for a bad act, nothing at the step limit.
    std::optional<bool> perform(const std::string& line) {
        const auto read = readActLine(line);
        if (!read) return frontEndAct(line);
        const std::string& argument = read->argument;
        switch (read->kind) {
            case ActKind::Next:
                if (!screen_.nextEnabled()) return false;
                guarded([&] { nextAction(game_, screen_); });
                return true;
            case ActKind::Choose: {
                const auto answer = count(argument);
                if (!answer || !screen_.choiceShown() || *answer > 4 ||
                    (*answer > 0 && !screen_.answerShown(static_cast<int>(*answer))))
                    return false;
                guarded([&] { choiceOk(game_, screen_, static_cast<int>(*answer)); });
                return true;
            }
            case ActKind::Name:
                if (!screen_.nameEntryShown()) return false;
                guarded([&] { nameOk(game_, screen_, utf8ToCp1251(argument)); });
                return true;
            case ActKind::Inventory:
                guarded([&] { inventoryButton(game_, screen_); });
                return true;
            case ActKind::Item:
                if (!screen_.isListedInInventory(argument)) return false;
                guarded([&] { inventoryEntryChosen(game_, screen_, utf8ToCp1251(argument)); });
                return true;
            case ActKind::SlideShow:
                guarded([&] { toggleSlideShow(game_, screen_); });
                return true;
            case ActKind::Interval: {
                const auto seconds = count(argument);
                if (!seconds || std::find(kSlideIntervals.begin(), kSlideIntervals.end(),
                                          *seconds) == kSlideIntervals.end()) {
                    return false;
                }
                guarded([&] { chooseSlideInterval(game_, screen_, static_cast<int>(*seconds)); });
                return true;
            }
            case ActKind::FullScreen:
                guarded([&] { toggleFullScreen(game_, screen_); });
                return true;
            case ActKind::Time: {
                const auto milliseconds = count(argument);
                if (!milliseconds) return false;
                if (!passTime(*milliseconds)) return std::nullopt;
                return true;
            }
            case ActKind::Dump:
                dump();
                return true;
            case ActKind::Expect:
                if (!shows(argument)) throw ExpectFailed{argument};
                return true;
            case ActKind::ExpectVar:
            case ActKind::ExpectItem:
                return expectNumber(*read);
            case ActKind::Key:
                return pressKeyNamed(argument);
            case ActKind::Zoom:
                return setZoomNamed(argument);
            case ActKind::Back:
                if (!canGoBack(game_)) return false;
                guarded([&] { goBackToQuestion(game_, screen_); });
                return true;
            case ActKind::History:
                printHistory();
                return true;
            case ActKind::Slots:
                printSlots();
                return true;
            default:
                return frontEndAct(line);
        }
    }

    // An act of the front end's own, which vkr-walk's table does not name.
    bool frontEndAct(const std::string& line) {
        return options_.frontEnd && options_.frontEnd->perform(line, game_, screen_);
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

    // A walkthrough's own check: the text is shown, in the narration box,
    // the question or an answer of the choice panel, or the name field.
    bool shows(const std::string& text) const {
        const auto holds = [&](const std::string& shown) {
            return shown.find(text) != std::string::npos;
        };
        if (holds(screen_.narrationText())) return true;
        if (screen_.choiceShown()) {
            const ChoicePanel& panel = screen_.choicePanel();
            if (holds(panel.question)) return true;
            for (int n = 1; n <= 4; ++n) {
                if (screen_.answerShown(n) && holds(panel.answers[static_cast<std::size_t>(n - 1)]))
                    return true;
            }
        }
        return screen_.nameEntryShown() && holds(screen_.nameField());
    }

    // "expect-var NN VALUE", "expect-item NAME COUNT": false for a bad act.
    bool expectNumber(const ActLine& act) {
        const auto [what, expected] = splitLast(act.argument);
        if (!expected) return false;
        const bool variable = act.kind == ActKind::ExpectVar;
        const auto index = variable ? variableIndex(what) : itemIndex(what);
        if (!index) return false;
        const int32_t actual =
            variable ? game_.scenario.variables[*index] : game_.scenario.items[*index].count;
        if (actual != *expected) {
            throw ExpectFailed{(variable ? "variable " : "item ") + what + " is " +
                               std::to_string(actual) + ", not " + std::to_string(*expected)};
        }
        return true;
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
    int lineNumber_ = 0;  // of the acts read so far
    int actNumber_ = 0;   // the line of the act being played
    std::optional<std::string> pending_;
    std::optional<std::string> startLabel_;
    bool errorMet_ = false;
    std::array<std::string, 3> slotNameFields_{utf8ToCp1251("Слот 1"), utf8ToCp1251("Слот 2"),
                                               utf8ToCp1251("Слот 3")};
};

}  // namespace

std::optional<ScenarioLocation> locateScenario(const std::filesystem::path& scenarioDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path dir = fs::absolute(scenarioDir, error).lexically_normal();
    if (error) return std::nullopt;
    if (!dir.has_filename()) dir = dir.parent_path();
    if (fileExists(dir)) {
        if (compareNamesWithoutCase(hostNameToUtf8(dir.filename().string()), "title.gmt") != 0)
            return std::nullopt;
        dir = dir.parent_path();
    }
    if (!directoryExists(dir)) return std::nullopt;
    const fs::path host = dir.parent_path();
    std::string base = host.parent_path().string();
    if (base.empty() || base.back() != '/') base += '/';
    return ScenarioLocation{base, dir};
}

int walk(const WalkOptions& options, std::istream& acts, std::ostream& out) {
    const auto location = locateScenario(options.scenarioDir);
    if (!location) return kBadAct;
    return Walk(options, acts, out).run(*location);
}

}  // namespace vkr
