// SPDX-License-Identifier: GPL-2.0-or-later
// The autosave, back to the last question, the slots' overview and the
// question before a slot is overwritten, on the core alone.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/flow.h"
#include "interpreter/load.h"
#include "interpreter/save_slots.h"
#include "interpreter/session.h"
#include "interpreter/slot_overview.h"
#include "interpreter/step.h"
#include "persistence/places.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/paths.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

constexpr const char* kTitle =
    "Тест\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n1.1\n";

// A question, a name, a question: the moments to go back to.
constexpr const char* kScript =
    "тек  Начало.\n"
    "выб  Куда?\n"
    "Север\n"
    "Юг\n"
    "-\n"
    "-\n"
    "тек  На север.\n"
    "тек  На юг.\n"
    "-\n"
    "-\n"
    "мет  продолжение\n"
    "имя  Гость\n"
    "скз  здесь.\n"
    "кон\n";

// A game in progress in a folder of its own. The folder is declared before the recorder because
// the recorder is given its address.
struct Played {
    test::ScenarioFolder folder;
    test::Recorded r{&folder};

    // Both files must be written before loadScenario, and the script's name must match the one in
    // the title. On return the game waits at its first text.
    explicit Played(const std::string& title = kTitle, const std::string& script = kScript) {
        folder.write("title.gmt", title);
        folder.write("script.txt", script);
        loadScenario(r.game, r.screen);
        startScenario(r.game, r.screen);
        run();
    }
    // Stands in for the step timer: runs lines until one of them stops it to wait for the player.
    // A script that never stops the timer would loop here for good.
    void run() {
        while (r.screen.stepTimerOn())
            step(r.game, r.screen);
    }
    std::optional<std::string> autosaved() const { return readFile(autosaveFile(r.game.scenario)); }
    // Reads the number before the first carriage return, so "9\r\n" gives 9. Without a file it
    // gives INT32_MIN, which fails a comparison instead of throwing.
    int32_t autosavedPosition() const {
        const auto bytes = autosaved();
        return bytes ? std::stoi(bytes->substr(0, bytes->find('\r'))) : INT32_MIN;
    }
};

TEST(Autosave, IsWrittenAfterAnAnswerTwoLinesBeforeTheLineToRunNext) {
    Played p;
    nextAction(p.r.game, p.r.screen);
    // Showing a question saves nothing; the answer does.
    EXPECT_FALSE(p.autosaved());
    choiceOk(p.r.game, p.r.screen, 1);
    ASSERT_TRUE(p.autosaved());
    // Waiting for Next on the resume line 10: the next line is 11.
    EXPECT_EQ(p.r.game.interp.tpos, 10);
    // The next line is 11, and 11 - 2 is 9.
    EXPECT_EQ(p.autosavedPosition(), 9);
    EXPECT_TRUE(fileExists(autosaveHistoryFile(p.r.game.scenario)));
    // The autosave has files of its own and must not touch the three slots.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(fileExists(slotFile(p.r.game.scenario, slot)));
}

TEST(Autosave, AfterANameRunsTheNextLineItself) {
    Played p;
    nextAction(p.r.game, p.r.screen);
    choiceOk(p.r.game, p.r.screen, 2);
    nextAction(p.r.game, p.r.screen);
    ASSERT_TRUE(p.r.screen.nameEntryShown());
    autosave(p.r.game, p.r.screen);
    EXPECT_EQ(p.autosavedPosition(), 9);  // the name line runs again
    nameOk(p.r.game, p.r.screen, cp("Ира"));
    EXPECT_EQ(p.r.game.interp.tpos, 12);  // the timer runs line 12 next
    EXPECT_EQ(p.autosavedPosition(), 10);
}

TEST(Autosave, IsNotWrittenWhenTheSettingIsOff) {
    Played p;
    p.r.game.player.autosave = false;
    nextAction(p.r.game, p.r.screen);
    choiceOk(p.r.game, p.r.screen, 1);
    // A direct call must respect the setting too, not only the one made after an answer.
    autosave(p.r.game, p.r.screen);
    EXPECT_FALSE(p.autosaved());
    // Not even the saves folder may be created when there is nothing to put in it.
    EXPECT_FALSE(directoryExists(savesFolder(p.r.game.scenario)));
    EXPECT_FALSE(canContinue(p.r.game));
}

