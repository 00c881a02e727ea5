// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/scenario_text.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

// Checks that scenarioText turns the raw bytes of a file, in UTF-8 or Windows-1251, into the
// Windows-1251 bytes the loaders get, and tells which encoding it took. Each Case pairs input
// bytes with the expected bytes and flag, and the parameterized test runs once for each. The plain
// tests at the end check the list of characters that the code page could not hold.
struct Case {
    const char* what;
    std::string file;
    std::string model;  // what the loaders get
    // False for plain ASCII too, whose bytes are the same in both encodings; a byte-order mark
    // makes it true even then.
    bool utf8;
};

class ScenarioTextCase : public testing::TestWithParam<Case> {};

TEST_P(ScenarioTextCase, GivesTheModelWindows1251) {
    const Case& c = GetParam();
    const ScenarioText text = scenarioText(c.file);
    EXPECT_EQ(text.bytes, c.model);
    EXPECT_EQ(text.utf8, c.utf8);
}

// A byte-order mark settles the encoding and is removed; a malformed byte after it becomes '?'.
// Without a mark, one malformed sequence makes the whole file Windows-1251, and its bytes pass
// unchanged, as with C0 AF.
INSTANTIATE_TEST_SUITE_P(
    Files, ScenarioTextCase,
    testing::Values(
        Case{"windows1251", cp("тек  Привет, мир!\r\nдоб  ёЁ№«»—\r\n"),
             cp("тек  Привет, мир!\r\nдоб  ёЁ№«»—\r\n"), false},
        Case{"utf8", "тек  Привет, мир!\r\nдоб  ёЁ№«»—\r\n",
             cp("тек  Привет, мир!\r\nдоб  ёЁ№«»—\r\n"), true},
        Case{"utf8 with a byte-order mark", "\xEF\xBB\xBFтек  Да\n", cp("тек  Да\n"), true},
        Case{"byte-order mark before ASCII",
             "\xEF\xBB\xBF"
             "clRed\n",
             "clRed\n", true},
        Case{"ASCII", "clRed\n1\n", "clRed\n1\n", false},
        // Capital В (0xC2) before « (0xAB) is a well-formed UTF-8 pair; the
        // letters around it are not, so the file stays Windows-1251.
        Case{"windows1251 with a UTF-8-looking pair", cp("В«а»\n"), cp("В«а»\n"), false},
        Case{"overlong form is no UTF-8", "\xC0\xAF", "\xC0\xAF", false},
        Case{"surrogate is no UTF-8", "\xED\xA0\x80", "\xED\xA0\x80", false},
        Case{"outside the code page", "тек  ✓ 😀\n", cp("тек  ? ?\n"), true},
        Case{"broken byte after a byte-order mark", "\xEF\xBB\xBFд\xFF\n", cp("д?\n"), true}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, and the names
        // must differ, so two descriptions may not differ in punctuation alone.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ScenarioText, NamesEachCharacterThatDidNotFitByItsLine) {
    const ScenarioText text = scenarioText("тек  a\r\nдоб  ✓ и ✗\r\n\r\nтек ?😀\r\n");
    ASSERT_EQ(text.unfit.size(), 3u);
    EXPECT_EQ(text.unfit[0].line, 2);
    EXPECT_EQ(text.unfit[0].character, "✓");
    EXPECT_EQ(text.unfit[1].line, 2);
    EXPECT_EQ(text.unfit[1].character, "✗");
    EXPECT_EQ(text.unfit[2].line, 4);
    EXPECT_EQ(text.unfit[2].character, "😀");
}

TEST(ScenarioText, AWindows1251FileHasNothingToReport) {
    const ScenarioText text = scenarioText(cp("тек  ?\n"));
    EXPECT_FALSE(text.utf8);
    EXPECT_TRUE(text.unfit.empty());
}

}  // namespace
}  // namespace vkr
