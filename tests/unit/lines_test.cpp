#include "scenario/lines.h"

#include <gtest/gtest.h>

#include "scenario/errors.h"

namespace vkr {
namespace {

TEST(LineReader, EndsLinesAtLfAndDropsTheCrBeforeIt) {
    LineReader reader("one\r\ntwo\nthree\r\n\nlast");
    EXPECT_EQ(reader.line(), "one");
    EXPECT_EQ(reader.line(), "two");
    EXPECT_EQ(reader.line(), "three");
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.line(), "last");
    EXPECT_TRUE(reader.atEnd());
}

TEST(LineReader, KeepsACrInsideALine) {
    LineReader reader("a\rb\n");
    EXPECT_EQ(reader.line(), "a\rb");
}

TEST(LineReader, AFieldTakesItsWidthAndSkipsTheRestOfTheLine) {
    LineReader reader("1234567\nab\n");
    EXPECT_EQ(reader.field(3), "123");
    EXPECT_EQ(reader.field(3), "ab");
}

TEST(LineReader, PastTheEndComeEmptyLines) {
    LineReader reader("x");
    EXPECT_EQ(reader.line(), "x");
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.field(5), "");
}

TEST(NumberToken, SkipsBlankLinesAndTheRestOfItsLine) {
    LineReader reader("\n\n   255 trailing words\r\nnext\n");
    EXPECT_EQ(reader.numberToken(), 255);
    EXPECT_EQ(reader.line(), "next");
}

TEST(NumberToken, StopsAtALineEnd) {
    LineReader reader("12\r\n34\nrest");
    EXPECT_EQ(reader.numberToken(), 12);
    EXPECT_EQ(reader.numberToken(), 34);
    EXPECT_EQ(reader.line(), "rest");
}

TEST(NumberToken, IsZeroAtTheEndOfTheFile) {
    LineReader reader("  \r\n \n");
    EXPECT_EQ(reader.numberToken(), 0);
}

TEST(NumberToken, RejectsANameAndTakesAtMostThirtyTwoCharacters) {
    LineReader names("clRed\n");
    try {
        names.numberToken();
        FAIL();
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "Invalid numeric input");
    }
    const std::string bytes =
        std::string(31, '0') + "12\nnext\n";  // 33 characters: "000...01" is read
    LineReader longToken(bytes);
    EXPECT_EQ(longToken.numberToken(), 1);
    EXPECT_EQ(longToken.line(), "next");
}

}  // namespace
}  // namespace vkr
