// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/history_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "disk_faults.h"
#include "persistence/save_unit.h"
#include "persistence/slot_file.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// Checks the readable text that a story's history is saved as, and how that text is stored beside
// a saved game. Most tests work on strings alone: a SavedHistory goes through writeHistoryFile and
// back through readHistoryFile, or hand-made bytes go to the reader, which takes both the layout
// with headings and the older one with one entry a line. The HistoryFiles tests write a slot and
// its history together into a temporary folder and read them back. This sample history serves both
// groups; its last entry holds a backslash and an "n" as two plain characters, which must not come
// back as a line break.
SavedHistory knownHistory() {
    SavedHistory history;
    history.entries = {
        {HistoryKind::Narration, "Вы стоите у маяка.\nДверь заперта."},
        {HistoryKind::Question, "Что делать?"},
        {HistoryKind::Answer, "Постучать: громко"},
        {HistoryKind::Name, "Ира"},
        {HistoryKind::Narration, "C:\\путь\\n не перевод строки"},
    };
    history.narration = "Дверь открывается.\nЗа ней темно.";
    history.narrationContinues = true;
    return history;
}

// The exact bytes matter: CR LF line ends, two blanks before text, and a blank line closing each
// part, the last one included. The narration comes after the entries, and its heading carries the
// note in brackets because narrationContinues is set.
TEST(HistoryFile, IsATextAPersonReadsWithHeadingsAndTheLinesIndented) {
    EXPECT_EQ(writeHistoryFile(knownHistory()),
              "Рассказ:\r\n"
              "  Вы стоите у маяка.\r\n"
              "  Дверь заперта.\r\n"
              "\r\n"
              "Вопрос:\r\n"
              "  Что делать?\r\n"
              "\r\n"
              "Ответ:\r\n"
              "  Постучать: громко\r\n"
              "\r\n"
              "Имя:\r\n"
              "  Ира\r\n"
              "\r\n"
              "Рассказ:\r\n"
              "  C:\\путь\\n не перевод строки\r\n"
              "\r\n"
              "На экране (продолжение последней записи):\r\n"
              "  Дверь открывается.\r\n"
              "  За ней темно.\r\n"
              "\r\n");
}

TEST(HistoryFile, ReadsBackWhatItWrote) {
    EXPECT_EQ(readHistoryFile(writeHistoryFile(knownHistory())), knownHistory());
    SavedHistory empty;
    // An empty text still takes one line, written without the indent. So there are three line ends
    // here: the heading's, the empty text's and the closing blank line's.
    EXPECT_EQ(writeHistoryFile(empty), "На экране:\r\n\r\n\r\n");
    EXPECT_EQ(readHistoryFile(writeHistoryFile(empty)), empty);
}

// Texts whose lines could be taken for the file's own: empty lines, blanks
// at the start, a heading's words, a CR at a line's end.
TEST(HistoryFile, ReadsBackTextsOfEveryShape) {
    SavedHistory history;
    // "Рассказ:" and "narration: как раньше" would pass for a heading and for an entry of the
    // older layout if they stood at a line's start; the indent keeps them text. The texts with CR
    // show that only the file's own line end may be taken off when reading.
    for (const char* text : {"", "\n", "конец строки\n", "\n\nпосле двух", "  с отступом",
                             "Рассказ:", "narration: как раньше", "перевод\r", "a\rb\r\n\r"}) {
        history.entries.push_back({HistoryKind::Narration, text});
    }
    history.narration = "\nНа экране:\n";
    EXPECT_EQ(readHistoryFile(writeHistoryFile(history)), history);
}

