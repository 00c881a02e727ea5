// SPDX-License-Identifier: GPL-2.0-or-later
// A slot save and an autosave killed, or failing, at each of their renames in
// turn, and the scenario started again: the unit loads whole, and new, since
// it counts as written before its first rename. The renames of this test
// program go through the renameat below, which does the fault asked for.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "interpreter/autosave.h"
#include "interpreter/save_slots.h"
#include "persistence/places.h"
#include "test_support.h"

namespace {

enum class Fault { KillBefore, KillAfter, Fail };

// The rename, counted from 0, that gets the fault; none when negative.
int faultyRename = -1;
Fault fault = Fault::KillBefore;

}  // namespace

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    using Rename = int (*)(int, const char*, int, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat"));
    if (faultyRename < 0 || faultyRename-- > 0) return real(fromFolder, from, toFolder, to);
    if (fault == Fault::Fail) {
        errno = EIO;
        return -1;
    }
    if (fault == Fault::KillAfter) real(fromFolder, from, toFolder, to);
    ::kill(::getpid(), SIGKILL);
    return -1;
}

namespace vkr {
namespace {

namespace fs = std::filesystem;

// A game of the folder's scenario marked `mark` in its player's name and in
// its story, whose saves go into slot 1 under the names `mark`.
struct MarkedGame {
    test::Recorded r;
    MarkedGame(const test::ScenarioFolder& folder, const std::string& mark) : r(&folder) {
        r.game.scenario.playerName = mark;
        r.game.history.narrationSet(mark);
        r.game.saves.szslot = 1;
        for (auto& name : r.game.saves.slotNames)
            name = mark;
    }
};

enum class Unit { Slot, Autosave };

void save(Unit unit, const test::ScenarioFolder& folder, const std::string& mark) {
    MarkedGame marked(folder, mark);
    try {
        unit == Unit::Slot ? saveGame(marked.r.game, marked.r.screen)
                           : autosave(marked.r.game, marked.r.screen);
    } catch (const std::exception&) {
        // A failed save is reported to the player; what it left is what counts here.
    }
}

// The save, in a process of its own, with the fault at rename `n`.
void saveWithFault(Unit unit, const test::ScenarioFolder& folder, Fault kind, int n) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fault = kind;
        faultyRename = n;
        save(unit, folder, "new");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_EQ(killed, kind != Fault::Fail) << "the fault never came: rename " << n;
}

// The marks a start of the scenario loads from the unit: of the slot file
// (the player's name), of the story beside it and of the slot names.
std::set<std::string> loadedMarks(Unit unit, const test::ScenarioFolder& folder) {
    MarkedGame loading(folder, "none");
    Game& game = loading.r.game;
    finishInterruptedSaves(game.scenario);
    const bool loaded =
        unit == Unit::Slot
            ? restoreSavedGameFiles(game, loading.r.screen,
                                    {slotFile(game.scenario, 1), slotHistoryFile(game.scenario, 1)},
                                    LoadedNarration::AsSaved)
            : continueGame(game, loading.r.screen);
    EXPECT_TRUE(loaded);
    std::set<std::string> marks{game.scenario.playerName.str(), game.history.narration()};
    if (unit == Unit::Slot) {
        slotsWindowActivated(game, loading.r.screen);
        marks.insert(game.saves.slotNames[0].str());
    }
    return marks;
}

std::set<std::string> savesFiles(const test::ScenarioFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.dir() / "saves"))
        names.insert(entry.path().filename().string());
    return names;
}

struct UnitCase {
    const char* name;
    Unit unit;
    int renames;
    std::set<std::string> files;
};

class FaultAtEveryRename : public ::testing::TestWithParam<UnitCase> {};

TEST_P(FaultAtEveryRename, LeavesAUnitThatLoadsWholeAndNew) {
    const UnitCase& c = GetParam();
    for (const Fault kind : {Fault::KillBefore, Fault::KillAfter, Fault::Fail}) {
        for (int n = 0; n < c.renames; ++n) {
            SCOPED_TRACE("fault " + std::to_string(int(kind)) + " at rename " + std::to_string(n));
            const test::ScenarioFolder folder;
            save(c.unit, folder, "old");
            saveWithFault(c.unit, folder, kind, n);
            EXPECT_EQ(loadedMarks(c.unit, folder), std::set<std::string>{"new"});
            EXPECT_EQ(savesFiles(folder), c.files);
        }
    }
}

// The start that finishes the unit is killed too, at its own first rename.
TEST_P(FaultAtEveryRename, AStartKilledWhileFinishingTheUnitLeavesItToTheNext) {
    const UnitCase& c = GetParam();
    const test::ScenarioFolder folder;
    save(c.unit, folder, "old");
    saveWithFault(c.unit, folder, Fault::KillBefore, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        faultyRename = 0;
        finishInterruptedSaves(folder.scenario());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(loadedMarks(c.unit, folder), std::set<std::string>{"new"});
    EXPECT_EQ(savesFiles(folder), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FaultAtEveryRename,
    ::testing::Values(UnitCase{"Slot", Unit::Slot, 3, {"info.gmt", "sv1.gms", "sv1.txt"}},
                      UnitCase{
                          "Autosave", Unit::Autosave, 3, {"auto.gms", "auto.look", "auto.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vkr
