// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of the interpreter step, of a full load of a largest scenario,
// and of what keeps the player's place: the autosave of a largest game with
// a full history, a moment kept to go back to, and the way back.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/game.h"
#include "interpreter/load.h"
#include "interpreter/save_slots.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "scenario/text.h"

namespace {

// A Screen that does nothing, so that only the core is measured.
class NullPlayer : public vkr::MediaPlayer {
  public:
    void setFileName(const std::filesystem::path&) override {}
    void setDeviceType(vkr::DeviceType) override {}
    void open() override {}
    void play(bool) override {}
    void stop() override {}
    void rewind() override {}
    bool isOpen() const override { return false; }
};

// One object answers for all the ports, and OneObjectScreen turns it into the Screen that the
// benchmarks hand to the core. Setters keep nothing, so a query gives the same answer whatever was
// set before: after setStepTimer(true), isStepTimerOn() is still false. Code measured through it
// must not wait for a setting to read back.
class NullPorts final : public vkr::EveryPort {
  public:
    void setStepTimer(bool) override {}
    bool isStepTimerOn() const override { return false; }
    void setNextEnabled(bool) override {}
    bool isNextEnabled() const override { return false; }
    bool isAnswerShown(int) const override { return false; }
    int checkedAnswer() const override { return 0; }
    void checkAnswer(int) override {}
    std::string typedName() const override { return {}; }
    bool isItemCardShown() const override { return false; }
    void hideItemCard() override {}
    bool isInventoryButtonShown() const override { return false; }
    // The text is dropped, but the compiler has to treat its address as used, so it can't remove
    // the work that built the string.
    void setNarration(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void appendNarration(const std::string& line) override {
        benchmark::DoNotOptimize(line.data());
    }
    void showChoice(const vkr::ChoicePanel&) override {}
    void hideChoice() override {}
    bool isChoiceShown() const override { return false; }
    void showNameEntry(const std::string&) override {}
    void hideNameEntry() override {}
    bool isNameEntryShown() const override { return false; }
    void showInventoryList(const std::vector<std::string>&) override {}
    bool isInventoryListShown() const override { return false; }
    void showItemCard(const vkr::ItemCard&) override {}
    void hideInventory() override {}
    void setInventoryButtonVisible(bool) override {}
    void showBackground(const std::filesystem::path&) override {}
    void showForeground(const std::filesystem::path&) override {}
    void clearForeground() override {}
    void moveBackground(int, int) override {}
    void setShakeTimer(bool) override {}
    void showDrawing(const vkr::DrawingLayer&) override {}
    // Music and sound can share one player because NullPlayer holds no state in which they could
    // disturb each other.
    vkr::MediaPlayer& music() override { return player_; }
    vkr::MediaPlayer& sound() override { return player_; }
    void setNextCaption(const std::string&) override {}
    void setNarrationColor(uint32_t) override {}
    void setNarrationTextColor(uint32_t) override {}
    void setNarrationFont(const std::string&) override {}
    void setControlColor(std::string_view, vkr::ColorRole, uint32_t) override {}
    void openWebAddress(const std::string&) override {}
    void openMailLink(const std::string&) override {}
    void setTitleTexts(const vkr::TitleTexts&) override {}
    void setCaptions(const std::string&) override {}
    void setLoadButtonVisible(bool) override {}
    void showTitleScreen() override {}
    void leaveTitleScreen() override {}
    void setSlideShowTimer(bool) override {}
    void setSlideShowInterval(int) override {}
    void setSlideShowChecked(bool) override {}
    void markOtherSlideInterval() override {}
    void showSlideShowMark(vkr::SlideShowMark) override {}
    // The one yes among the bool queries: to the core the game window is in front, while no panel,
    // list or card is shown.
    bool isGameWindowActive() const override { return true; }
    bool isFullScreen() const override { return false; }
    void enterFullScreen(int, int) override {}
    void leaveFullScreen() override {}
    void openSlotsWindow(vkr::SlotsWindowMode) override {}
    void closeSlotsWindow() override {}
    void setSlotNameLabels(const std::array<std::string, 3>&) override {}
    void armSaveTimer() override {}
    void armLoadTimer() override {}
    void showGameWindow() override {}
    bool askOkCancel(const std::string&) override { return false; }
    void showMessage(const std::string&) override {}
    void showErrorDialog(const std::string&) override {}
    void endProgram() override {}
    void setGoBackEnabled(bool) override {}
    void reportAutosaveFailure(const std::string&) override {}

    // An empty optional means that nothing is wrong, so any path passes as playable or showable
    // and no file is opened here to find out.
    std::optional<std::string> problemWith(const std::filesystem::path&, vkr::MediaUse,
                                           vkr::DeviceType) override {
        return std::nullopt;
    }

  private:
    NullPlayer player_;
};

void BM_StepNarration(benchmark::State& state) {
    vkr::Game game;
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    // The lines go straight into the game, with no files, and their conversion to CP1251 is done
    // before the timed loop.
    for (int i = 0; i < vkr::kScriptLines; ++i) {
        game.scenario.scriptLines[i] = vkr::utf8ToCp1251(
            i % 2 ? "доб Ветер гонит по улице жёлтые листья, и фонари зажигаются один за другим."
                  : "текн Глава первая: город просыпается.");
    }
    for (auto _ : state) {
        // The remainder keeps tpos between 0 and kScriptLines - 1. Setting it before the step
        // makes a pass independent of where the last step left it.
        game.interp.tpos = static_cast<int32_t>(state.iterations() % vkr::kScriptLines);
        vkr::step(game, screen);
    }
}
BENCHMARK(BM_StepNarration);

// A scenario of 1000 script lines, 100 items and 100 variables on disk.
class LargestScenario {
  public:
    // Builds scenaries/big under a temporary folder. A game finds it through baseDir() and the
    // scenario folder name "big", so that name must stay the same here and in the benchmarks. The
    // base folder's name is fixed too, so keep one object alive at a time.
    LargestScenario() {
        base_ = std::filesystem::temp_directory_path() / "vkr-bench-largest";
        const auto dir = base_ / "scenaries" / "big";
        std::filesystem::create_directories(dir);
        // The title names script.txt, which must match the name the script is written under below.
        write(
            dir / "title.gmt",
            "Большой сценарий\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclWhite\nscript.txt\n1\n1\n1.1\n2\n\n");
        std::string script, inventory, variables;
        for (int i = 0; i < 1000; ++i)
            script += "текн Строка сценария номер " + std::to_string(i) + " с текстом.\r\n";
        for (int i = 0; i < 100; ++i) {
            // Two digits for the whole range: 7 gives "07" and 42 gives "42".
            const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
            inventory += " " + index + "  000001 Предмет " + index +
                         "\r\nОписание предмета.\r\npics\\item.bmp\r\n\r\n";
            // Six digits follow the index, reading as ten times it: 42 gives "42 000420".
            variables += index + " 000" + index + "0\r\n";
        }
        write(dir / "script.txt", script);
        write(dir / "inventory.gmt", inventory);
        write(dir / "variables.gmt", variables);
    }
    // Takes the whole tree away, including saves that a benchmark put under it, so a game made for
    // this scenario has its folder only while this object lives.
    ~LargestScenario() { std::filesystem::remove_all(base_); }
    std::string baseDir() const { return base_.string() + "/"; }

