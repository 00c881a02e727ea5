// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/acts.h"

#include <gtest/gtest.h>

namespace vkr {
namespace {

// Checks that acts survive the trip from table to text and back, and that single lines are read
// strictly. The first test walks actTable(), so a new row is covered without a change here; a row
// with an empty argument is written and read without one.
TEST(Acts, EachKindHasItsRowAndALineThatReadsBack) {
    for (const Act& act : actTable()) {
        EXPECT_EQ(actOf(act.kind).name, act.name);
        const std::string line = actLine(act.kind, act.argument.empty() ? "" : "x y");
        const auto read = readActLine(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->kind, act.kind);
        EXPECT_EQ(read->argument, act.argument.empty() ? "" : "x y");
    }
}

TEST(Acts, ALineNamesAnActByItsFirstWord) {
    struct Case {
        const char* line;
        // No value means that the line must be refused.
        std::optional<ActKind> kind;
        const char* argument;
    };
    const Case cases[] = {
        {"next", ActKind::Next, ""},
        {"next 2", std::nullopt, ""},  // takes no argument
        {"nex", std::nullopt, ""},
        {"choose 3", ActKind::Choose, "3"},
        {"name", ActKind::Name, ""},
        {"name ", ActKind::Name, ""},
        {"name Ира Петровна", ActKind::Name, "Ира Петровна"},
        {"expect-item Ключ от башни 1", ActKind::ExpectItem, "Ключ от башни 1"},
        {"start bashnya.txt:лампа", ActKind::Start, "bashnya.txt:лампа"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto read = readActLine(c.line);
        // Stops the test on a mismatch, so read and c.kind can both be dereferenced after the next
        // line.
        ASSERT_EQ(read.has_value(), c.kind.has_value()) << c.line;
        if (!read) continue;
        EXPECT_EQ(read->kind, *c.kind) << c.line;
        EXPECT_EQ(read->argument, c.argument) << c.line;
    }
}

}  // namespace
}  // namespace vkr
