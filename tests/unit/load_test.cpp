#include "interpreter/load.h"

#include <gtest/gtest.h>

#include "scenario/errors.h"
#include "test_support.h"

namespace vkr {
namespace {

const std::string kTitle =
    "Заголовок\nclRed\n2.0\n255\nАвтор\nХудожник\nМузыка\nclSilver\nscript.txt\n1\n0\n1.1\n1\n5\n";

TEST(FullLoad, FillsTheModelFromTheFourFiles) {
    test::ScenarioFolder folder;
    folder.write("title.gmt", kTitle);
    folder.write("script.txt", "тек  Первая\nком skipped\nтек  Вторая\n");
    folder.write("inventory.gmt", " 04  000002 Свеча\nГорит.\ncandle.bmp\n\n");
    folder.write("variables.gmt", "10 000009\n");
    test::Recorded r;
    folder.place(r.game);
    loadScenario(r.game, r.screen);

    const Scenario& s = r.game.scenario;
    EXPECT_EQ(s.title.str(), test::cp("Заголовок"));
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
    folder.write("title.gmt", "Заголовок\nclRed\n2.0\nclRed \n");
    folder.write("script.txt", "тек  x\n");
    test::Recorded r;
    folder.place(r.game);
    EXPECT_THROW(loadScenario(r.game, r.screen), ConversionError);
    EXPECT_EQ(r.game.scenario.gameVersion.str(), "2.0");
    EXPECT_EQ(r.game.scenario.titleColor, 0x0000FFu);
    EXPECT_TRUE(r.game.scenario.scriptLines[0].empty());
    EXPECT_EQ(r.take(), "");
}

TEST(ScriptLoad, AMissingScriptIsAFileErrorAndChangesNothing) {
    test::ScenarioFolder folder;
    test::Recorded r;
    folder.place(r.game);
    r.game.scenario.scriptFile = "none.txt";
    r.game.scenario.scriptLines[0] = "kept";
    EXPECT_THROW(loadScript(r.game), FileError);
    EXPECT_EQ(r.game.scenario.scriptLines[0], "kept");
}

}  // namespace
}  // namespace vkr
