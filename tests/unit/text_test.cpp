#include "scenario/text.h"

#include <gtest/gtest.h>

namespace vkr {
namespace {

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}

TEST(Cp1251, ConvertsRussianBothWays) {
    EXPECT_EQ(cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9"), "Привет Ёё №");
    EXPECT_EQ(utf8ToCp1251("Привет Ёё №"), "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9");
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1251("a漢b"), "a?b");
    EXPECT_EQ(utf8ToCp1251("x\xFF\xFEy"), "x??y");  // malformed UTF-8
}

TEST(Bounded, KeepsThePrefix) {
    Bounded<5> text{"1.10 and more"};
    EXPECT_EQ(text.str(), "1.10 ");
    text = "ab";
    EXPECT_EQ(text.str(), "ab");
}

TEST(Columns, CountFromOneAndStopAtTheLineEnd) {
    EXPECT_EQ(columns("abcdefgh", 2, 3), "bc");
    EXPECT_EQ(columns("abcdefgh", 6, 17), "fgh");
    EXPECT_EQ(columns("abc", 6, 17), "");
    EXPECT_EQ(textFrom(std::string(2000, 'x'), 6).size(), 999u);
}

TEST(FileNames, CompareLatinAndCyrillicWithoutCase) {
    EXPECT_TRUE(sameFileName("Pic.JPG", "pic.jpg"));
    EXPECT_TRUE(sameFileName(utf8ToCp1251("КАРТА.bmp"), utf8ToCp1251("карта.BMP")));
    EXPECT_TRUE(sameFileName(utf8ToCp1251("ЁЖ"), utf8ToCp1251("ёж")));
    EXPECT_FALSE(sameFileName("pic.jpg", "pic.jpeg"));
}

TEST(FoldLatin, LeavesCyrillicAlone) {
    EXPECT_EQ(foldLatin("AbC" + utf8ToCp1251("ТеК")), "abc" + utf8ToCp1251("ТеК"));
}

}  // namespace
}  // namespace vkr
