// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interpreter/flow.h"
#include "interpreter/step.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

// The entries as vkr-walk prints them: "> " before a reply, lines joined by "|".
std::vector<std::string> listed(const History& history) {
    std::vector<std::string> lines;
    for (const HistoryEntry& entry : history.entries()) {
        // A copy, because the entries are read through a const reference and their line ends are
        // about to be replaced.
        std::string text = entry.text;
        for (char& c : text) {
            if (c == '\n') c = '|';
        }
        // A question is not a reply: it is listed without the mark, as "q?" is in the cases below.
        const bool reply = entry.kind == HistoryKind::Answer || entry.kind == HistoryKind::Name;
        lines.push_back((reply ? "> " : "") + text);
    }
    return lines;
}

// play drives a new History; afterwards the list of entries and the current narration are compared
// separately, because they part ways once a text is cleared or an answer is given.
struct RecordCase {
    // May hold spaces and commas; the name function of the suite turns them into underscores.
    const char* name;
    std::function<void(History&)> play;
    std::vector<std::string> expected;
    // The text on show at the end, with its real line ends, where expected uses "|".
    std::string narration;
};

class Record : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Record, KeepsEachTextOnceInOrder) {
    History history;
    GetParam().play(history);
    EXPECT_EQ(listed(history), GetParam().expected);
    EXPECT_EQ(history.narration(), GetParam().narration);
}

