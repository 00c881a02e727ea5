// SPDX-License-Identifier: GPL-2.0-or-later
// Script lines through the interpreter step, played with the player's acts.
//
// The input is a scenario folder in one text (Windows-1251):
//   the lines up to the first "=== NAME" line are the script main.txt;
//   "=== NAME" starts the file NAME of the scenario folder (a further script
//   for "сцн", title.gmt, inventory.gmt, variables.gmt, a picture; sv1.gms to
//   sv3.gms and info.gmt go into "saves");
//   "=== acts" starts the player's acts, one a line: next, choose N, name TEXT,
//   tpos N (any integer), tick (one step at tpos), inv, item TEXT, slideshow,
//   slide, interval N, quake, fullscreen, loads (the title window's load
//   button), music, sound, safesound (the options); inside the boxes and the
//   save/load window: ok, cancel, save N, load N, slotname N TEXT, close.
// When the acts run out, a few automatic ones follow (the first answer, a
// name, Next). Steps go on while a box is open, as in the windows. Every
// handler runs inside the program's guard and every invariant is checked
// after it; saves and loads are checked whole.

#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "interpreter/flow.h"
#include "interpreter/inventory.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/save_slots.h"
#include "interpreter/session.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "recording_screen.h"
#include "scenario/convert.h"
#include "slot_checks.h"

namespace vkr::fuzz {
namespace {

constexpr std::size_t kMaxFiles = 12;
constexpr std::size_t kMaxActs = 256;
constexpr int kAutomaticActs = 24;
constexpr long kMaxSteps = 2000;
constexpr int kMaxOpenBoxes = 8;
constexpr std::string_view kMarker = "=== ";

// Used when the input brings no title.gmt of its own.
constexpr std::string_view kTitle =
    "Fuzz\r\nclBlack\r\n1.0\r\nclWhite\r\na\r\nb\r\nc\r\n$FF\r\nmain.txt\r\n1\r\n1\r\n1.0\r\n";

struct ScenarioInput {
    std::vector<std::pair<std::string, std::string>> files{{"main.txt", ""}};
    std::vector<std::string> acts;
};

std::string_view withoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// A plain file name of the scenario folder; "saves" stays the folder.
bool isFileName(std::string_view name) {
    return !name.empty() && name.size() <= 20 && name != "." && name != ".." && name != "saves" &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ScenarioInput parseInput(std::string_view bytes) {
    ScenarioInput input;
    std::optional<std::size_t> file = 0;  // none: acts, or a section that is dropped
    bool inActs = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.substr(0, kMarker.size()) == kMarker) {
            const std::string_view name = withoutCr(line.substr(kMarker.size()));
            inActs = name == "acts";
            file.reset();
            if (!inActs && isFileName(name) && input.files.size() < kMaxFiles) {
                input.files.emplace_back(std::string(name), "");
                file = input.files.size() - 1;
            }
        } else if (inActs) {
            if (input.acts.size() < kMaxActs) input.acts.emplace_back(withoutCr(line));
        } else if (file) {
            input.files[*file].second.append(line).append("\n");
        }
    }
    return input;
}

bool isSavesFile(std::string_view name) {
    return name == "sv1.gms" || name == "sv2.gms" || name == "sv3.gms" || name == "info.gmt";
}

void writeScenario(const ProgramFolder& folder, const ScenarioInput& input) {
    folder.clear();
    folder.write("title.gmt", kTitle);
    for (const auto& [name, bytes] : input.files) {
        const std::string host = cp1251ToUtf8(name);
        folder.write(isSavesFile(name) ? "saves/" + host : host, bytes);
    }
}

// The text after an act's verb, or nothing when the act has another verb.
std::optional<std::string_view> argument(std::string_view act, std::string_view verb) {
    if (act == verb) return std::string_view();
    if (act.size() > verb.size() && act.substr(0, verb.size()) == verb && act[verb.size()] == ' ') {
        return act.substr(verb.size() + 1);
    }
    return std::nullopt;
}

std::optional<int32_t> numberArgument(std::string_view act, std::string_view verb) {
    const auto text = argument(act, verb);
    return text ? parseInteger(*text) : std::nullopt;
}

std::optional<int> slotArgument(std::string_view act, std::string_view verb) {
    const auto slot = numberArgument(act, verb);
    if (!slot || *slot < 1 || *slot > 3) return std::nullopt;
    return static_cast<int>(*slot);
}

class Player : public TranscriptScreen::Modals {
  public:
    Player(Game& game, RecordingScreen& screen, std::vector<std::string> acts)
        : game_(game), screen_(screen), acts_(std::move(acts)) {
        screen_.setModals(this);
    }

    void play() {
        handle([&] { loadScenario(game_, screen_); });
        if (!screen_.ended()) handle([&] { startScenario(game_, screen_); });
        while (!screen_.ended() && steps_ < kMaxSteps) {
            runSteps();
            if (screen_.ended()) break;
            const auto act = nextAct();
            if (!act) break;
            perform(*act);
            checkGame(game_);
            require(game_.sceneSwitchDepth == 0, "a scene switch left counted as running");
        }
        checkGame(game_);
    }

  private:
    // The model's bounds are checked after each act; the interpreter after
    // every handler, steps included.
    template <class Handler>
    void handle(Handler&& handler) {
        guarded(handler);
        checkInterpreter(game_);
    }

    // The launcher's one-shot timers fire after the handler that armed them.
    // Their boxes close at once, so that nothing else changes the game while
    // the save or the load is compared with it.
    void fireOneShotTimers() {
        const bool save = screen_.takeSaveTimer();
        const bool load = screen_.takeLoadTimer();
        if (!save && !load) return;
        ++quietBoxes_;
        if (save) saveSlotChecked(game_, screen_);
        if (load) loadSlotChecked(game_, screen_);
        --quietBoxes_;
    }