// As a text editor may leave it: blanks at the ends of lines taken away, a
// line end of its own, no blank line at the end.
TEST(HistoryFile, ReadsAFileAPersonEdited) {
    // One blank is enough of an indent here. Of the two empty lines before "Ответ:" the last
    // closes the entry and the other belongs to its text, hence the "\n" at the end of the first
    // expected entry. "На экране:" follows "Да" directly, so a heading also ends an entry that has
    // no blank line after it.
    const SavedHistory read = readHistoryFile(
        "Рассказ:\n"
        " Один пробел.\n"
        "\n"
        "  После пустой.\n"
        "\n"
        "\n"
        "Ответ:\n"
        "  Да\n"
        "На экране:\n"
        "  Да");
    EXPECT_EQ(read.entries, (std::vector<HistoryEntry>{
                                {HistoryKind::Narration, "Один пробел.\n\nПосле пустой.\n"},
                                {HistoryKind::Answer, "Да"}}));
    EXPECT_EQ(read.narration, "Да");
}

// Text before the first heading is dropped, and so is what stands under an unknown one. Headings
// are matched by case: "вопрос:" is not "Вопрос:", yet it still ends the question before it, so
// its text is not added to "Куда?".
TEST(HistoryFile, PassesOverEntriesItDoesNotKnow) {
    const SavedHistory read = readHistoryFile(
        "  без заголовка\n"
        "Цвет:\n"
        "  0x00FF\n"
        "\n"
        "Вопрос:\n"
        "  Куда?\n"
        "вопрос:\n"
        "  не тот заголовок\n");
    EXPECT_EQ(read.entries, (std::vector<HistoryEntry>{{HistoryKind::Question, "Куда?"}}));
}

// One entry a line, as earlier versions wrote the file.
TEST(HistoryFile, ReadsTheFilesOfEarlierVersions) {
    // Three of these lines give no entry: one has no colon, one an unknown key, and "question:"
    // lacks the blank after its colon. In this layout "\n" written as two characters stands for a
    // line break, while "\q" and a lone backslash at the end stay as they are.
    const SavedHistory read = readHistoryFile(
        "narration: первая\n"
        "мусор без двоеточия\n"
        "colour: 0x00FF\n"
        "question:без пробела\n"
        "answer: \\q \\\n"
        "\n"
        "narration: вторая\\nстрока\n"
        "shown, continued: вторая\\nстрока");
    EXPECT_EQ(read.entries,
              (std::vector<HistoryEntry>{{HistoryKind::Narration, "первая"},
                                         {HistoryKind::Answer, "\\q \\"},
                                         {HistoryKind::Narration, "вторая\nстрока"}}));
    EXPECT_EQ(read.narration, "вторая\nстрока");
    EXPECT_TRUE(read.narrationContinues);
}

TEST(HistoryFile, ReadsBytesThatAreNoUtf8AsReplacementCharacters) {
    // Each byte that belongs to no whole character becomes one U+FFFD: three for C8 F0 E0, and two
    // for E2 82, a three-byte character cut short by the line end. D0 B0 between them is valid and
    // stays U+0430.
    const SavedHistory read = readHistoryFile("name: \xC8\xF0\xE0 \xD0\xB0\xE2\x82\r\nshown: \xFF");
    EXPECT_EQ(
        read.entries,
        (std::vector<HistoryEntry>{{HistoryKind::Name, "\uFFFD\uFFFD\uFFFD \u0430\uFFFD\uFFFD"}}));
    EXPECT_EQ(read.narration, "\uFFFD");
}

TEST(HistoryFile, KeepsTheLastEntriesOfALongerOne) {
    std::string bytes;
    // Entries are numbered from 0 to kHistoryLimit + 2, three too many, so 0, 1 and 2 go and "3"
    // comes first.
    for (std::size_t i = 0; i < kHistoryLimit + 3; ++i)
        bytes += "narration: " + std::to_string(i) + "\r\n";
    const SavedHistory read = readHistoryFile(bytes);
    ASSERT_EQ(read.entries.size(), kHistoryLimit);
    EXPECT_EQ(read.entries.front().text, "3");
    EXPECT_EQ(read.entries.back().text, std::to_string(kHistoryLimit + 2));
}

constexpr FileAccess kAccess = FileAccess::AsUmaskGives;

