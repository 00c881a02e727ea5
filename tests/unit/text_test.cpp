// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/text.h"

#include <gtest/gtest.h>

namespace vkr {
namespace {

// Checks the text helpers under the scenario code: conversion between UTF-8, Windows-1251 and DOS
// 866, bounded strings, column slices, and name comparison. The conversions come first because
// later tests use utf8ToCp1251 to build their input. Which encoding a helper expects differs:
// sameFileName and foldLatin are given Windows-1251 bytes, compareNamesWithoutCase UTF-8.
TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. The
    // range includes 0x98, which Windows-1251 leaves unassigned but which must survive too.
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
    // Each malformed byte gives its own question mark, while the three bytes of a well-formed
    // character give one.
    EXPECT_EQ(utf8ToCp1251("x\xFF\xFEy"), "x??y");  // malformed UTF-8
}

TEST(Bounded, KeepsThePrefix) {
    Bounded<5> text{"1.10 and more"};
    EXPECT_EQ(text.str(), "1.10 ");
    text = "ab";
    EXPECT_EQ(text.str(), "ab");
}

TEST(Columns, CountFromOneAndStopAtTheLineEnd) {
    // Both bounds are inclusive: 2 to 3 gives two characters. A start past the end gives an empty
    // string.
    EXPECT_EQ(columns("abcdefgh", 2, 3), "bc");
    EXPECT_EQ(columns("abcdefgh", 6, 17), "fgh");
    EXPECT_EQ(columns("abc", 6, 17), "");
    // From column 6 on 1995 characters remain, but textFrom returns no more than 999 of them.
    EXPECT_EQ(textFrom(std::string(2000, 'x'), 6).size(), 999u);
}

TEST(FileNames, CompareLatinAndCyrillicWithoutCase) {
    EXPECT_TRUE(sameFileName("Pic.JPG", "pic.jpg"));
    EXPECT_TRUE(sameFileName(utf8ToCp1251("КАРТА.bmp"), utf8ToCp1251("карта.BMP")));
    // Ё and ё need a case of their own: they are 0xA8 and 0xB8, 0x10 apart, while the other
    // Russian pairs are 0x20 apart.
    EXPECT_TRUE(sameFileName(utf8ToCp1251("ЁЖ"), utf8ToCp1251("ёж")));
    EXPECT_FALSE(sameFileName("pic.jpg", "pic.jpeg"));
}

TEST(Cp866, ConvertsRussian) {
    // The small letters lie in two separate blocks in DOS 866, so the word takes а and к from one
    // and я from the other.
    EXPECT_EQ(cp866ToUtf8("\x8C\xA0\xEF\xAA \xF0\xF1 1"), "Маяк Ёё 1");
}

TEST(Utf8, TellsWellFormedTextFromOtherBytes) {
    EXPECT_TRUE(isValidUtf8("Маяк, pic.jpg, 漢, \xEF\xBF\xBD"));
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_FALSE(isValidUtf8(utf8ToCp1251("Маяк")));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // an overlong '/'
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("a\xD0"));         // cut short
}

// Well-formed UTF-8 wins. Otherwise DOS 866 is chosen only when it alone reads as Russian; a tie
// either way goes to Windows-1251.
TEST(HostNames, AreShownByTheirReading) {
    const std::pair<const char*, const char*> cases[] = {
        {"Маяк", "Маяк"},                             // UTF-8 as it is
        {"pics", "pics"},                             //
        {"\xCC\xE0\xFF\xEA", "Маяк"},                 // Windows-1251
        {"\xF0\xE8\xF1.jpg", "рис.jpg"},              //
        {"\x8C\xA0\xEF\xAA", "Маяк"},                 // DOS 866
        {"\x90\xA8\xE1 1", "Рис 1"},                  //
        {"\xEF\xE0\xEF\xEA\xE0", "папка"},            // both read as Russian: 1251
        {"\xCA\xE8\xBF\xE2", "Київ"},                 // neither does: 1251
        {"\xAB\xC0\xE2\xF2\xEE\xF0\xBB", "«Автор»"},  // 866 does not
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(hostNameToUtf8(bytes), shown) << "bytes of " << shown;
}

TEST(NameOrder, IgnoresTheCaseOfLatinAndCyrillicLetters) {
    EXPECT_LT(compareNamesWithoutCase("Alpha", "avtostart"), 0);
    // A plain byte comparison would put the capital B before the small a.
    EXPECT_LT(compareNamesWithoutCase("avtostart", "Beta"), 0);
    EXPECT_EQ(compareNamesWithoutCase("МАЯК Ё", "маяк ё"), 0);
    EXPECT_LT(compareNamesWithoutCase("zeta", "Маяк"), 0);
    EXPECT_LT(compareNamesWithoutCase("Маяк", "маяк 2"), 0);
    EXPECT_LT(compareNamesWithoutCase("Яблоко", "ёж"), 0);  // by code point: ё after я
}

TEST(FoldLatin, LeavesCyrillicAlone) {
    EXPECT_EQ(foldLatin("AbC" + utf8ToCp1251("ТеК")), "abc" + utf8ToCp1251("ТеК"));
}

}  // namespace
}  // namespace vkr
