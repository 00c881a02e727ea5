#include "persistence/config_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vkr {
namespace {

constexpr const char* kFreshFile =
    "[config]\r\nplaymusic=1\r\nplaysound=1\r\nvalidatevers=0\r\ntransparendbuttond=0\r\n"
    "fullscreen=0\r\nbitperpixel=32\r\nfreqency=85\r\n";

TEST(ConfigFile, AFreshFileHoldsTheSevenKeysInOrder) {
    EXPECT_EQ(writeConfig("", Options{}), kFreshFile);
}

TEST(ConfigFile, WritesFlagsAsOneOrZeroAndNumbersInDecimal) {
    Options options;
    options.playMusic = 0;
    options.fullScreen = 7;
    options.bitsPerPixel = 16;
    options.refreshRate = 255;
    EXPECT_EQ(writeConfig("", options),
              "[config]\r\nplaymusic=0\r\nplaysound=1\r\nvalidatevers=0\r\ntransparendbuttond=0\r\n"
              "fullscreen=1\r\nbitperpixel=16\r\nfreqency=255\r\n");
}

TEST(ConfigFile, ReadsBackWhatItWrote) {
    Options options;
    options.playSound = 0;
    options.validateVersions = 1;
    options.transparentButtons = 1;
    options.bitsPerPixel = 16;
    options.refreshRate = 75;
    Options read;
    readConfig(writeConfig("", options), read);
    EXPECT_EQ(read.playSound, 0);
    EXPECT_EQ(read.validateVersions, 1);
    EXPECT_EQ(read.transparentButtons, 1);
    EXPECT_EQ(read.bitsPerPixel, 16);
    EXPECT_EQ(read.refreshRate, 75);
}

struct ReadCase {
    const char* ini;
    uint8_t Options::*option;
    uint8_t expected;
};

class ConfigRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigRead, TakesTheValueOrTheDefault) {
    Options options;
    options.*GetParam().option = 99;  // whatever was there before
    readConfig(GetParam().ini, options);
    EXPECT_EQ(options.*GetParam().option, GetParam().expected) << GetParam().ini;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigRead,
    ::testing::Values(ReadCase{"[config]\nbitperpixel=0x10\n", &Options::bitsPerPixel, 16},
                      ReadCase{"[config]\nfreqency=0X4b\n", &Options::refreshRate, 75},
                      ReadCase{"[config]\nfreqency = 60 \n", &Options::refreshRate, 60},
                      // A number keeps its low byte; a flag is on for any integer but 0.
                      ReadCase{"[config]\nbitperpixel=300\n", &Options::bitsPerPixel, 44},
                      ReadCase{"[config]\nbitperpixel=-1\n", &Options::bitsPerPixel, 255},
                      ReadCase{"[config]\nplaysound=256\n", &Options::playSound, 1},
                      ReadCase{"[config]\nvalidatevers=-7\n", &Options::validateVersions, 1},
                      ReadCase{"[config]\nplaymusic=0x0\n", &Options::playMusic, 0},
                      // No number, no value, no key, no section: the default.
                      ReadCase{"[config]\nfreqency=85hz\n", &Options::refreshRate, 85},
                      ReadCase{"[config]\nbitperpixel=\n", &Options::bitsPerPixel, 32},
                      ReadCase{"[config]\nplaymusic=on\n", &Options::playMusic, 1},
                      ReadCase{"[config]\nplaysound=0\n", &Options::fullScreen, 0},
                      ReadCase{"[other]\nplaymusic=0\n", &Options::playMusic, 1},
                      ReadCase{"", &Options::transparentButtons, 0},
                      // Names match regardless of letter case.
                      ReadCase{"[CONFIG]\r\nPlayMusic=0\r\n", &Options::playMusic, 0},
                      ReadCase{"[Config]\r\nFREQENCY=70\r\n", &Options::refreshRate, 70}));

TEST(ConfigFile, LeavesSafeSoundAlone) {
    Options options;
    options.safeSound = 1;
    readConfig(kFreshFile, options);
    EXPECT_EQ(options.safeSound, 1);
    EXPECT_EQ(writeConfig("", options), kFreshFile);
}

TEST(ConfigFile, ReplacesValuesInPlaceAndAddsMissingKeysAtTheEndOfTheSection) {
    const std::string existing =
        "; options\r\n"
        "[other]\r\nA=b\r\nplaymusic=7\r\n"
        "[CONFIG]\r\nfreqency=60\r\nPlayMusic=0\r\nkeep=me\r\n"
        "[last]\r\nx=1\r\n";
    Options options;
    options.playMusic = 1;
    const std::string written = writeConfig(existing, options);
    EXPECT_EQ(
        written,
        "; options\r\n\r\n\r\n"
        "[other]\r\nA=b\r\nplaymusic=7\r\n\r\n\r\n"
        "[CONFIG]\r\nfreqency=85\r\nPlayMusic=1\r\nkeep=me\r\nplaysound=1\r\nvalidatevers=0\r\n"
        "transparendbuttond=0\r\nfullscreen=0\r\nbitperpixel=32\r\n\r\n\r\n"
        "[last]\r\nx=1\r\n");
    EXPECT_EQ(writeConfig(written, options), written);
}

TEST(ConfigFile, KeepsCommentsAfterTheLastEntryAndWritesCrLf) {
    const std::string written = writeConfig("[a]\nx=1\n; written by hand\n", Options{});
    EXPECT_EQ(written,
              std::string("[a]\r\nx=1\r\n\r\n\r\n") + kFreshFile + "; written by hand\r\n");
    EXPECT_EQ(writeConfig("; only a comment", Options{}),
              std::string("; only a comment\r\n") + kFreshFile);
}

// The program's own settings stay out of the file while at their defaults.
TEST(ConfigFile, WritesThePlayerSectionOnlyForASettingOffItsDefault) {
    Options off;
    off.player.autosave = 0;
    const std::string written = writeConfig("", off);
    EXPECT_EQ(written, std::string(kFreshFile) + "\r\n\r\n[player]\r\nautosave=0\r\n");
    // Once there, the key is kept and follows the setting.
    EXPECT_EQ(writeConfig(written, Options{}),
              std::string(kFreshFile) + "\r\n\r\n[player]\r\nautosave=1\r\n");
    EXPECT_EQ(writeConfig(kFreshFile, Options{}), kFreshFile);
}

struct PlayerCase {
    const char* ini;
    uint8_t expected;
};

class PlayerSettingsRead : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(PlayerSettingsRead, TakesTheValueOrTheDefault) {
    Options options;
    options.player.autosave = 99;
    readConfig(GetParam().ini, options);
    EXPECT_EQ(options.player.autosave, GetParam().expected) << GetParam().ini;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerSettingsRead,
                         ::testing::Values(PlayerCase{"[player]\nautosave=0\n", 0},
                                           PlayerCase{"[Player]\r\nAUTOSAVE=0x0\r\n", 0},
                                           PlayerCase{"[player]\nautosave=5\n", 1},
                                           PlayerCase{"[player]\nautosave=no\n", 1},
                                           PlayerCase{"[config]\nautosave=0\n", 1},
                                           PlayerCase{"", 1}));

}  // namespace
}  // namespace vkr