// Entries of a megabyte each and a narration box grown past its share: the
// newest entries that fit, and the end of the narration from a character's start.
TEST(HistoryFile, KeepsWithinWhatAStoryFileHolds) {
    SavedHistory history;
    for (int i = 0; i < 40; ++i)
        history.entries.push_back(
            {HistoryKind::Narration, std::to_string(i) + std::string(1 << 20, 'x')});
    // Two-byte letters and one byte after them: the cut falls inside a letter.
    for (int i = 0; i < 5 << 20; ++i)
        history.narration += "ж";
    // The odd byte gives the narration 10485761 bytes, so a tail of an even number of bytes starts
    // at the second byte of a letter.
    history.narration += "y";
    const std::string written = writeHistoryFile(history);
    EXPECT_LE(written.size(), kStoryFile.largest);
    const SavedHistory read = readHistoryFile(written);
    ASSERT_FALSE(read.entries.empty());
    EXPECT_EQ(read.entries.back(), history.entries.back());
    EXPECT_GT(read.entries.size(), 5u);
    // A quarter of the largest file is the narration's share. The half letter at the cut is left
    // out, which makes the text one byte shorter than that share.
    EXPECT_EQ(read.narration.size(), kStoryFile.largest / 4 - 1);
    EXPECT_TRUE(read.narration.starts_with("ж"));
    EXPECT_TRUE(history.narration.ends_with(read.narration));
}

class HistoryFiles : public ::testing::Test {
  protected:
    // The process id and the test's name keep runs and tests going on side by side out of one
    // another's folders.
    HistoryFiles()
        : folder_(fs::temp_directory_path() /
                  ("vkr-history-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    ~HistoryFiles() override { fs::remove_all(folder_); }
    const fs::path folder_;
};

TEST_F(HistoryFiles, AreWrittenWithTheirSlotAndReadBeside) {
    SavedGame game;
    game.tpos = 7;
    writeSavedGameFiles(folder_ / "sv1.gms", game, folder_ / "sv1.txt", knownHistory(), kAccess);
    EXPECT_EQ(readFile(folder_ / "sv1.gms"), writeSlotFile(game));
    EXPECT_EQ(readHistoryBeside(folder_ / "sv1.txt"), knownHistory());
    // No sv2.txt was written: a missing history reads as an empty one, not as an error.
    EXPECT_EQ(readHistoryBeside(folder_ / "sv2.txt"), SavedHistory{});
}

// Whichever of the two cannot be written, the game saved before and its
// history stay, and nothing is left beside them.
TEST_F(HistoryFiles, ReplaceNothingWhenEitherCannotBeWritten) {
    writeSavedGameFiles(folder_ / "sv1.gms", SavedGame{}, folder_ / "sv1.txt", knownHistory(),
                        kAccess);
    SavedGame game;
    game.tpos = 9;
    SavedHistory long_;
    long_.entries.push_back({HistoryKind::Narration, std::string(200000, 'x')});
    {
        // The first save fails on the history of 200000 bytes while the game fits; the second
        // fails on the game, whose script line has grown as long, while the history is empty.
        const test::FileSizeLimit limit(100000);
        EXPECT_THROW(
            writeSavedGameFiles(folder_ / "sv1.gms", game, folder_ / "sv1.txt", long_, kAccess),
            FileError);
        game.scriptLines[0] = std::string(200000, 'y');
        EXPECT_THROW(
            writeSavedGameFiles(folder_ / "sv1.gms", game, folder_ / "sv1.txt", {}, kAccess),
            FileError);
    }
    EXPECT_EQ(readFile(folder_ / "sv1.gms"), writeSlotFile(SavedGame{}));
    EXPECT_EQ(readHistoryBeside(folder_ / "sv1.txt"), knownHistory());
    // Two entries are sv1.gms and sv1.txt themselves, so no working file of a failed save remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST(HistoryFile, NamesTheSlotsCompanions) {
    EXPECT_EQ(slotHistoryFileName(1), "sv1.txt");
    EXPECT_EQ(slotHistoryFileName(3), "sv3.txt");
}

}  // namespace
}  // namespace vkr
