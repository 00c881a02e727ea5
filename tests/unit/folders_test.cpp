// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/folders.h"

#include <gtest/gtest.h>

#include "interpreter/save_slots.h"
#include "persistence/places.h"
#include "scenario/paths.h"
#include "test_support.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;
using test::cp;

// Neither this nor the next name is valid UTF-8. A Linux file name is plain bytes, so such folders
// can be created as they are.
const std::string kMayak1251 = "\xCC\xE0\xFF\xEA";  // «Маяк» in Windows-1251
const std::string kMayak866 = "\x8C\xA0\xEF\xAA";   // and in DOS 866

// Keeps the order of the entries, so comparing the result checks the sorting as well as the names.
std::vector<std::string> namesOf(const std::vector<ScenarioEntry>& entries) {
    std::vector<std::string> names;
    for (const ScenarioEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST(ScenarioList, ListsTheFoldersOfBothPlacesByNameWithoutCase) {
    test::ScenarioFolder program("zeta");
    // The parent of a ScenarioFolder's dir() is the folder that gets listed, so these become
    // neighbours of "zeta".
    for (const std::string folder : {"Alpha", "avtostart", "Открытки"})
        fs::create_directories(program.dir().parent_path() / folder);
    // Lies beside the scenario folders and must be missing from the list.
    program.writeBytes("../readme.txt", "a file, not a folder");
    test::ScenarioFolder user("beta");
    fs::create_directories(user.dir().parent_path() / "маяк");

    const auto entries =
        listScenarioFolders({program.dir().parent_path(), user.dir().parent_path()});
    // The two places are merged into one order: "beta" from the second comes before "zeta" from
    // the first. "маяк" before "Открытки" shows that case is ignored, since by character codes the
    // capital О would come first.
    EXPECT_EQ(namesOf(entries),
              (std::vector<std::string>{"Alpha", "avtostart", "beta", "zeta", "маяк", "Открытки"}));
    // Entry 2 is "beta" and entry 3 is "zeta", so each name still leads to the place it came from.
    EXPECT_EQ(entries[2].location, user.dir());
    EXPECT_EQ(entries[3].location, program.dir());
}

TEST(ScenarioList, TheUsersFolderHidesTheProgramsOfTheSameName) {
    // The two names differ in case alone and count as the same. The folder of the place passed
    // second is the one kept.
    test::ScenarioFolder program("Маяк");
    test::ScenarioFolder user("маяк");
    const auto entries =
        listScenarioFolders({program.dir().parent_path(), user.dir().parent_path()});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].location, user.dir());
}

TEST(ScenarioList, ShowsNamesFromWindowsArchivesInRussianAndKeepsTheirBytes) {
    test::ScenarioFolder program(kMayak1251);
    // A DOS 866 name beside a Windows-1251 one, so the encoding has to be told for each name and
    // not once for the whole list.
    fs::create_directories(program.dir().parent_path() / ("\x90\xA8\xE1" + kMayak866));
    const auto entries = listScenarioFolders({program.dir().parent_path()});
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"Маяк", "РисМаяк"}));
    // The location keeps the bytes found on disk. A path made from the shown name would not open
    // this folder.
    EXPECT_EQ(entries[0].location, program.dir());
}

TEST(ScenarioList, AMissingFolderListsNothing) {
    // Neither a path that does not exist nor an empty one may throw; both simply add no entries.
    EXPECT_TRUE(listScenarioFolders({"/nonexistent/scenaries", ""}).empty());
}

TEST(ScenarioPlace, TakesTheFoldersShownNameAndTheFolderAboveIt) {
    Scenario scenario;
    // The slash at the end must not leave the folder's name empty. The test creates neither of its
    // two folders, so name and parent come from the path text.
    placeScenario(scenario, "/media/disk/игры/" + kMayak866 + "/");
    EXPECT_EQ(scenario.scenariesDir, "/media/disk/игры");
    // The model holds the name in Windows-1251, so DOS 866 bytes are converted on the way in.
    EXPECT_EQ(scenario.scenarioFolder.str(), cp("Маяк"));
    placeScenario(scenario, "/games/" + std::string(40, 'x'));
    // The name is cut to the 35 characters the field keeps: 40 were given.
    EXPECT_EQ(scenario.scenarioFolder.str(), std::string(35, 'x'));
}