// The author's choice stands: a title whose line 11 hides loading gets no
// autosave and no "Продолжить", whatever lies in the saves folder.
TEST(Autosave, IsNotWrittenNorOfferedWhenTheTitleHidesLoading) {
    std::string title = kTitle;
    // Turns the title's eleventh line from 1 to 0. The search takes in the lines around it because
    // a lone "1" occurs more than once.
    title.replace(title.find("1\n1\n1.1"), 8, "1\n0\n1.1");
    Played p(title);
    nextAction(p.r.game, p.r.screen);
    choiceOk(p.r.game, p.r.screen, 1);
    autosave(p.r.game, p.r.screen);
    EXPECT_FALSE(p.autosaved());
    // Plants an autosave made by the program's own writer, so the refusal below can only come from
    // the title.
    p.folder.writeBytes("saves/auto.gms", writeSlotFile(savedGameOf(p.r.game)));
    EXPECT_FALSE(canContinue(p.r.game));
}

// One state of auto.gms before the check. A null bytes means no file is written, which differs
// from an empty file, and folder takes precedence over bytes.
struct ContinueCase {
    const char* name;
    bool folder;  // a folder named auto.gms
    const char* bytes;
    bool offered;
};

class ContinueOffered : public ::testing::TestWithParam<ContinueCase> {};

