// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/convert.h"

#include <gtest/gtest.h>

#include "scenario/errors.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Pins down how script text becomes integers and colours, and what the errors say. Integer cases
// run as a table through parseInteger, where no value means refusal; toInteger is checked for the
// exception it throws instead. The colour tests go through toColor, which takes a name or falls
// back on the integer syntax, so the hexadecimal and sign rules of the table matter there too.
struct IntegerCase {
    const char* text;
    std::optional<int32_t> value;
};

class IntegerConversion : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, FollowsTheSyntax) {
    // The quotes in the failure message make leading and trailing blanks visible.
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Decimal text must fit the signed range, so 2147483648 is refused, while $80000000 is accepted as
// a bit pattern. Leading zeros do not count towards the eight digits, and a minus applies after
// the conversion: $10 is 16, so -$10 is -16.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerConversion,
    ::testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"007", 7}, IntegerCase{"+5", 5},
        IntegerCase{"-5", -5}, IntegerCase{"   12", 12}, IntegerCase{"  -12", -12},
        IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"99999999999999999999", std::nullopt},
        // Every hexadecimal prefix; eight digits give the 32-bit pattern.
        IntegerCase{"$1F", 31}, IntegerCase{"x1f", 31}, IntegerCase{"X1F", 31},
        IntegerCase{"0x1F", 31}, IntegerCase{"0XaB", 171}, IntegerCase{"$FFFFFFFF", -1},
        IntegerCase{"$80000000", INT32_MIN}, IntegerCase{"-$10", -16}, IntegerCase{" +0x10", 16},
        IntegerCase{"$00000000FF", 255}, IntegerCase{"$100000000", std::nullopt},
        IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
        IntegerCase{"$G", std::nullopt},
        // Nothing may follow; blanks only in front; an empty text is no number.
        IntegerCase{"12 ", std::nullopt}, IntegerCase{"1 2", std::nullopt},
        IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
        IntegerCase{"-", std::nullopt}, IntegerCase{"- 5", std::nullopt},
        IntegerCase{"\t5", std::nullopt}, IntegerCase{"5a", std::nullopt},
        IntegerCase{"+-5", std::nullopt}, IntegerCase{"1.5", std::nullopt}));

TEST(IntegerConversionError, CarriesTheTextInItsMessage) {
    try {
        toInteger("12 ");
        // FAIL returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'12 ' is not a valid integer value");
    }
    try {
        // The text goes in as CP1251 but the message is compared as UTF-8, so the error has to
        // convert it.
        toInteger(utf8ToCp1251("пять"));
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'пять' is not a valid integer value");
    }
}

TEST(ColorText, KnowsAllFiftyTwoNamesInAnyCase) {
    for (const auto& [name, value] : kColorNames) {
        EXPECT_EQ(toColor(name), value) << name;
        // Each name is tried as listed and again after foldLatin, and both must give the listed
        // value.
        EXPECT_EQ(toColor(foldLatin(name)), value) << name;
    }
    EXPECT_EQ(toColor("CLRED"), 0x000000FFu);
    EXPECT_EQ(toColor("clWindowText"), 0xFF000008u);
    EXPECT_EQ(toColor("clHotLight"), 0xFF00001Au);
    EXPECT_EQ(toColor("clNone"), 0x1FFFFFFFu);
    EXPECT_EQ(toColor("clDefault"), 0x20000000u);
}

TEST(ColorText, TakesIntegersAndRejectsAnythingElse) {
    EXPECT_EQ(toColor("255"), 0x000000FFu);
    EXPECT_EQ(toColor("$00FF00"), 0x0000FF00u);
    // The signed result is kept as a 32-bit pattern, so -1 turns into all ones.
    EXPECT_EQ(toColor("-1"), 0xFFFFFFFFu);
    // A trailing blank spoils a name just as it spoils a number, and a colour name needs its cl
    // prefix.
    EXPECT_THROW(toColor("clRed "), ConversionError);
    EXPECT_THROW(toColor(""), ConversionError);
    EXPECT_THROW(toColor("red"), ConversionError);
}

}  // namespace
}  // namespace vkr
