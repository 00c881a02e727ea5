// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/paths.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

TEST(Paths, TheProgramPathIsBuiltTheWindowsWay) {
    test::ScenarioFolder folder("demo");
    Scenario scenario = folder.scenario();
    scenario.scenarioFolder = "demo";
    EXPECT_EQ(programPath(scenario, "pics\\a.jpg"),
              folder.baseDir() + "scenaries\\demo\\pics\\a.jpg");
}

TEST(Paths, NamesMatchEachComponentWithoutRegardToCase) {
    test::ScenarioFolder folder("Demo");
    folder.writeBytes("Картинки/Pic.JPG", "x");
    Scenario scenario = folder.scenario();
    scenario.scenarioFolder = "demo";
    const auto path = scenarioFile(scenario, cp("картинки\\pic.jpg"));
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(path, folder.dir() / "Картинки" / "Pic.JPG");
    EXPECT_EQ(scenarioFolderPath(scenario), folder.dir());
}

TEST(Paths, AFileIsNamedByItsPathInsideTheScenarioFolder) {
    const std::filesystem::path scenario = "/games/scenaries/Маяк";
    EXPECT_EQ(nameInScenario(scenario / "Картинки" / "фон.jpg", scenario), "Картинки\\фон.jpg");
    EXPECT_EQ(nameInScenario(scenario / "a.bmp", scenario), "a.bmp");
    EXPECT_EQ(nameInScenario("/games/elsewhere/b.bmp", scenario), "b.bmp");
}

TEST(Paths, TrailingBlanksAndDotsAreIgnoredAsOnWindows) {
    test::ScenarioFolder folder;
    folder.writeBytes("pic.jpg", "x");
    const Scenario scenario = folder.scenario();
    EXPECT_TRUE(fileExists(scenarioFile(scenario, "pic.jpg ")));
    EXPECT_TRUE(fileExists(scenarioFile(scenario, "pic.jpg.")));
    EXPECT_FALSE(fileExists(scenarioFile(scenario, " pic.jpg")));
}

TEST(Paths, AMissingFileOrTheFolderItselfDoesNotExist) {
    test::ScenarioFolder folder;
    const Scenario scenario = folder.scenario();
    EXPECT_FALSE(fileExists(scenarioFile(scenario, "none.bmp")));
    EXPECT_FALSE(fileExists(scenarioFile(scenario, "")));
    EXPECT_FALSE(fileExists(scenarioFile(scenario, "sub\\none.bmp")));
}

TEST(Paths, APathOfAnotherInstallationIsTakenRelativeToThisOne) {
    test::ScenarioFolder folder;
    folder.writeBytes("pics/a.jpg", "x");
    const Scenario scenario = folder.scenario();
    EXPECT_EQ(hostPath(scenario, "C:\\Games\\VKR\\scenaries\\game\\pics\\a.jpg"),
              folder.dir() / "pics" / "a.jpg");
    EXPECT_EQ(hostPath(scenario, "/old/place/scenaries\\GAME\\pics\\A.JPG"),
              folder.dir() / "pics" / "a.jpg");
    EXPECT_EQ(hostPath(scenario, "C:\\elsewhere\\a.jpg"), "C:/elsewhere/a.jpg");
}

TEST(Paths, ReadFileGivesNothingForAFolder) {
    test::ScenarioFolder folder;
    EXPECT_FALSE(readFile(folder.dir()).has_value());
}

}  // namespace
}  // namespace vkr
