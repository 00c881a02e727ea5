// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario/folders.h"
#include "test_support.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

using test::cp;

// Follows a file name from a scenario to a path on the host and back. programPath joins the name
// to the installation's folder with backslashes, while scenarioFile and hostPath turn such text
// into a real path, matching the names on disk. The Outside fixture adds neighbouring folders and
// links, to show which targets hostPath gives up as an empty path. The last tests cover reading
// files.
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
    // The result has the spelling found on disk, not the one asked for, and Cyrillic letters are
    // matched without regard to case as well.
    EXPECT_EQ(path, folder.dir() / "Картинки" / "Pic.JPG");
    EXPECT_EQ(scenarioFolderPath(scenario), folder.dir());
}

TEST(Paths, AFileIsNamedByItsPathInsideTheScenarioFolder) {
    const std::filesystem::path scenario = "/games/scenaries/Маяк";
    EXPECT_EQ(nameInScenario(scenario / "Картинки" / "фон.jpg", scenario), "Картинки\\фон.jpg");
    EXPECT_EQ(nameInScenario(scenario / "a.bmp", scenario), "a.bmp");
    // A file outside the scenario folder keeps only its last component, while one inside keeps its
    // subfolders, joined by backslashes.
    EXPECT_EQ(nameInScenario("/games/elsewhere/b.bmp", scenario), "b.bmp");
}

TEST(Paths, TrailingBlanksAndDotsAreIgnoredAsOnWindows) {
    test::ScenarioFolder folder;
    folder.writeBytes("pic.jpg", "x");
    const Scenario scenario = folder.scenario();
    EXPECT_TRUE(fileExists(scenarioFile(scenario, "pic.jpg ")));
    EXPECT_TRUE(fileExists(scenarioFile(scenario, "pic.jpg.")));
    // Only trailing characters are dropped: a leading blank is part of the name and makes it a
    // different file.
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
    // Slashes and backslashes may be mixed, and the scenario folder's own name is matched without
    // regard to case too. What follows it is looked up in this installation's folder.
    EXPECT_EQ(hostPath(scenario, "/old/place/scenaries\\GAME\\pics\\A.JPG"),
              folder.dir() / "pics" / "a.jpg");
    // Of no scenario folder: nothing; a relative text is taken in the scenario's folder.
    EXPECT_EQ(hostPath(scenario, "C:\\elsewhere\\a.jpg"), fs::path());
    EXPECT_EQ(hostPath(scenario, "/elsewhere/a.jpg"), fs::path());
    EXPECT_EQ(hostPath(scenario, "PICS\\A.JPG"), folder.dir() / "pics" / "a.jpg");
}

// A scenario in scenaries/game beside scenaries/other, and files outside both.
class Outside : public ::testing::Test {
  protected:
    // Writing own.bmp comes first because it creates pics, where two of the links go. Link targets
    // are relative to the folder holding the link: from pics, "../../.." climbs through game and
    // scenaries to the folder that holds outside.
    Outside() {
        folder_.writeBytes("pics/own.bmp", "x");
        fs::create_directories(scenaries() / "other");
        std::ofstream(scenaries() / "other" / "shared.bmp") << "x";
        fs::create_directories(outside());
        std::ofstream(outside() / "secret.bmp") << "x";
        fs::create_symlink("../../../outside/secret.bmp", folder_.dir() / "pics" / "out.bmp");
        fs::create_symlink("../../other/shared.bmp", folder_.dir() / "pics" / "in.bmp");
        fs::create_symlink("../../outside", folder_.dir() / "linked");
    }
    fs::path scenaries() const { return folder_.dir().parent_path(); }
    fs::path outside() const { return scenaries().parent_path() / "outside"; }
    // Takes a name the whole way, to program text and back to a host path, so ".." and links are
    // judged by hostPath.
    fs::path named(const std::string& name) const {
        return hostPath(scenario_, programPath(scenario_, name));
    }

    // Must stay declared before scenario_, whose initializer calls it; members are initialized in
    // order of declaration.
    test::ScenarioFolder folder_;
    Scenario scenario_ = folder_.scenario();
};

TEST_F(Outside, NothingOutsideTheScenariesFolderIsFound) {
    // The targets in these checks all exist, so an empty path means the place was refused and not
    // that the file was missing.
    EXPECT_EQ(named("..\\..\\outside\\secret.bmp"), fs::path());
    EXPECT_EQ(named("pics\\out.bmp"), fs::path());
    EXPECT_EQ(named("linked\\secret.bmp"), fs::path());
    EXPECT_EQ(named("..\\..\\outside"), fs::path());
    EXPECT_EQ(hostPath(scenario_, (outside() / "secret.bmp").string()), fs::path());
    // What is not there is not found either way.
    EXPECT_FALSE(fileExists(named("..\\..\\outside\\none.bmp")));
}

TEST_F(Outside, TheScenariosOwnFilesAndItsNeighboursAreFound) {
    EXPECT_EQ(named("pics\\own.bmp"), folder_.dir() / "pics" / "own.bmp");
    // The link's own path is returned, not its target's: links are followed to judge the place,
    // but the answer keeps the name asked for.
    EXPECT_EQ(named("pics\\in.bmp"), folder_.dir() / "pics" / "in.bmp");
    // Paths compare component by component, so the ".." must still be in the result.
    EXPECT_EQ(named("..\\other\\shared.bmp"), folder_.dir() / ".." / "other" / "shared.bmp");
}

// A scenario given by its path may lie in any folder: only its own is its.
TEST_F(Outside, AScenarioOutsideAScenariesFolderHasOnlyItsOwn) {
    // From here folder_.dir() names a folder that is gone. outside() still works, since it only
    // takes parents of the path's text.
    fs::rename(folder_.dir(), outside() / "game");
    std::ofstream(outside() / "neighbour.bmp") << "x";
    placeScenario(scenario_, outside() / "game");
    EXPECT_EQ(named("pics\\own.bmp"), outside() / "game" / "pics" / "own.bmp");
    // The neighbour exists, but a parent folder not named scenaries opens nothing beside the
    // scenario, unlike "..\\other" in the test above.
    EXPECT_EQ(named("..\\neighbour.bmp"), fs::path());
}

TEST(Paths, ReadFileGivesNothingForAFolder) {
    test::ScenarioFolder folder;
    EXPECT_FALSE(readFile(folder.dir()).has_value());
}

// The kernel's files claim no size: they are read to their end, and no
// further than the limit.
TEST(Paths, AFileThatClaimsNoSizeIsReadUpToTheLimit) {
    const TextFileRead whole = readTextFileUpTo("/proc/self/maps", 1 << 20);
    ASSERT_TRUE(whole.bytes.has_value());
    // Makes sure the file is longer than the limit of 100 used next, so that read has to run into
    // it.
    EXPECT_GT(whole.bytes->size(), 100u);
    const TextFileRead cut = readTextFileUpTo("/proc/self/maps", 100);
    EXPECT_TRUE(cut.tooLarge);
    // Past the limit nothing is returned, not even the first 100 bytes; tooLarge gives the reason.
    EXPECT_FALSE(cut.bytes.has_value());
    EXPECT_FALSE(readTextFileUpTo("/proc/self/no-such-file", 100).bytes.has_value());
}

}  // namespace
}  // namespace vkr
