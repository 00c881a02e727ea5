// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/slot_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Checks the text form of a save slot by building games, turning them into bytes with
// writeSlotFile and reading those back with readSlotFile. The tests rest on a fixed layout of 1508
// lines: eight for the position, the texts and a blank, then 1000 script lines, 100 variables and
// four lines for each of 100 items. Damaged files are made by splitting good bytes at CR LF,
// changing or dropping lines and joining them again. Texts with Cyrillic letters are first
// converted to CP1251, so lengths and comparisons count single bytes.
std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

// The parameters stand in the order of an item's four lines in the file: name, count, description,
// picture.
Item item(std::string_view name, int32_t count, std::string_view description,
          std::string_view picture) {
    Item result;
    result.name = name;
    result.count = count;
    result.description = description;
    result.picture = picture;
    return result;
}

// The game whose save is committed as golden_slot.gms.
SavedGame knownGame() {
    SavedGame game;
    game.tpos = 17;
    game.reservedText = "reserved";
    game.backgroundPath = cp("C:\\Игры\\scenaries\\демо\\фон.jpg");
    game.picturePath = cp("C:\\Игры\\scenaries\\демо\\дверь.bmp");
    game.playerName = cp("Вася");
    game.questionLine = cp("Текст вопроса");
    game.scriptLines[0] = cp("тек Вы стоите у двери.");
    game.scriptLines[1] = cp("кон");
    // The script's last entry is filled, so a script that moves by even one line loses or
    // displaces something a test can see.
    game.scriptLines[999] = cp("///последняя строка");
    game.variables[0] = 5;
    game.variables[1] = -12;
    // The two ends of the 32-bit range must survive both the writing and the parsing.
    game.variables[98] = INT32_MIN;
    game.variables[99] = INT32_MAX;
    game.items[0] = item(cp("Ключ"), 1, cp("Старый ржавый ключ."), "key.jpg");
    // An empty description still has to take up its line, or the picture would be read in its
    // place.
    game.items[99] = item(cp("Монета"), -3, "", "coin.bmp");
    return game;
}

// Every field at its longest, every number negative, the script full.
SavedGame largestGame() {
    SavedGame game;
    // Far enough below 999 that several loads, each adding one, stay within the accepted range.
    game.tpos = 123;
    game.reservedText = std::string(100, 'r');
    game.backgroundPath = std::string(200, '\xE1');
    game.picturePath = std::string(200, 'p');
    game.musicPath = std::string(200, 'm');
    // Twenty letters, which are 20 bytes in CP1251 but would be 40 in UTF-8.
    game.playerName = cp("Абвгдеёжзийклмнопрст");
    game.questionLine = cp("Куда идти?");
    for (int k = 0; k < kScriptLines; ++k)
        game.scriptLines[k] = cp("тек строка ") + std::to_string(k);
    // Runs from -1 for variable 0 to -99001 for variable 99, so no two are alike and a swap shows.
    for (int k = 0; k < kVariables; ++k)
        game.variables[k] = -1000 * k - 1;
    for (int k = 0; k < kItems; ++k) {
        game.items[k] =
            item(std::string(20, 'n'), -k - 1, std::string(200, 'd'), std::string(200, 'f'));
    }
    return game;
}

// Compares field by field rather than whole items, so that a failure names the item and the field.
void expectSameItems(const std::array<Item, kItems>& actual,
                     const std::array<Item, kItems>& expected) {
    for (int k = 0; k < kItems; ++k) {
        EXPECT_EQ(actual[k].name.str(), expected[k].name.str()) << "item " << k;
        EXPECT_EQ(actual[k].count, expected[k].count) << "item " << k;
        EXPECT_EQ(actual[k].description.str(), expected[k].description.str()) << "item " << k;
        EXPECT_EQ(actual[k].picture.str(), expected[k].picture.str()) << "item " << k;
    }
}

// All but tpos, which a load moves on to the next line.
void expectSameContent(const SavedGame& actual, const SavedGame& expected) {
    EXPECT_EQ(actual.reservedText.str(), expected.reservedText.str());
    EXPECT_EQ(actual.backgroundPath.str(), expected.backgroundPath.str());
    EXPECT_EQ(actual.picturePath.str(), expected.picturePath.str());
    EXPECT_EQ(actual.musicPath.str(), expected.musicPath.str());
    EXPECT_EQ(actual.playerName.str(), expected.playerName.str());
    EXPECT_EQ(actual.questionLine, expected.questionLine);
    EXPECT_EQ(actual.scriptLines, expected.scriptLines);
    EXPECT_EQ(actual.variables, expected.variables);
    expectSameItems(actual.items, expected.items);
}

