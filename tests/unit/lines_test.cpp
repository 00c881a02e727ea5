// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scenario/errors.h"

namespace vkr {
namespace {

// Spaces, tabs and line ends part the tokens of a slot file. Another control character stays in
// the token and makes it no number.
constexpr auto kSlot = LineReader::Separators::Blanks;
// Control characters below the space part tokens here too, so the same bytes can be read in one
// kind of file and refused in the other.
constexpr auto kAutostart = LineReader::Separators::UpToSpace;

TEST(LineReader, EndsLinesAtLfAndDropsTheCrBeforeIt) {
    // The text mixes both line ends, has an empty line, which is returned and not skipped, and
    // ends without a line end, which must not lose "last".
    LineReader reader("one\r\ntwo\nthree\r\n\nlast");
    EXPECT_EQ(reader.line(), "one");
    EXPECT_EQ(reader.line(), "two");
    EXPECT_EQ(reader.line(), "three");
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.line(), "last");
    EXPECT_TRUE(reader.atEnd());
}

TEST(LineReader, KeepsACrInsideALine) {
    // This CR has no LF after it, so it is part of the text.
    LineReader reader("a\rb\n");
    EXPECT_EQ(reader.line(), "a\rb");
}

TEST(LineReader, AFieldTakesItsWidthAndSkipsTheRestOfTheLine) {
    // Of "1234567" the field takes "123" and drops "4567", so the next field starts on the next
    // line. "ab" is shorter than the width and comes back as it is, without running on into a
    // later line.
    LineReader reader("1234567\nab\n");
    EXPECT_EQ(reader.field(3), "123");
    EXPECT_EQ(reader.field(3), "ab");
}

TEST(LineReader, PastTheEndComeEmptyLines) {
    LineReader reader("x");
    EXPECT_EQ(reader.line(), "x");
    // Reading on past the end is no error, so a file that stops early gives empty values.
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.field(5), "");
}

TEST(NumberToken, SkipsBlankLinesAndTheRestOfItsLine) {
    LineReader reader("\n\n   255 trailing words\r\nnext\n");
    // Takes the number and then drops " trailing words" with its line end; otherwise line() would
    // return that remainder and not "next".
    EXPECT_EQ(reader.numberToken(kSlot), 255);
    EXPECT_EQ(reader.line(), "next");
}

TEST(NumberToken, StopsAtALineEnd) {
    LineReader reader("12\r\n34\nrest");
    EXPECT_EQ(reader.numberToken(kSlot), 12);
    // The first call removed the line end after 12 and nothing more, so 34 is not lost.
    EXPECT_EQ(reader.numberToken(kSlot), 34);
    EXPECT_EQ(reader.line(), "rest");
}

TEST(NumberToken, IsZeroAtTheEndOfTheFile) {
    // Only blanks are found before the end, which gives 0 and not an InputError.
    LineReader reader("  \r\n \n");
    EXPECT_EQ(reader.numberToken(kSlot), 0);
}

TEST(NumberToken, RejectsANameAndTakesAtMostThirtyTwoCharacters) {
    LineReader names("clRed\n");
    try {
        names.numberToken(kSlot);
        FAIL();
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "Invalid numeric input");
    }
    const std::string bytes =
        std::string(31, '0') + "12\nnext\n";  // 33 characters: "000...01" is read
    LineReader longToken(bytes);
    EXPECT_EQ(longToken.numberToken(kSlot), 1);
    EXPECT_EQ(longToken.line(), "next");
}

// A control character ends an auto-start token, but is part of a slot-file one.
struct SeparatorCase {
    const char* name;
    std::string bytes;
    LineReader::Separators separators;
    std::optional<int32_t> value;  // none: InputError
};

class NumberTokenSeparators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(NumberTokenSeparators, SplitAsTheirFileReadsThem) {
    LineReader reader(GetParam().bytes);
    // With a value the token must be read; without one the call must throw, and nothing is
    // compared.
    if (GetParam().value) {
        EXPECT_EQ(reader.numberToken(GetParam().separators), *GetParam().value);
    } else {
        EXPECT_THROW(reader.numberToken(GetParam().separators), InputError);
    }
}

// "\x1F" and "5" are separate literals because a hex escape takes in the hex digits that follow
// it. In "7\t8" the tab ends the token, and the 8 is skipped with the rest of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTokenSeparators,
    ::testing::Values(SeparatorCase{"SlotControlAfter", "2\x01\r\n", kSlot, std::nullopt},
                      SeparatorCase{"SlotControlBefore",
                                    "\x1F"
                                    "5\r\n",
                                    kSlot, std::nullopt},
                      SeparatorCase{"SlotTabsAndSpaces", " \t\r\n\t 7\t8\r\n", kSlot, 7},
                      SeparatorCase{"SlotCrLfOnly", "\r\n\r\n-3\r\n", kSlot, -3},
                      SeparatorCase{"AutostartControlAfter", "2\x01\r\n", kAutostart, 2},
                      SeparatorCase{"AutostartControlBefore",
                                    "\x1F"
                                    "5\r\n",
                                    kAutostart, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vkr