// One that holds something is offered, and tells on loading what is wrong with it.
TEST_P(ContinueOffered, OnlyForAnAutosaveThatHoldsSomethingAndCanBeRead) {
    Played p;
    const ContinueCase& c = GetParam();
    if (c.folder) {
        // Writing a file below auto.gms makes auto.gms itself a folder.
        p.folder.write("saves/auto.gms/inside", "x");
    } else if (c.bytes) {
        p.folder.writeBytes("saves/auto.gms", c.bytes);
    }
    EXPECT_EQ(canContinue(p.r.game), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Autosaves, ContinueOffered,
                         ::testing::Values(ContinueCase{"none", false, nullptr, false},
                                           ContinueCase{"empty", false, "", false},
                                           ContinueCase{"folder", true, nullptr, false},
                                           ContinueCase{"damaged", false, "x", true},
                                           ContinueCase{"whole", false, "5\r\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game the script ended leaves nothing to continue, and writes nothing more.
TEST(Autosave, GoesWhenTheGameEnds) {
    Played p;
    Game& g = p.r.game;
    nextAction(g, p.r.screen);
    choiceOk(g, p.r.screen, 1);
    // Proves there was an autosave, so that its absence later means it was removed.
    ASSERT_TRUE(canContinue(g));
    nextAction(g, p.r.screen);
    nameOk(g, p.r.screen, cp("Ира"));
    // nameOk sets the timer going again but runs no line itself, so the rest up to the next wait
    // is run here.
    p.run();
    nextAction(g, p.r.screen);  // кон
    EXPECT_TRUE(p.r.screen.ended());
    EXPECT_FALSE(p.autosaved());
    EXPECT_FALSE(fileExists(autosaveHistoryFile(g.scenario)));
    // The end of the game must also hold off a later call, or the finished game would be offered
    // again.
    autosave(g, p.r.screen);
    EXPECT_FALSE(p.autosaved());
    EXPECT_FALSE(canContinue(g));
}

// A failure is told once, without a box, until an autosave succeeds again.
TEST(Autosave, AFailureIsReportedOnceAndThePlayGoesOn) {
    Played p;
    // A plain file takes the name of the saves folder, so the autosave has nowhere to go.
    p.folder.write("saves", "a file where the folder should be");
    nextAction(p.r.game, p.r.screen);
    // Empties the transcript, so that it holds only what the two failing autosaves below report.
    p.r.take();
    choiceOk(p.r.game, p.r.screen, 1);
    autosave(p.r.game, p.r.screen);
    const std::string transcript = p.r.take();
    EXPECT_NE(transcript.find("autosave failed: "), std::string::npos) << transcript;
    // The first and the last occurrence are the same, so the text is there exactly once although
    // two autosaves failed.
    EXPECT_EQ(transcript.find("autosave failed: "), transcript.rfind("autosave failed: "));
    EXPECT_EQ(transcript.find("message:"), std::string::npos);
    EXPECT_EQ(transcript.find("error:"), std::string::npos);
    // Clears the way for one success, which lets the next failure be reported again.
    std::filesystem::remove(p.folder.dir() / "saves");
    autosave(p.r.game, p.r.screen);
    EXPECT_TRUE(p.autosaved());
    std::filesystem::remove(autosaveFile(p.r.game.scenario));
    // The file had to go first, since a folder of the same name takes its place. As that folder is
    // not empty, a file cannot simply be renamed over it.
    p.folder.write("saves/auto.gms/in the way", "");
    autosave(p.r.game, p.r.screen);
    EXPECT_NE(p.r.take().find("autosave failed: "), std::string::npos);
}

TEST(Back, ReturnsToTheMomentWithTheStateAsItWas) {
    Played p;
    Game& g = p.r.game;
    EXPECT_FALSE(canGoBack(g));
    nextAction(g, p.r.screen);
    // A copy taken at the question, to compare with the state after two steps back.
    const InterpreterState atQuestion = g.interp;
    EXPECT_FALSE(canGoBack(g));  // the first question, not answered
    EXPECT_FALSE(p.r.screen.goBackEnabled());
    choiceOk(g, p.r.screen, 2);
    nextAction(g, p.r.screen);
    nameOk(g, p.r.screen, cp("Ира"));
    p.run();
    EXPECT_TRUE(canGoBack(g));
    EXPECT_TRUE(p.r.screen.goBackEnabled());

    goBackToQuestion(g, p.r.screen);  // to the name panel
    EXPECT_TRUE(p.r.screen.nameEntryShown());
    // The name typed is undone as well: going back restores the scenario's values, not just the
    // position.
    EXPECT_EQ(g.scenario.playerName.str(), "inkognito");
    EXPECT_EQ(g.history.narration(), "На юг.");
    // Each step back uses up its moment, so the second one reaches the question and nothing is
    // left after it.
    goBackToQuestion(g, p.r.screen);  // to the question
    EXPECT_TRUE(p.r.screen.choiceShown());
    EXPECT_FALSE(p.r.screen.nameEntryShown());
    EXPECT_EQ(g.interp.tpos, atQuestion.tpos);
    EXPECT_EQ(g.history.narration(), "Начало.");
    EXPECT_EQ(g.history.entries().size(), 2u);
    EXPECT_FALSE(canGoBack(g));
    EXPECT_FALSE(p.r.screen.goBackEnabled());
}

TEST(Back, KeepsTheLastTwentyMoments) {
    test::ScenarioFolder folder;
    test::Recorded r(&folder);
    for (int i = 0; i < 30; ++i) {
        r.game.interp.tpos = 0;
        r.game.scenario.scriptLines[0] = cp("имя  " + std::to_string(i));
        step(r.game, r.screen);
        nameOk(r.game, r.screen, cp("x"));
    }
    // Thirty moments are made and twenty kept, so the oldest ten, 0 to 9, are dropped and 10 to 29
    // remain. Going back through them ends at "name: 10".
    EXPECT_EQ(r.game.moments.kept.size(), QuestionMoments::kKept);
    for (std::size_t i = 0; i < QuestionMoments::kKept; ++i) {
        ASSERT_TRUE(canGoBack(r.game));
        goBackToQuestion(r.game, r.screen);
    }
    EXPECT_FALSE(canGoBack(r.game));
    EXPECT_NE(r.take().rfind("name: 10\n"), std::string::npos);
}

TEST(Back, ALoadForgetsTheMomentsBeforeIt) {
    Played p;
    nextAction(p.r.game, p.r.screen);
    choiceOk(p.r.game, p.r.screen, 1);
    // There must be a moment to forget, or the check after the load would prove nothing.
    ASSERT_TRUE(canGoBack(p.r.game));
    p.r.game.saves.szslot = 1;
    saveGame(p.r.game, p.r.screen);
    loadGame(p.r.game, p.r.screen);
    EXPECT_FALSE(canGoBack(p.r.game));
}

TEST(History, GoesWithItsSlotAndASlotWithoutOneLoadsWithNone) {
    Played p;
    Game& g = p.r.game;
    nextAction(g, p.r.screen);
    choiceOk(g, p.r.screen, 1);
    // A copy, because the play goes on before the load and changes the history in the game.
    const std::deque<HistoryEntry> saved = g.history.entries();
    g.saves.szslot = 1;
    saveGame(g, p.r.screen);
    // Moves the game past the save, so that equal entries after the load must come from the slot's
    // history file.
    nextAction(g, p.r.screen);
    loadGame(g, p.r.screen);
    EXPECT_EQ(g.history.entries(), saved);
    // Removes only the history; the slot file stays and must still load.
    std::filesystem::remove(slotHistoryFile(g.scenario, 1));
    loadGame(g, p.r.screen);
    EXPECT_TRUE(g.history.entries().empty());
    EXPECT_EQ(g.history.narration(), "Куда?");  // the slot's question line
}

// The features beside the slots leave the slot files and info.gmt as the
// Part's writers make them.
TEST(Slots, AreWrittenAsTheyAlwaysWere) {
    Played p;
    nextAction(p.r.game, p.r.screen);
    choiceOk(p.r.game, p.r.screen, 1);
    p.r.game.saves.szslot = 2;
    saveSlotChosen(p.r.game, p.r.screen, 2, {cp("Один"), cp("Два"), cp("Три")});
    saveGame(p.r.game, p.r.screen);
    // Nothing has changed the game since the save, so writing it out again must give the same
    // bytes as the file.
    EXPECT_EQ(readFile(slotFile(p.r.game.scenario, 2)), writeSlotFile(savedGameOf(p.r.game)));
    EXPECT_EQ(readFile(slotNamesFile(p.r.game.scenario)), writeSlotNames(p.r.game.saves.slotNames));
    EXPECT_TRUE(fileExists(slotHistoryFile(p.r.game.scenario, 2)));
}

TEST(Slots, TellTheirNamesAndWhenTheyWereSaved) {
    test::ScenarioFolder folder;
    test::Recorded r(&folder);
    // With no saves folder yet, the names are the default ones and no slot has a time.
    auto overview = slotOverview(r.game);
    EXPECT_EQ(overview[0].name, "Слот 1");
    EXPECT_EQ(overview[2].name, "Слот 3");
    EXPECT_FALSE(overview[1].savedAt);
    // Two seconds are allowed on either side because file times can be coarser than the system
    // clock or run slightly apart from it.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    folder.write("saves/sv2.gms", "0\r\n");
    folder.write("saves/info.gmt", "Утро\r\nВечер\r\n");
    overview = slotOverview(r.game);
    EXPECT_EQ(overview[0].name, "Утро");
    EXPECT_EQ(overview[1].name, "Вечер");
    EXPECT_EQ(overview[2].name, "");
    ASSERT_TRUE(overview[1].savedAt);
    EXPECT_GE(*overview[1].savedAt, before);
    EXPECT_LE(*overview[1].savedAt, std::chrono::system_clock::now() + std::chrono::seconds(2));
    // Slot 1 has a name in info.gmt but no slot file: names and times come from different files,
    // so one may be there without the other.
    EXPECT_FALSE(overview[0].savedAt);
}

// The stored name, not the one typed; Cancel is answered in the golden
// case slots_overwrite and the windows' tests.
TEST(Slots, AskBeforeAGameIsOverwritten) {
    test::ScenarioFolder folder;
    test::Recorded r(&folder);
    saveSlotChosen(r.game, r.screen, 1, {cp("Утро"), cp("Б"), cp("В")});
    EXPECT_EQ(r.take(), "");  // an empty slot asks nothing
    // Puts a game into the slot. This, not the choice of names before it, is what makes the second
    // choice ask.
    saveGame(r.game, r.screen);
    r.take();
    saveSlotChosen(r.game, r.screen, 1, {cp("Вечер"), cp("Б"), cp("В")});
    EXPECT_EQ(r.take(), "confirm: Перезаписать сохранение «Утро»?\n");
}

}  // namespace
}  // namespace vkr