// Only the pair CR LF ends a line here; a lone LF stays inside its line. The bytes must end in CR
// LF, and that last pair adds no empty line after it.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Undoes splitLines: the last line gets its CR LF as well, and an empty list gives empty bytes.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The file with line `number` (counted from 1) replaced.
std::string withLine(const std::string& bytes, std::size_t number, const std::string& text) {
    std::vector<std::string> lines = splitLines(bytes);
    lines.at(number - 1) = text;
    return joinLines(lines);
}

// Round trips alone would still pass if writer and reader changed their layout together; the
// committed bytes pin the format itself.
TEST(SlotFile, WritesTheCommittedLayoutByteForByte) {
    const auto expected = readFile(std::string(VKR_PERSISTENCE_TEST_DATA) + "/golden_slot.gms");
    // Stops the test here if the file cannot be read, since the next line dereferences the result.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(writeSlotFile(knownGame()), *expected);
}

TEST(SlotFile, HasFifteenHundredEightLinesEndedByCrLf) {
    const std::string bytes = writeSlotFile(largestGame());
    // 8 + 1000 script lines + 100 variables + 4 * 100 item lines = 1508.
    EXPECT_EQ(splitLines(bytes).size(), 1508u);
    EXPECT_EQ(joinLines(splitLines(bytes)), bytes);  // no LF without its CR
    EXPECT_EQ(splitLines(bytes)[7], "");
}

TEST(SlotFile, RepeatedSavesAndLoadsKeepEverythingInPlace) {
    const SavedGame original = largestGame();
    SavedGame game = original;
    // Each round feeds on the previous one's result, so a slip of one line per save or load would
    // add up. The stored position goes 123, 124, 125, 126.
    for (int round = 1; round <= 3; ++round) {
        game = readSlotFile(writeSlotFile(game));
        expectSameContent(game, original);
        EXPECT_EQ(game.tpos, original.tpos + round);
    }
    EXPECT_EQ(game.scriptLines[0], original.scriptLines[0]);
    EXPECT_EQ(game.scriptLines[999], original.scriptLines[999]);
}

TEST(SlotFile, LoadsAScriptShiftedByEarlierLoadsAsItWasSaved) {
    // Saved after one load under the rule that read line 8 as entry 0: the
    // script starts on line 10 and its last line, on line 1008, is not empty.
    std::vector<std::string> lines = splitLines(writeSlotFile(knownGame()));
    lines[8] = "";
    lines[9] = cp("тек Вы стоите у двери.");
    lines[10] = cp("кон");
    lines[1007] = cp("кон всё");
    const SavedGame game = readSlotFile(joinLines(lines));
    EXPECT_EQ(game.scriptLines[0], "");
    EXPECT_EQ(game.scriptLines[1], cp("тек Вы стоите у двери."));
    EXPECT_EQ(game.scriptLines[2], cp("кон"));
    EXPECT_EQ(game.scriptLines[999], cp("кон всё"));
    EXPECT_EQ(game.variables, knownGame().variables);
    expectSameItems(game.items, knownGame().items);
}

TEST(SlotFile, TakesLineEightForTheQuestionsLineBreakWhateverItHolds) {
    // The stray text must neither join the question nor become the first script entry.
    const SavedGame game = readSlotFile(withLine(writeSlotFile(knownGame()), 8, "stray"));
    expectSameContent(game, knownGame());
}

TEST(SlotFile, ALineBreakInsideATextCannotMoveTheLaterFields) {
    SavedGame game = knownGame();
    game.questionLine = "first\nsecond";
    const SavedGame loaded = readSlotFile(writeSlotFile(game));
    // What follows the break is lost, but the script and the variables are still found on their
    // own lines.
    EXPECT_EQ(loaded.questionLine, "first");
    EXPECT_EQ(loaded.scriptLines, knownGame().scriptLines);
    EXPECT_EQ(loaded.variables, knownGame().variables);
}

