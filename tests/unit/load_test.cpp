// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/load.h"

#include <gtest/gtest.h>

#include "scenario/errors.h"
#include "test_support.h"

namespace vkr {
namespace {

// The colours come both by name and as a number: the fourth line is 255, the same value as clRed.
// The last two lines, 1 and 5, are the slide show and its interval.
const std::string kTitle =
    "Заголовок\nclRed\n2.0\n255\nАвтор\nХудожник\nМузыка\nclSilver\nscript.txt\n1\n0\n1.1\n1\n5\n";

TEST(FullLoad, FillsTheModelFromTheFourFiles) {
    test::ScenarioFolder folder;
    folder.write("title.gmt", kTitle);
    // The "ком" line takes no place in the model, so the third line of the file becomes
    // scriptLines[1].
    folder.write("script.txt", "тек  Первая\nком skipped\nтек  Вторая\n");
    // The item's number, 04, is its index in items, and 000002 is the count; name, description and
    // picture follow.
    folder.write("inventory.gmt", " 04  000002 Свеча\nГорит.\ncandle.bmp\n\n");
    folder.write("variables.gmt", "10 000009\n");
    test::Recorded r;
    folder.place(r.game);
    loadScenario(r.game, r.screen);

    const Scenario& s = r.game.scenario;
    EXPECT_EQ(s.title.str(), test::cp("Заголовок"));
    // Red is the lowest byte of a colour, so clRed is 0x0000FF.
    EXPECT_EQ(s.titleColor, 0x0000FFu);
    EXPECT_EQ(s.versionColor, 255u);
    EXPECT_EQ(s.creditColor, 0xC0C0C0u);
    EXPECT_EQ(s.scriptFile.str(), "script.txt");
    EXPECT_EQ(s.scriptLines[1], test::cp("тек  Вторая"));
    EXPECT_EQ(s.items[4].count, 2);
    EXPECT_EQ(s.variables[10], 9);
    EXPECT_EQ(r.game.slides.slideShow, 1);
    EXPECT_EQ(r.game.slides.slideInterval, 5);
}

TEST(FullLoad, AConversionErrorKeepsWhatWasStoredAndSkipsTheRest) {
    test::ScenarioFolder folder;
    // The space after the second clRed makes it neither a known colour name nor a number. The
    // three lines before it are stored by then.
    folder.write("title.gmt", "Заголовок\nclRed\n2.0\nclRed \n");
    folder.write("script.txt", "тек  x\n");
    test::Recorded r;
    folder.place(r.game);
    EXPECT_THROW(loadScenario(r.game, r.screen), ConversionError);
    EXPECT_EQ(r.game.scenario.gameVersion.str(), "2.0");
    EXPECT_EQ(r.game.scenario.titleColor, 0x0000FFu);
    // script.txt exists and could be read, so an empty first line shows that loading stopped at
    // the title file.
    EXPECT_TRUE(r.game.scenario.scriptLines[0].empty());
    // Nothing reached the screen before the error.
    EXPECT_EQ(r.take(), "");
}

// Every loader reads a UTF-8 file as the same Windows-1251 text.
TEST(FullLoad, ReadsUtf8FilesAsTheWindows1251TheyStandFor) {
    // Loads the same scenario from UTF-8 or Windows-1251 files and returns the model and what the
    // screen recorded.
    const auto load = [](bool utf8) {
        test::ScenarioFolder folder;
        const auto write = [&](const std::string& name, const std::string& text) {
            // The UTF-8 files begin with a byte order mark; write() stores the text in
            // Windows-1251.
            utf8 ? folder.writeBytes(name, "\xEF\xBB\xBF" + text) : folder.write(name, text);
        };
        write("title.gmt", kTitle);
        // Windows-1251 has no "✓", so the two ways of converting this line must also agree on what
        // stands in for it.
        write("script.txt", "тек  Первая ✓\nком skipped\nтек  Вторая\n");
        write("inventory.gmt", " 04  000002 Свеча\nГорит.\ncandle.bmp\n\n");
        // Written without a byte order mark in both runs, so here UTF-8 has to be told from the
        // bytes themselves.
        folder.writeBytes("variables.gmt",
                          utf8 ? "10 000009 ветер\n" : test::cp("10 000009 ветер\n"));
        test::Recorded r(&folder);
        loadScenario(r.game, r.screen);
        // The scenario is copied into the pair, because the game and its folder end with this
        // call.
        return std::pair{r.game.scenario, r.take()};
    };
    const auto [fromUtf8, utf8Transcript] = load(true);
    const auto [fromCp1251, cp1251Transcript] = load(false);
    // Checked against a known text as well as the other run: two loads that went wrong alike would
    // still be equal.
    EXPECT_EQ(fromUtf8.title.str(), test::cp("Заголовок"));
    EXPECT_EQ(fromUtf8.scriptLines, fromCp1251.scriptLines);
    EXPECT_EQ(fromUtf8.items[4].name.str(), test::cp("Свеча"));
    EXPECT_EQ(fromUtf8.items[4].description.str(), fromCp1251.items[4].description.str());
    EXPECT_EQ(fromUtf8.variables[10], 9);
    EXPECT_EQ(utf8Transcript, cp1251Transcript);
}

TEST(ScriptLoad, AMissingScriptIsAFileErrorAndChangesNothing) {
    test::ScenarioFolder folder;
    test::Recorded r;
    folder.place(r.game);
    r.game.scenario.scriptFile = "none.txt";
    // Stands for a script loaded earlier. It must survive, so the file has to be read before the
    // old lines are cleared.
    r.game.scenario.scriptLines[0] = "kept";
    EXPECT_THROW(loadScript(r.game), FileError);
    EXPECT_EQ(r.game.scenario.scriptLines[0], "kept");
}

}  // namespace
}  // namespace vkr
