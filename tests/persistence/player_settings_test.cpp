// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "persistence/config_file.h"

namespace vkr {
namespace {

// Checks how the player's own settings are read from the [player] section of an ini text and
// written back into it. Two tables of cases feed the PlayerScale and PlayerSwitch tests, where
// std::nullopt means that the text sets nothing. The remaining tests write settings into a whole
// file and check that the other sections keep their bytes and that readConfig still finds its own
// values there.
struct ScaleCase {
    const char* text;
    std::optional<double> scale;
};

class PlayerScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(PlayerScale, IsReadWhenItIsAZoomTheWindowsKnow) {
    PlayerSettings settings;
    readPlayerSettings(std::string("[player]\r\nscale=") + GetParam().text + "\r\n", settings);
    EXPECT_EQ(settings.scale, GetParam().scale);
}

// "fit" is kept as the number 0. Blanks around a number are allowed, but "2x" is refused, not read
// as 2, and 0.5 and 4 are numbers outside the known zooms.
INSTANTIATE_TEST_SUITE_P(Texts, PlayerScale,
                         testing::Values(ScaleCase{"2", 2.0}, ScaleCase{"1.5", 1.5},
                                         ScaleCase{" 3 ", 3.0}, ScaleCase{"fit", 0.0},
                                         ScaleCase{"0.5", std::nullopt},
                                         ScaleCase{"4", std::nullopt},
                                         ScaleCase{"2x", std::nullopt},
                                         ScaleCase{"", std::nullopt}));

struct SwitchCase {
    const char* ini;
    std::optional<bool> autosave;
};

class PlayerSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(PlayerSwitch, IsReadFromANumberInTheSectionPlayer) {
    PlayerSettings settings;
    readPlayerSettings(GetParam().ini, settings);
    EXPECT_EQ(settings.autosave, GetParam().autosave) << GetParam().ini;
}

// Section and key match in either case, and a number other than 0, such as 5, means on. A word is
// no number, and the same key under [config] does not count.
INSTANTIATE_TEST_SUITE_P(Texts, PlayerSwitch,
                         testing::Values(SwitchCase{"[player]\nautosave=0\n", false},
                                         SwitchCase{"[Player]\r\nAUTOSAVE=0\r\n", false},
                                         SwitchCase{"[player]\nautosave=5\n", true},
                                         SwitchCase{"[player]\nautosave=no\n", std::nullopt},
                                         SwitchCase{"[config]\nautosave=0\n", std::nullopt},
                                         SwitchCase{"", std::nullopt}));

// Unset settings add not even an empty [player] heading, and the comment line stays.
TEST(PlayerSettings, NothingIsWrittenUntilASettingIsSet) {
    const std::string file = "[config]\r\nplaymusic=0\r\n; mine\r\n";
    EXPECT_EQ(writePlayerSettings(file, PlayerSettings{}), file);
}

TEST(PlayerSettings, GoToASectionOfTheirOwnAndLeaveTheRestAlone) {
    PlayerSettings settings;
    settings.scale = 1.5;
    settings.speech = true;
    settings.autosave = false;
    const std::string file = "[config]\r\nplaymusic=0\r\nName = Value\r\n";
    const std::string written = writePlayerSettings(file, settings);
    EXPECT_EQ(written, file + "[player]\r\nscale=1.5\r\nspeech=1\r\nautosave=0\r\n");
    // Writing into a file that already has the section changes the values there and adds no second
    // section; a scale of 0 goes out as "fit".
    settings.scale = 0;
    settings.autosave = true;
    EXPECT_EQ(writePlayerSettings(written, settings),
              file + "[player]\r\nscale=fit\r\nspeech=1\r\nautosave=1\r\n");
    PlayerSettings read;
    // This reads the first text written, so 1.5 and false are expected, not the later values.
    readPlayerSettings(written, read);
    EXPECT_EQ(read.scale, 1.5);
    EXPECT_EQ(read.speech, true);
    EXPECT_EQ(read.autosave, false);
    Options options;
    readConfig(written, options);
    EXPECT_EQ(options.playMusic, 0);
}

}  // namespace
}  // namespace vkr
