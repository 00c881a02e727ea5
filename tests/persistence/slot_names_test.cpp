// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/slot_names.h"

#include <gtest/gtest.h>

namespace vkr {
namespace {

// Checks that the three slot names are written one to a line and read back, with each name cut to
// 30 characters and lines that are absent read as empty.
std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

TEST(SlotNames, WritesThreeLinesAndReadsThemBack) {
    SlotNames names;
    names[0] = cp("Перед дверью");
    names[2] = std::string(30, 'z');
    const std::string bytes = writeSlotNames(names);
    // The unnamed second slot still gets its line, which keeps the third name in third place.
    EXPECT_EQ(bytes, cp("Перед дверью") + "\r\n\r\n" + std::string(30, 'z') + "\r\n");
    EXPECT_EQ(readSlotNames(bytes), names);
}

struct ReadCase {
    const char* bytes;
    std::array<const char*, 3> names;
};

class SlotNamesRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SlotNamesRead, GivesEachLinesFirstThirtyCharacters) {
    const SlotNames names = readSlotNames(GetParam().bytes);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(names[k].str(), GetParam().names[k]) << "slot " << k + 1;
}

// Covers an empty file, a short one, a bare LF as line end, and a name over 30 characters with a
// fourth line, which is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotNamesRead,
    ::testing::Values(ReadCase{"", {"", "", ""}}, ReadCase{"one\r\n", {"one", "", ""}},
                      ReadCase{"one\ntwo", {"one", "two", ""}},
                      ReadCase{"123456789012345678901234567890-cut\r\nb\r\nc\r\nd\r\n",
                               {"123456789012345678901234567890", "b", "c"}}));

}  // namespace
}  // namespace vkr
