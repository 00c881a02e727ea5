// SPDX-License-Identifier: GPL-2.0-or-later
// The picture and sound commands' rules that a transcript cannot show with
// the options of a fresh start: the device type and the cut paths.

#include <gtest/gtest.h>

#include "interpreter/step.h"
#include "scenario/paths.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

// Drives single script commands through step and checks what the recorded screen reports and which
// paths the scenario keeps. Each test fills its own scenario folder, writes commands into
// scriptLines from index 0 and calls step once for each of them, so the order of the lines is the
// order of the run. The transcript tells which device or player was used, and the paths are read
// from the game afterwards.
struct DeviceCase {
    const char* command;
    const char* file;
    bool safeSound;
    const char* device;
};

class DeviceType : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceType, IsTheMidiSequencerOnlyForLowerCaseMidWithSafeSound) {
    const DeviceCase& c = GetParam();
    test::ScenarioFolder folder;
    folder.writeBytes(c.file, "x");
    test::Recorded r;
    folder.place(r.game);
    r.game.options.safeSound = c.safeSound;
    // The argument starts at the sixth character, so a three-letter command is followed by two
    // blanks and a four-letter one such as "музн" by one.
    r.game.scenario.scriptLines[0] = cp(std::string(c.command) + "  ") + c.file;
    step(r.game, r.screen);
    EXPECT_NE(r.take().find(c.device), std::string::npos);
}

// Neighbouring rows differ in one condition at a time: "theme.MID" fails on letter case alone, and
// the fourth row on safeSound alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceType,
    ::testing::Values(DeviceCase{"муз", "theme.mid", true, "device MIDI sequencer"},
                      DeviceCase{"муз", "theme.MID", true, "device automatic"},
                      DeviceCase{"муз", "theme.wav", true, "device automatic"},
                      DeviceCase{"муз", "theme.mid", false, "device automatic"},
                      DeviceCase{"звк", "ring.mid", true, "device MIDI sequencer"},
                      DeviceCase{"звк", "ring.mid", false, "device automatic"}));

TEST(Media, OptionsOffKeepThePlayersClosedButTheMusicPathRemembered) {
    test::ScenarioFolder folder;
    folder.writeBytes("theme.ogg", "x");
    folder.writeBytes("ring.wav", "x");
    test::Recorded r(&folder);
    r.game.options.playMusic = 0;
    r.game.options.playSound = 0;
    r.game.scenario.scriptLines[0] = cp("музн theme.ogg");
    r.game.scenario.scriptLines[1] = cp("звк  ring.wav");
    step(r.game, r.screen);
    step(r.game, r.screen);
    // The whole transcript is compared, so an extra line for opening or playing a file would fail
    // the test.
    EXPECT_EQ(r.take(), "music: file theme.ogg\nsound: file ring.wav\n");
    EXPECT_EQ(r.game.scenario.musicPath.str(), programPath(r.game.scenario, "theme.ogg"));
}

TEST(Media, APathPastTwoHundredCharactersIsCutForPicturesButNotForSounds) {
    test::ScenarioFolder folder;
    test::Recorded r;
    folder.place(r.game);
    const std::string prefix = programPath(r.game.scenario, "");
    // The full path comes to 224 characters: 220 with the prefix, then ".wav". The prefix must be
    // shorter than 220, or the unsigned subtraction wraps.
    const std::string name = std::string(220 - prefix.size(), 'a') + ".wav";
    folder.writeBytes(name, "x");
    r.game.scenario.scriptLines[0] = cp("звкн ") + name;
    r.game.scenario.scriptLines[1] = cp("фон  ") + name;
    step(r.game, r.screen);
    step(r.game, r.screen);
    const std::string transcript = r.take();
    EXPECT_NE(transcript.find("sound: playing"), std::string::npos);
    EXPECT_NE(transcript.find("message: Ошибка! Файл изображения не найден."), std::string::npos);
    // The cut drops the last 24 characters, extension included, so the file written above under
    // its full name is not found.
    EXPECT_EQ(r.game.scenario.backgroundPath.str(), (prefix + name).substr(0, 200));
}

}  // namespace
}  // namespace vkr