INSTANTIATE_TEST_SUITE_P(Cases, Record,
                         ::testing::Values(RecordCase{"replaced",
                                                      [](History& h) {
                                                          // Setting a text replaces what is on show, so the
                                                          // narration ends as "b", but the entry "a" stays in
                                                          // the list.
                                                          h.narrationSet("a");
                                                          h.narrationSet("b");
                                                      },
                                                      {"a", "b"},
                                                      "b"},
                                           RecordCase{"appended lines stay with their text",
                                                      [](History& h) {
                                                          h.narrationSet("a");
                                                          // Appended lines join the entry of the text they
                                                          // follow, giving one entry "a|b|c". Setting "d" then
                                                          // starts a new one.
                                                          h.narrationAppended("b");
                                                          h.narrationAppended("c");
                                                          h.narrationSet("d");
                                                      },
                                                      {"a|b|c", "d"},
                                                      "d"},
                                           RecordCase{"cleared, then appended",
                                                      [](History& h) {
                                                          h.narrationSet("a");
                                                          // Setting an empty text clears the narration without
                                                          // adding an entry. The line appended next therefore
                                                          // starts entry "b" instead of joining "a".
                                                          h.narrationSet("");
                                                          h.narrationAppended("b");
                                                          h.narrationSet("");
                                                      },
                                                      {"a", "b"},
                                                      ""},
                                           RecordCase{"the same text again is no new one",
                                                      [](History& h) {
                                                          h.narrationSet("a");
                                                          // The text already on show adds no second entry when
                                                          // set again, and neither do the two empty ones.
                                                          h.narrationSet("a");
                                                          h.narrationSet("");
                                                          h.narrationSet("");
                                                      },
                                                      {"a"},
                                                      ""},
                                           RecordCase{"lines after an answer start their own entry",
                                                      [](History& h) {
                                                          h.narrationSet("a");
                                                          h.questionAsked("q?");
                                                          h.answerChosen("yes");
                                                          // The answer closes the entry but does not clear the
                                                          // narration. So "b" starts a new entry that "c"
                                                          // joins, while the narration goes on growing to
                                                          // "a\nb\nc".
                                                          h.narrationAppended("b");
                                                          h.narrationAppended("c");
                                                      },
                                                      {"a", "q?", "> yes", "b|c"},
                                                      "a\nb\nc"},
                                           RecordCase{"a name",
                                                      [](History& h) {
                                                          // Appending to an empty history works like setting:
                                                          // it makes the first entry.
                                                          h.narrationAppended("who?");
                                                          h.nameEntered("Ира");
                                                          h.narrationSet("Ира: hi");
                                                      },
                                                      {"who?", "> Ира", "Ира: hi"},
                                                      "Ира: hi"}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "a name" becomes "a_name". Two names that differ just in
                             // punctuation would clash.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // isalnum() is undefined for negative values other than EOF, and
                                 // a plain char may be negative.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(History, KeepsItsLastEntries) {
    History history;
    // Two more than fit are added, numbered from 0, so "0" and "1" must drop off and "2" becomes
    // the first.
    for (std::size_t i = 0; i < kHistoryLimit + 2; ++i)
        history.narrationSet(std::to_string(i));
    ASSERT_EQ(history.entries().size(), kHistoryLimit);
    EXPECT_EQ(history.entries().front().text, "2");
    // Dropping entries at the front must not upset which entry is open: the line still joins the
    // newest, numbered kHistoryLimit + 1.
    history.narrationAppended("more");
    EXPECT_EQ(history.entries().back().text, std::to_string(kHistoryLimit + 1) + "\nmore");
}

TEST(History, GoesBackToAMark) {
    History history;
    history.narrationSet("a");
    const History::Mark mark = history.mark();
    // Lengthens the very entry that was last at the mark. Rewinding must cut it back to "a" as
    // well as drop the later entries.
    history.narrationAppended("b");
    history.questionAsked("q?");
    history.answerChosen("yes");
    history.narrationSet("c");
    history.rewind(mark);
    EXPECT_EQ(listed(history), std::vector<std::string>{"a"});
    EXPECT_EQ(history.narration(), "a");
    // The answer given after the mark had closed the entry. That is undone too, so "d" joins "a"
    // and does not start its own.
    history.narrationAppended("d");
    EXPECT_EQ(listed(history), std::vector<std::string>{"a|d"});
}

TEST(History, IsSavedAndRestoredWhole) {
    History history;
    history.narrationSet("a");
    history.questionAsked("q?");
    history.answerChosen("yes");
    // Comes after an answer, so the entries end with "b" while the narration is "a\nb". A saved
    // history has to carry both.
    history.narrationAppended("b");
    History restored;
    // Restoring replaces what was there, so "old" must not appear in the comparison.
    restored.narrationSet("old");
    restored.restore(history.saved());
    EXPECT_EQ(listed(restored), listed(history));
    EXPECT_EQ(restored.narration(), "a\nb");
    // The open entry survives as well: the next line joins "b" just as it would have before
    // saving.
    restored.narrationAppended("c");
    EXPECT_EQ(listed(restored).back(), "b|c");
}

TEST(History, ListsEntriesApartAndRepliesMarked) {
    History history;
    history.narrationSet("Вы у маяка.");
    history.narrationAppended("Дверь заперта.");
    history.questionAsked("Что делать?");
    history.answerChosen("Постучать");
    history.nameEntered("Ира");
    // Entries are set apart by a blank line, but an answer follows its question directly. The name
    // has no question before it and stands apart. The listing ends with a line end, and an empty
    // history gives an empty text.
    EXPECT_EQ(historyListing(history),
              "Вы у маяка.\nДверь заперта.\n\nЧто делать?\n> Постучать\n\n> Ира\n");
    EXPECT_EQ(historyListing(History{}), "");
}

// The script's narration commands, questions, answers and names reach it.
TEST(History, RecordsWhatTheScriptShowsAndThePlayerAnswers) {
    test::ScenarioFolder folder;
    test::Recorded r(&folder);
    // Put straight into the model, so no script file is read. The commands ask for a name, greet
    // by it, offer a choice with one text for each of its two named answers, and append a last
    // line.
    const char* script[] = {
        "тек  Начало", "доб  вторая", "имя  Гость",    "скд  привет", "выб  Куда?", "Север", "Юг",
        "-",           "-",           "тек  На север", "тек  На юг",  "",           "",      "",
        "доб  дальше"};
    for (std::size_t i = 0; i < std::size(script); ++i)
        r.game.scenario.scriptLines[i] = cp(script[i]);
    step(r.game, r.screen);
    nextAction(r.game, r.screen);
    nextAction(r.game, r.screen);
    // "Ира" replaces the script's "Гость", and the greeting that follows is recorded with that
    // name in front: "Ира: привет".
    nameOk(r.game, r.screen, cp("Ира"));
    step(r.game, r.screen);
    nextAction(r.game, r.screen);
    // Answers count from 1, so 2 is "Юг". The text for the other answer, "На север", must not
    // reach the history.
    choiceOk(r.game, r.screen, 2);
    nextAction(r.game, r.screen);
    // "вторая" joined the entry before it and "дальше" the one after the answer, so appended lines
    // behave here as they do when History is called directly.
    EXPECT_EQ(listed(r.game.history),
              (std::vector<std::string>{"Начало|вторая", "> Ира", "Ира: привет", "Куда?", "> Юг",
                                        "На юг|дальше"}));
}

}  // namespace
}  // namespace vkr
