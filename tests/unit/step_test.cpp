// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/step.h"

#include <gtest/gtest.h>

#include "interpreter/commands.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

// Checks the command table, the decoding of a line's first characters, and how step and nextAction
// move through the script. The step tests put lines into a Recorded game, set tpos where the run
// should start, and call step by hand in place of the timer. The recorded screen then shows the
// outcome: take returns and clears the transcript, and stepTimerOn tells whether another step is
// due. Codes are compared as Windows-1251 bytes, so the literals pass through cp.
TEST(CommandTable, HoldsEveryCodeOnceInTheOrderTheStepTestsThem) {
    const char* order[] = {"ком", "///", "",    "мет", "тек", "очт", "доб", "фон", "кар", "очк",
                           "ивт", "муз", "звк", "осм", "осз", "сцн", "кон", "выб", "мес", "сйт",
                           "пчт", "вык", "кнп", "цвф", "цвт", "шрф", "тря", "имя", "скз", "скд",
                           "инв", "изн", "схр", "згр", "рнд", "усл", "грф", "стл", "икм"};
    const auto table = commandTable();
    // Must stop the test on a mismatch, since the loop below indexes order by the size of the
    // table.
    ASSERT_EQ(table.size(), std::size(order));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, order[i]);
        EXPECT_EQ(table[i].code, packCode(cp(order[i])));
    }
}

TEST(CommandTable, SaysWhatEachCommandIsToTheTools) {
    const std::pair<const char*, CommandKind> special[] = {
        {"ком", CommandKind::Comment},     {"///", CommandKind::Comment},
        {"", CommandKind::Comment},        {"мет", CommandKind::Label},
        {"икм", CommandKind::GoToLabel},   {"ивт", CommandKind::GoToLine},
        {"сцн", CommandKind::SceneSwitch}, {"фон", CommandKind::Background},
        {"кар", CommandKind::Foreground},  {"муз", CommandKind::Music},
        {"звк", CommandKind::Sound},       {"выб", CommandKind::Question},
        {"имя", CommandKind::NameEntry},   {"усл", CommandKind::Condition},
        {"кон", CommandKind::End},         {"вык", CommandKind::End},
    };
    // Goes over the whole table, so a command that gets a special kind without an entry in the
    // list above fails here as well.
    for (const Command& command : commandTable()) {
        CommandKind expected = CommandKind::Plain;
        for (const auto& [name, kind] : special) {
            if (command.name == name) expected = kind;
        }
        EXPECT_EQ(command.kind, expected) << command.name;
        EXPECT_EQ(codeBytes(command), cp(std::string(command.name)));
    }
    EXPECT_EQ(kindOf(cp("мет  лес")), CommandKind::Label);
    EXPECT_EQ(kindOf(cp("МЕТ  лес")), CommandKind::Plain);
    EXPECT_EQ(commandOfKind(CommandKind::GoToLabel).name, "икм");
}

// The code is the first three bytes and the mark is the fourth. Further text does not matter, as
// in "///x", but two bytes are too few. Cyrillic capitals are not folded, so "ТЕК" is no command
// and "Н" is no mark.
TEST(Decoding, FoldsOnlyLatinLettersOfCodeAndMark) {
    EXPECT_NE(findCommand("///x"), nullptr);
    EXPECT_EQ(findCommand(cp("ТЕК text")), nullptr);
    EXPECT_NE(findCommand(cp("тек")), nullptr);
    EXPECT_EQ(findCommand(cp("те")), nullptr);
    EXPECT_TRUE(hasContinuationMark(cp("текн")));
    EXPECT_TRUE(hasContinuationMark(cp("текд x")));
    EXPECT_FALSE(hasContinuationMark(cp("текН")));
    EXPECT_FALSE(hasContinuationMark(cp("тек")));
}

TEST(Step, ANegativePositionReadsEmptyLinesUpToLineZero) {
    test::Recorded r;
    r.game.scenario.scriptLines[0] = cp("тек  start");
    r.game.interp.tpos = -3;
    for (int i = 0; i < 3; ++i) {
        step(r.game, r.screen);
        EXPECT_TRUE(r.screen.stepTimerOn());
    }
    EXPECT_EQ(r.game.interp.tpos, 0);
    step(r.game, r.screen);
    EXPECT_EQ(r.take(), "narration: start\n");
    EXPECT_EQ(scriptLine(r.game, -1), "");
    EXPECT_EQ(scriptLine(r.game, 1000), "");
}

TEST(Step, APositionPastTheScriptEndsTheProgram) {
    test::Recorded r;
    // Valid positions are 0 to 999, so this is the first one past the script. Timer and next
    // button must both be off afterwards, or the ended game could be stepped again.
    r.game.interp.tpos = 1000;
    step(r.game, r.screen);
    EXPECT_EQ(r.take(), "message: Ошибка сценария. Программа будет завершена.\nend\n");
    EXPECT_FALSE(r.screen.stepTimerOn());
    EXPECT_FALSE(r.screen.nextEnabled());
}

TEST(Step, NextWhileALineIsPendingSkipsIt) {
    test::Recorded r;
    r.game.scenario.scriptLines[0] = cp("текн one");
    r.game.scenario.scriptLines[1] = cp("тек  never");
    r.game.scenario.scriptLines[2] = cp("тек  three");
    step(r.game, r.screen);
    ASSERT_TRUE(r.screen.stepTimerOn());
    nextAction(r.game, r.screen);
    EXPECT_EQ(r.take(), "narration: one\nnarration: three\n");
    EXPECT_EQ(r.game.interp.tpos, 2);
}

// Every step, a nested one too, names its line once before it runs it; the
// limit message runs no line.
TEST(Step, TellsTheLineObserverEachLineItRuns) {
    // The observer is declared before the game that keeps a pointer to it, so it is destroyed
    // after the game.
    struct Lines : LineObserver {
        std::vector<int32_t> run;
        void lineRuns(const Game&, int32_t index) override { run.push_back(index); }
    } observer;
    test::Recorded r;
    r.game.lineObserver = &observer;
    r.game.scenario.scriptLines[0] = cp("икм  там");
    r.game.scenario.scriptLines[1] = cp("тек  skipped");
    r.game.scenario.scriptLines[2] = cp("мет  там");
    r.game.scenario.scriptLines[3] = cp("тек  here");
    step(r.game, r.screen);
    step(r.game, r.screen);
    r.game.interp.tpos = 1000;
    step(r.game, r.screen);
    EXPECT_EQ(observer.run, (std::vector<int32_t>{0, 2, 3}));
}

}  // namespace
}  // namespace vkr
