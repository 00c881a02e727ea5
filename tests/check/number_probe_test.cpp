// SPDX-License-Identifier: GPL-2.0-or-later
#include "number_probe.h"

#include <gtest/gtest.h>

#include "checker.h"
#include "script_file.h"
#include "test_support.h"

namespace vkr::check {
namespace {

// Checks what NumberProbe reports about a script line: the number slots it reads and writes, and
// whether it can go two ways. Each table row is written as the first line of a main.txt, opened
// through ScriptLibrary and probed as entry 0. Slots form one flat index in which variable n is
// kVar + n and the lower slots are the other numbers.
constexpr int kVar = kItems;  // slot of variable 0

struct Case {
    const char* line;
    // Listed in ascending order, because the test sorts what the probe found before comparing;
    // hence 99 before kVar.
    std::vector<int> reads;
    // Compared in the order the probe gives, without sorting.
    std::vector<int> writes;
    bool goesTwoWays;
};

class NumberProbeCase : public testing::TestWithParam<Case> {};

TEST_P(NumberProbeCase, FindsWhatTheBlockReadsAndWrites) {
    const Case& c = GetParam();
    test::ScenarioFolder folder;
    // The two added lines give a condition its two branches.
    folder.write("main.txt", std::string(c.line) + "\nтек  a\nтек  b\n");
    const ScenarioFolder scenario(folder.baseDir(), folder.dir());
    ScriptLibrary scripts(scenario);
    const ScriptFile* file = scripts.open("main.txt");
    ASSERT_NE(file, nullptr);
    NumberProbe probe(scenario.scenario());

    const NumberUse use = probe.use(*file, 0);
    auto reads = use.reads;
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(use.writes, c.writes);
    EXPECT_EQ(probe.ways(*file, 0).has_value(), c.goesTwoWays);
}

// The digit after the command selects the kinds of operand: `усл  3 05<<07` reads two variables,
// while `усл  4 02==09` reads slot 2 and variable 9. Adding a constant in place, as in `изн  0
// 03+1`, counts as a write only. An unknown digit, a missing operator or the operator `=>` yields
// no reads, no writes and no second way.
INSTANTIATE_TEST_SUITE_P(
    Lines, NumberProbeCase,
    testing::Values(
        Case{"изн  0 03+1", {}, {3}, false}, Case{"изн  1 05=-7", {}, {kVar + 5}, false},
        Case{"изн  3 05=01", {kVar + 1}, {kVar + 5}, false},
        Case{"изн  3 05/02", {kVar + 2}, {kVar + 5}, false},
        Case{"изн  4 01-", {kVar + 1}, {1}, false}, Case{"изн  5 08+03", {3}, {kVar + 8}, false},
        Case{"изн  2 04-03", {3}, {4}, false}, Case{"изн  1 04 без оператора", {}, {}, false},
        Case{"рнд  1 09 000002 000006", {}, {kVar + 9}, false},
        Case{"усл  1 03<>1", {kVar + 3}, {}, true}, Case{"усл  0 06>>0", {6}, {}, true},
        Case{"усл  1 05>=8", {kVar + 5}, {}, true}, Case{"усл  0 01==200", {1}, {}, true},
        Case{"усл  1 07<=-1", {kVar + 7}, {}, true},
        Case{"усл  3 05<<07", {kVar + 5, kVar + 7}, {}, true},
        Case{"усл  4 02==09", {2, kVar + 9}, {}, true}, Case{"усл  5 00!=99", {99, kVar}, {}, true},
        Case{"усл  7 01==1", {}, {}, false}, Case{"усл  1 01=>1", {}, {}, false},
        Case{"тек  ничего", {}, {}, false}));

// The two sets of numbers make the condition go to its first and its second
// branch line.
TEST(NumberProbe, TheWaysOfAConditionLeadToBothBranches) {
    test::ScenarioFolder folder;
    folder.write("main.txt", "тек  a\nусл  1 12==37\nтек  да\nтек  нет\n");
    const ScenarioFolder scenario(folder.baseDir(), folder.dir());
    ScriptLibrary scripts(scenario);
    const ScriptFile* file = scripts.open("main.txt");
    NumberProbe probe(scenario.scenario());
    const auto& ways = probe.ways(*file, 1);
    ASSERT_TRUE(ways.has_value());
    // Together the two checks require exactly one set to hold 37 in variable 12, in either order.
    EXPECT_NE(ways->first[kVar + 12], ways->second[kVar + 12]);
    EXPECT_TRUE(ways->first[kVar + 12] == 37 || ways->second[kVar + 12] == 37);
}

}  // namespace
}  // namespace vkr::check