    void runSteps() {
        fireOneShotTimers();
        while (screen_.stepTimerOn() && !screen_.ended() && steps_ < kMaxSteps) {
            ++steps_;
            handle([&] { step(game_, screen_); });
            fireOneShotTimers();
        }
    }

    // While a box is open the step timer goes on, so steps run inside the
    // step that opened it, as in the windows. A box opened that deep is
    // closed at once instead.
    void whileBoxIsOpen() override {
        if (quietBoxes_ > 0 || openBoxes_ >= kMaxOpenBoxes) return;
        ++openBoxes_;
        runSteps();
        --openBoxes_;
    }

    std::optional<std::string> automaticAct() {
        if (automaticActs_++ >= kAutomaticActs) return std::nullopt;
        if (screen_.choiceShown()) return "choose 1";
        if (screen_.nameEntryShown()) return "name " + utf8ToCp1251("Путник");
        return "next";
    }

    std::optional<std::string> nextAct() {
        if (nextAct_ < acts_.size()) return acts_[nextAct_++];
        return automaticAct();
    }

    // The next act when it is one of `verbs`; otherwise it stays for later.
    std::optional<std::string> takeActIf(std::initializer_list<std::string_view> verbs) {
        if (nextAct_ >= acts_.size()) return std::nullopt;
        const std::string& act = acts_[nextAct_];
        for (std::string_view verb : verbs) {
            if (argument(act, verb)) return acts_[nextAct_++];
        }
        return std::nullopt;
    }

    bool answerOkCancel() override {
        const auto act = takeActIf({"ok", "cancel"});
        return !act || *act == "ok";
    }

    // The save/load window's buttons; any other act closes it. It may open
    // inside a step, so only the handlers' own errors are caught here.
    void runSlotsWindow(SlotsWindowMode) override {
        guarded([&] { slotsWindowActivated(game_, screen_); });
        while (screen_.isSlotsWindowOpen()) {
            const auto act = takeActIf({"save", "load", "slotname", "close"});
            if (!act || *act == "close") return screen_.saveSlots().closeSlotsWindow();
            if (const auto typed = argument(*act, "slotname")) {
                typeSlotName(*typed);
            } else if (const auto slot = slotArgument(*act, "save")) {
                guarded([&] { saveSlotChosen(game_, screen_, *slot, nameFields_); });
            } else if (const auto slot = slotArgument(*act, "load")) {
                guarded([&] { loadSlotChosen(game_, screen_, *slot); });
            }
        }
    }

    // "slotname N TEXT"
    void typeSlotName(std::string_view text) {
        if (text.empty() || text[0] < '1' || text[0] > '3') return;
        nameFields_[static_cast<std::size_t>(text[0] - '1')] = text.substr(text.size() > 1 ? 2 : 1);
    }

    bool waitsForPanel() const { return screen_.choiceShown() || screen_.nameEntryShown(); }

    void perform(const std::string& act) {
        if (act == "next") {
            // Next, pressed by the player or by the slide show, while no panel waits.
            if (!waitsForPanel()) handle([&] { nextAction(game_, screen_); });
        } else if (const auto answer = numberArgument(act, "choose")) {
            if (screen_.choiceShown()) handle([&] { choiceOk(game_, screen_, *answer); });
        } else if (const auto typed = argument(act, "name")) {
            if (screen_.nameEntryShown()) handle([&] { nameOk(game_, screen_, *typed); });
        } else if (const auto position = numberArgument(act, "tpos")) {
            // A slot file can hold any position.
            game_.interp.tpos = *position;
        } else if (act == "tick") {
            handle([&] { step(game_, screen_); });
        } else {
            performWindowAct(act);
        }
    }

    void performWindowAct(const std::string& act) {
        Options& options = game_.options;
        if (act == "inv") {
            handle([&] { inventoryButton(game_, screen_); });
        } else if (const auto entry = argument(act, "item")) {
            handle([&] { inventoryEntryChosen(game_, screen_, *entry); });
        } else if (act == "slideshow") {
            handle([&] { toggleSlideShow(game_, screen_); });
        } else if (act == "slide") {
            if (screen_.slideShowTimerOn()) handle([&] { slideShowTick(game_, screen_); });
        } else if (const auto seconds = numberArgument(act, "interval")) {
            if (*seconds >= 1 && *seconds <= 15) {
                handle([&] { chooseSlideInterval(game_, screen_, *seconds); });
            }
        } else if (act == "quake") {
            if (screen_.shakeTimerOn()) handle([&] { shakeTick(game_, screen_); });
        } else if (act == "fullscreen") {
            handle([&] { toggleFullScreen(game_, screen_); });
        } else if (act == "loads") {
            handle([&] { screen_.saveSlots().openSlotsWindow(SlotsWindowMode::Loading); });
        } else if (act == "music") {
            options.playMusic ^= 1;
        } else if (act == "sound") {
            options.playSound ^= 1;
        } else if (act == "safesound") {
            options.safeSound ^= 1;
        }
    }

    Game& game_;
    RecordingScreen& screen_;
    std::vector<std::string> acts_;
    std::size_t nextAct_ = 0;
    int automaticActs_ = 0;
    long steps_ = 0;
    int openBoxes_ = 0;
    int quietBoxes_ = 0;
    std::array<std::string, 3> nameFields_{"slot 1", "slot 2", "slot 3"};
};

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        ScenarioInput input = parseInput(asBytes(data, size));
        writeScenario(scenarioFolder(), input);
        vkr::Game game;
        scenarioFolder().placeGame(game);
        game.options.validateVersions = 1;
        RecordingScreen screen;
        Player(game, screen, std::move(input.acts)).play();
    });
    return 0;
}