TEST(ScenarioPlace, ARelativeFolderIsTakenFromTheCurrentOne) {
    Scenario scenario;
    // "." has no name of its own, so the path must be made absolute before it is split into parent
    // and name.
    placeScenario(scenario, ".");
    EXPECT_EQ(scenario.scenariesDir, fs::current_path().parent_path());
    EXPECT_EQ(scenario.scenarioFolder.str(),
              utf8ToCp1251(hostNameToUtf8(fs::current_path().filename().string())));
}

TEST(ScenarioPlace, AFolderNamedInWindows1251OpensWithItsFiles) {
    test::ScenarioFolder folder(kMayak1251);
    folder.writeBytes("title.gmt", "x");
    folder.writeBytes("\xF0\xE8\xF1.jpg", "x");  // рис.jpg in Windows-1251
    Scenario scenario = folder.scenario();
    placeScenario(scenario, folder.dir());
    EXPECT_EQ(scenarioFile(scenario, "title.gmt"), folder.dir() / "title.gmt");
    // The asked name differs in case from the file on disk, and the answer has the disk's
    // spelling, which a case-sensitive file system needs.
    EXPECT_EQ(scenarioFile(scenario, cp("Рис.JPG")), folder.dir() / "\xF0\xE8\xF1.jpg");
}

TEST(ScenarioPlace, AFolderNamedInDos866OpensByItsRussianName) {
    test::ScenarioFolder folder(kMayak866);
    folder.writeBytes("title.gmt", "x");
    Scenario scenario = folder.scenario();
    placeScenario(scenario, folder.dir());
    EXPECT_TRUE(fileExists(scenarioFile(scenario, "title.gmt")));
}

TEST(ScenarioPlace, AGivenTitleFileOpensItsFolder) {
    test::ScenarioFolder folder(kMayak1251);
    folder.writeBytes("Title.GMT", "x");
    // Lies beside the scenario folder, and its name merely begins like that of a title file.
    folder.writeBytes("../title.gmt.txt", "x");
    // The file's own name is accepted in the spelling it has on disk. In the last case the empty
    // part adds a slash at the end, which asks for a folder called title.gmt, and there is none.
    const struct {
        fs::path given;
        bool opens;
    } cases[] = {
        {folder.dir(), true},
        {folder.dir() / "Title.GMT", true},
        {folder.dir().parent_path() / "title.gmt.txt", false},
        {folder.dir() / "title.gmt" / "", false},
    };
    for (const auto& c : cases) {
        Scenario scenario = folder.scenario();
        // An empty optional means the scenario was opened; otherwise it holds the text of the
        // problem, which the next line prints if the check fails.
        const auto problem = placeGivenScenario(scenario, c.given);
        EXPECT_EQ(!problem, c.opens) << c.given << ": " << problem.value_or("");
        if (!c.opens) continue;
        EXPECT_EQ(scenario.scenarioFolder.str(), cp("Маяк")) << c.given;
        EXPECT_EQ(scenario.scenariesDir, folder.dir().parent_path()) << c.given;
    }
}

// A path text stored in a slot file names the program's own scenaries
// folder, so it reads back wherever the scenario is opened from.
TEST(ScenarioPlace, StoredPathTextsReadBackInEveryPlace) {
    test::ScenarioFolder program("Мой");
    test::ScenarioFolder user("Мой");
    test::ScenarioFolder portable("Мой");
    // The same picture is put in the three folders, so the path that comes back tells which folder
    // was searched.
    for (const auto* folder : {&program, &user, &portable})
        folder->writeBytes("pics/a.jpg", "x");
    Scenario inUsers = program.scenario();
    // The base folder is still the program's while the scenario's files are in the user's place.
    // The stored text is built from the first and read back from the second.
    placeScenario(inUsers, user.dir());
    const std::string stored = programPath(inUsers, cp("pics\\A.JPG"));
    // The text keeps the backslashes and capitals it was asked with; finding the real a.jpg is
    // left to hostPath().
    EXPECT_EQ(stored, program.baseDir() + cp("scenaries\\Мой\\pics\\A.JPG"));
    EXPECT_EQ(hostPath(inUsers, stored), user.dir() / "pics" / "a.jpg");

    EXPECT_EQ(hostPath(program.scenario(), stored), program.dir() / "pics" / "a.jpg");
    // This scenario has another base folder than the one in the stored text, and the text still
    // leads to its own picture.
    EXPECT_EQ(hostPath(portable.scenario(), stored), portable.dir() / "pics" / "a.jpg");
    Scenario elsewhere = portable.scenario();
    placeScenario(elsewhere, user.dir());
    EXPECT_EQ(hostPath(elsewhere, stored), user.dir() / "pics" / "a.jpg");
}

