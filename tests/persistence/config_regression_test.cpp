// SPDX-License-Identifier: GPL-2.0-or-later
// config.ini files that fuzzing found the writer lost or damaged options in.

#include <gtest/gtest.h>

#include "persistence/config_file.h"

namespace vkr {
namespace {

struct Case {
    const char* name;
    std::string existing;
};

class WrittenOverOddFiles : public ::testing::TestWithParam<Case> {};

TEST_P(WrittenOverOddFiles, KeepTheOptionsAndDoNotGrow) {
    Options written;
    written.playMusic = 0;
    written.refreshRate = 60;
    const std::string once = writeConfig(GetParam().existing, written);
    Options back;
    readConfig(once, back);
    EXPECT_EQ(back.playMusic, 0);
    EXPECT_EQ(back.refreshRate, 60);
    // The first rewrite may lay blank lines out again; then the file settles.
    const std::string twice = writeConfig(once, written);
    EXPECT_EQ(writeConfig(twice, written), twice);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzzed, WrittenOverOddFiles,
    ::testing::Values(Case{"NulInComments", std::string("; a note\0hidden\r\n", 17)},
                      Case{"LoneCrAfterComment", "; note\rplaymusic=1\r\n"},
                      Case{"UnclosedSection", "[other\r\nkey=1\r\n[config]\r\nfreqency=75\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A "[" line without its "]" opens no section, and a NUL byte ends nothing.
TEST(ConfigRead, SeesThroughOddLines) {
    Options options;
    readConfig("[x\r\n [config]\r\nfreqency=70", options);
    EXPECT_EQ(options.refreshRate, 70);
    readConfig(std::string("; \0\r\n[config]\r\nbitperpixel=16\r\n", 30), options);
    EXPECT_EQ(options.bitsPerPixel, 16);
}

}  // namespace
}  // namespace vkr