  private:
    static void write(const std::filesystem::path& path, const std::string& utf8) {
        // Binary mode keeps the line ends as given, \n in the title and \r\n elsewhere. The stream
        // is a temporary, so the file is closed before write returns.
        std::ofstream(path, std::ios::binary) << vkr::utf8ToCp1251(utf8);
    }
    std::filesystem::path base_;
};

void BM_FullLoadLargest(benchmark::State& state) {
    LargestScenario scenario;
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    for (auto _ : state) {
        // A fresh game for each pass, so that no load finds the result of the one before. Making
        // and destroying it counts in the figure.
        vkr::Game game;
        game.scenario.baseDir = scenario.baseDir();
        game.scenario.scenarioFolder = "big";
        vkr::loadScenario(game, screen);
        // The last of the 1000 lines, marked as used so that the load has a visible result.
        benchmark::DoNotOptimize(game.scenario.scriptLines[999].data());
    }
}
BENCHMARK(BM_FullLoadLargest)->Unit(benchmark::kMicrosecond);

// 1000 script lines of 200 characters, 100 items at their longest, a drawn
// layer and a history of 5000 entries of 100 characters.
vkr::Game largestGame(const LargestScenario& scenario) {
    // The texts are filled in memory and nothing is loaded; the scenario gives just its path.
    vkr::Game game;
    game.scenario.baseDir = scenario.baseDir();
    game.scenario.scenarioFolder = "big";
    // One byte is one character in CP1251, so 200 bytes make 200 letters.
    for (auto& line : game.scenario.scriptLines)
        line = std::string(200, '\xE0');
    for (auto& item : game.scenario.items) {
        item.name = std::string(20, 'i');
        item.description = std::string(200, 'd');
        item.picture = std::string(200, 'f');
    }
    game.drawing.rectangle(10, 10, 300, 200, 0xFF, true);
    // The number makes the entries differ and adds one to four characters to the 96 letters: entry
    // 0 has 97, entries from 1000 on have 100.
    for (std::size_t i = 0; i < vkr::kHistoryLimit; ++i)
        game.history.narrationSet(std::to_string(i) + std::string(96, 'h'));
    return game;
}

void BM_AutosaveLargest(benchmark::State& state) {
    LargestScenario scenario;
    vkr::Game game = largestGame(scenario);
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    for (auto _ : state)
        vkr::autosave(game, screen);
}
BENCHMARK(BM_AutosaveLargest)->Unit(benchmark::kMillisecond);

// A save into slot 1 and the autosave after it, in a saves folder that
// holds 200 000 other files: the first of each (argument 1), whose files are
// looked for in the whole folder first, whatever their case; and the ones
// after (argument 0), whose cost must not grow with the folder.
void BM_SaveAndAutosaveAmong200000Files(benchmark::State& state) {
    LargestScenario scenario;
    vkr::Game game = largestGame(scenario);
    game.saves.szslot = 1;
    const auto saves = std::filesystem::path(scenario.baseDir()) / "scenaries" / "big" / "saves";
    std::filesystem::create_directories(saves);
    // Each temporary stream creates an empty file and closes it at once, so no more than one is
    // open at a time.
    for (int i = 0; i < 200000; ++i)
        std::ofstream(saves / ("other" + std::to_string(i) + ".txt"));
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    // An untimed first round, so that with argument 0 even the first timed pass is one of the
    // later saves.
    vkr::saveGame(game, screen);
    vkr::autosave(game, screen);
    for (auto _ : state) {
        // With argument 1 the files are removed before each pass, which makes each save a first
        // one again. The clock stands still meanwhile, so the removal is not in the figure. A name
        // that does not exist is no error for remove.
        if (state.range(0)) {
            state.PauseTiming();
            for (const char* name : {"sv1.gms", "sv1.txt", "info.gmt", "auto.gms", "auto.txt"})
                std::filesystem::remove(saves / name);
            state.ResumeTiming();
        }
        vkr::saveGame(game, screen);
        vkr::autosave(game, screen);
    }
}
// The fixed count spares the library's trial runs with growing counts, each of which would call
// the function again and create the 200 000 files anew.
BENCHMARK(BM_SaveAndAutosaveAmong200000Files)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(0)
    ->Arg(1);

// A name panel shown and answered: the moment kept at the end of its step.
void BM_KeepQuestionMoment(benchmark::State& state) {
    LargestScenario scenario;
    vkr::Game game = largestGame(scenario);
    // Keeps the cost of an autosave out of the step, so that the figure is about the kept moment.
    game.player.autosave = false;
    game.scenario.scriptLines[0] = vkr::utf8ToCp1251("имя  Гость");
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    for (auto _ : state) {
        // Back to the question line before each step, whatever position the last one left.
        game.interp.tpos = 0;
        vkr::step(game, screen);
    }
}
BENCHMARK(BM_KeepQuestionMoment)->Unit(benchmark::kMicrosecond);

// The step before the loop shows the question and so gives goBackToQuestion a moment to return to;
// its cost is not timed.
void BM_GoBackToQuestion(benchmark::State& state) {
    LargestScenario scenario;
    vkr::Game game = largestGame(scenario);
    game.scenario.scriptLines[0] = vkr::utf8ToCp1251("имя  Гость");
    NullPorts ports;
    vkr::OneObjectScreen screen(ports);
    vkr::step(game, screen);
    for (auto _ : state) {
        // Cleared before each call, so that each pass starts as if play had moved away from the
        // latest moment, whatever the last call did to the flag.
        game.moments.atLatest = false;
        vkr::goBackToQuestion(game, screen);
    }
}
BENCHMARK(BM_GoBackToQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