TEST(ScenarioPlace, AGameSavedInAFolderOpenedFromElsewhereLoadsItsPictures) {
    test::ScenarioFolder program("game");
    test::ScenarioFolder elsewhere("Моя игра");
    elsewhere.writeBytes("pics/a.bmp", "x");
    test::Recorded saving;
    // Recorded was made without a folder, so the base folder and the place are set by hand, here
    // and again for loading.
    saving.game.scenario.baseDir = program.baseDir();
    placeScenario(saving.game.scenario, elsewhere.dir());
    saving.game.scenario.backgroundPath = programPath(saving.game.scenario, "pics\\a.bmp");
    saving.game.saves.szslot = 1;
    saveGame(saving.game, saving.screen);
    // The saves go beside the scenario that was opened, not under the program's base folder.
    EXPECT_TRUE(fileExists(elsewhere.dir() / "saves" / "sv1.gms"));

    // A fresh game and screen, so the picture can only come from what was written to the slot
    // file.
    test::Recorded loading;
    // Lets the transcript give the picture as pics/a.bmp, relative to this folder.
    loading.screen.setScenarioFolder(elsewhere.dir());
    loading.game.scenario.baseDir = program.baseDir();
    placeScenario(loading.game.scenario, elsewhere.dir());
    loading.game.saves.szslot = 1;
    loadGame(loading.game, loading.screen);
    EXPECT_NE(loading.take().find("background: pics/a.bmp\n"), std::string::npos);
}

// An installed demo cannot be written: its games are saved in the user's data
// folder and load from there, pictures and all.
TEST(ScenarioPlace, AReadOnlyScenarioSavesAndLoadsInTheUsersDataFolder) {
    test::ScenarioFolder program("Маяк");
    program.writeBytes("pics/a.bmp", "x");
    // Its scenario is not played; it just lends a base folder to hold the user's data. The "data"
    // folder is not created here, so saving has to make it.
    test::ScenarioFolder user("unused");
    const std::string data = user.baseDir() + "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Must come after the picture is written, because without write permission no new entry, and
    // so no "saves" folder, can be made in the scenario.
    fs::permissions(program.dir(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    test::Recorded saving(&program);
    saving.game.scenario.backgroundPath = programPath(saving.game.scenario, "pics\\a.bmp");
    // Chooses slot 2 and gives the slot names, so saveGame() writes sv2.gms without szslot being
    // set here.
    saveSlotChosen(saving.game, saving.screen, 2, {"A", "B", "C"});
    saveGame(saving.game, saving.screen);
    // placeKey() takes both the shown name and the folder, and the test builds the path with the
    // same function the saves are looked up by.
    const fs::path saves = fs::path(data) / "vkr" / "saves" / placeKey("Маяк", program.dir());
    EXPECT_TRUE(fileExists(saves / "sv2.gms"));
    EXPECT_TRUE(fileExists(saves / "info.gmt"));
    EXPECT_FALSE(fs::exists(program.dir() / "saves"));

    test::Recorded loading(&program);
    // The new game must find the saves in the data folder by itself, as nothing tells it where
    // they went.
    EXPECT_TRUE(hasSavedGame(loading.game.scenario));
    loading.game.saves.szslot = 2;
    loadGame(loading.game, loading.screen);
    EXPECT_NE(loading.take().find("background: pics/a.bmp\n"), std::string::npos);
    // Entries of a folder can be removed only while it is writable, so the owner's permission
    // comes back before program goes out of scope.
    fs::permissions(program.dir(), fs::perms::owner_write, fs::perm_options::add);
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vkr
