// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/scenario_files.h"

#include <gtest/gtest.h>

#include "scenario/errors.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

// Hands whole file contents as strings to readScript, readInventory and readVariables, then checks
// the arrays they fill. The arrays belong to the caller and have a fixed size, so some tests also
// check slots that must keep their old or default value. Cyrillic text goes through cp first,
// because the loaders work on Windows-1251, where one byte is one column. A malformed number ends
// a load with ConversionError.
TEST(ScriptFile, ReadsOnlyTheFirstThousandLines) {
    std::string file;
    for (int i = 1; i <= 1200; ++i)
        file += "line " + std::to_string(i) + "\r\n";
    std::array<std::string, kScriptLines> lines;
    EXPECT_EQ(readScript(file, lines), 1000);
    EXPECT_EQ(lines[999], "line 1000");
}

TEST(ScriptFile, DropsEmptyAndCommentLinesAndKeepsTheTailOfTheArray) {
    std::string file;
    for (int i = 0; i < 1000; ++i) {
        if (i % 25 == 0) {
            file += (i % 50 == 0) ? "\n" : cp("ком comment\n");
        } else {
            file += "L" + std::to_string(i) + "\n";
        }
    }
    std::array<std::string, kScriptLines> lines;
    lines.fill("old");
    EXPECT_EQ(readScript(file, lines), 960);
    EXPECT_EQ(lines[0], "L1");
    EXPECT_EQ(lines[959], "L999");
    EXPECT_EQ(lines[960], "old");
    EXPECT_EQ(lines[999], "old");
}

TEST(ScriptFile, CommentsAreExactAndCaseSensitive) {
    std::array<std::string, kScriptLines> lines;
    const std::string file = cp("ком\nКом x\n//x\n/// x\n ком\n   \nко\n");
    EXPECT_EQ(readScript(file, lines), 5);
    EXPECT_EQ(lines[0], cp("Ком x"));
    EXPECT_EQ(lines[1], "//x");
    EXPECT_EQ(lines[2], cp(" ком"));
    EXPECT_EQ(lines[3], "   ");
    EXPECT_EQ(lines[4], cp("ко"));
}

TEST(InventoryFile, ReadsTheFixedColumnsOfEachRecord) {
    std::array<Item, kItems> items;
    readInventory(cp(" 07       3 Ключ от двери\r\nСтарый ключ.\r\npics\\key.bmp\r\n-\r\n"), items);
    EXPECT_EQ(items[7].name.str(), cp("Ключ от двери"));
    EXPECT_EQ(items[7].count, 3);
    EXPECT_EQ(items[7].description.str(), cp("Старый ключ."));
    EXPECT_EQ(items[7].picture.str(), "pics\\key.bmp");
}

TEST(InventoryFile, CutsNamesAndTextsAndLetALaterRecordWin) {
    std::array<Item, kItems> items;
    const std::string longName(30, 'n');
    const std::string longText(250, 't');
    // A record is four lines: head, description, picture and a separator. The extra empty line
    // after the first record stands where a head is expected and is passed over.
    readInventory(" 01  000001 first\nd\np\n\n\n 01  000002 " + longName + "\n" + longText + "\n" +
                      longText + "\n\n",
                  items);
    EXPECT_EQ(items[1].name.str(), std::string(20, 'n'));
    EXPECT_EQ(items[1].count, 2);
    EXPECT_EQ(items[1].description.str().size(), 200u);
    EXPECT_EQ(items[1].picture.str().size(), 200u);
}

TEST(InventoryFile, EachEmptyHeadLineUsesUpARead) {
    std::array<Item, kItems> items;
    // The limit counts head reads, not records: 99 empty lines and the head of item 5 make 100, so
    // item 6 is not reached.
    std::string file(99, '\n');
    file += " 05  000001 fifth\nd\np\n\n 06  000001 sixth\nd\np\n\n";
    readInventory(file, items);
    EXPECT_EQ(items[5].name.str(), "fifth");
    EXPECT_TRUE(items[6].name.empty());
}

TEST(InventoryFile, ACountWithATrailingBlankEndsTheLoadAfterTheName) {
    std::array<Item, kItems> items;
    // The count fills columns 6 to 11. Here the 3 is in column 10 with a blank after it; leading
    // blanks are accepted, a trailing one is not. The name is stored before the count is
    // converted, so it stays.
    EXPECT_THROW(readInventory(" 02      3  name\n", items), ConversionError);
    EXPECT_EQ(items[2].name.str(), "name");
    EXPECT_EQ(items[2].count, 0);
}

TEST(InventoryFile, AnIndexOutsideTheTableIsSkipped) {
    std::array<Item, kItems> items;
    // The other lines of the skipped record must still be consumed, or its description would be
    // taken for the next head.
    readInventory(" -1  000004 ghost\nd\np\n\n 03  000001 real\nd\np\n\n", items);
    EXPECT_EQ(items[3].name.str(), "real");
    for (const Item& item : items)
        EXPECT_NE(item.name.str(), "ghost");
}

TEST(VariablesFile, ReadsIndexAndValue) {
    std::array<int32_t, kVariables> variables{};
    readVariables("12 -5\n\n03 000042 comment\n-1 7\n", variables);
    EXPECT_EQ(variables[12], -5);
    EXPECT_EQ(variables[3], 42);
}

TEST(VariablesFile, AnEmptyValueIsAConversionError) {
    std::array<int32_t, kVariables> variables{};
    EXPECT_THROW(readVariables("12\n", variables), ConversionError);
}

}  // namespace
}  // namespace vkr