TEST(SlotFile, AFileCutShortLoadsWithEmptyTextsAndZeros) {
    const SavedGame full = largestGame();
    const std::vector<std::string> lines = splitLines(writeSlotFile(full));
    // Through the player's name; then half of item 50's description, without its line end.
    const std::string cut = joinLines({lines.begin(), lines.begin() + 6});
    // Item 50 starts at index 1108 + 4 * 50 = 1308. Two more whole lines, its name and count, are
    // kept, then 100 of the 200 letters of its description.
    const std::string cutInItems = joinLines({lines.begin(), lines.begin() + 1108 + 4 * 50 + 2}) +
                                   lines[1108 + 4 * 50 + 2].substr(0, 100);

    const SavedGame early = readSlotFile(cut);
    EXPECT_EQ(early.playerName.str(), full.playerName.str());
    EXPECT_EQ(early.questionLine, "");
    // A default-made game supplies the expected empty script, zero variables and empty items.
    EXPECT_EQ(early.scriptLines, SavedGame{}.scriptLines);
    EXPECT_EQ(early.variables, SavedGame{}.variables);
    expectSameItems(early.items, SavedGame{}.items);

    const SavedGame late = readSlotFile(cutInItems);
    EXPECT_EQ(late.variables, full.variables);
    // Item 49 is the last one whole before the cut; from there on the values stop partway through
    // item 50.
    EXPECT_EQ(late.items[49].picture.str(), full.items[49].picture.str());
    EXPECT_EQ(late.items[50].count, full.items[50].count);
    EXPECT_EQ(late.items[50].description.str(), std::string(100, 'd'));
    EXPECT_EQ(late.items[50].picture.str(), "");
    EXPECT_EQ(late.items[99].name.str(), "");
    EXPECT_EQ(late.items[99].count, 0);

    // With no first line the stored position counts as 0, and the load moves it on to 1.
    EXPECT_EQ(readSlotFile("").tpos, 1);
}

// The line is counted from 1, as withLine expects.
struct BadNumberCase {
    std::size_t line;
    const char* text;
};

class SlotFileBadNumber : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(SlotFileBadNumber, GivesInputError) {
    // All other lines come from a good save, so only the replaced one can cause the error.
    const std::string bytes =
        withLine(writeSlotFile(knownGame()), GetParam().line, GetParam().text);
    EXPECT_THROW(readSlotFile(bytes), InputError) << "line " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotFileBadNumber,
    ::testing::Values(BadNumberCase{1, "abc"}, BadNumberCase{1, "2147483648"},
                      BadNumberCase{1009, "12x"}, BadNumberCase{1108, "clRed"},
                      BadNumberCase{1110, "--1"},
                      // Only spaces, tabs and line ends separate a number.
                      BadNumberCase{1009, "2\x01"},
                      BadNumberCase{1110,
                                    "\x1F"
                                    "4"},
                      // 33 digits: the first 32 are taken, and they are out of range.
                      BadNumberCase{1110, "100000000000000000000000000000000"}));

struct TposCase {
    int32_t stored;
    int32_t resumed;
};

class SlotFileTpos : public ::testing::TestWithParam<TposCase> {};

TEST_P(SlotFileTpos, ResumesOnTheLineAfterTheStoredOne) {
    SavedGame game;
    game.tpos = GetParam().stored;
    const std::string bytes = writeSlotFile(game);
    // The writer stores the position unchanged; the step to the next line belongs to the load
    // alone.
    EXPECT_EQ(splitLines(bytes)[0], std::to_string(GetParam().stored));
    EXPECT_EQ(readSlotFile(bytes).tpos, GetParam().resumed);
}

// -2 and 999 are the ends of the accepted range; 999 resumes at 1000, one past the last script
// entry.
INSTANTIATE_TEST_SUITE_P(Cases, SlotFileTpos,
                         ::testing::Values(TposCase{-2, -1}, TposCase{0, 1}, TposCase{17, 18},
                                           TposCase{999, 1000}));

class SlotFileTposOutsideTheScript : public ::testing::TestWithParam<int32_t> {};

TEST_P(SlotFileTposOutsideTheScript, IsRefusedAsDamaged) {
    SavedGame game;
    game.tpos = GetParam();
    // Caught by hand because the message is compared too, not only the type; another kind of
    // exception escapes and fails the test.
    try {
        readSlotFile(writeSlotFile(game));
        FAIL() << "loaded a game stored at line " << GetParam();
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Файл сохранения повреждён: строка сценария " +
                                                 std::to_string(GetParam()) +
                                                 " вне диапазона от -2 до 999.");
    }
}

// The nearest values outside the range, and the extremes, where adding one to INT32_MAX before
// checking it would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, SlotFileTposOutsideTheScript,
                         ::testing::Values(-3, INT32_MIN, 1000, INT32_MAX));

TEST(SlotFile, NamesTheFileOfASlot) {
    EXPECT_EQ(slotFileName(2), "sv2.gms");
}

}  // namespace
}  // namespace vkr
