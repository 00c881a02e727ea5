// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "environment.h"
#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

using Variable = test::EnvironmentVariable;

// A program folder with scenaries/Маяк, and the user's data and config
// folders, in a fresh temporary folder.
class Places : public ::testing::Test {
  protected:
    // The members are set up in the order they are declared, so root_ must stay before data_ and
    // config_, whose values are built from it. Both variables point into root_, which keeps the
    // tests away from the real user's folders. The scenario's folder name is stored in CP1251,
    // while the paths here use UTF-8.
    Places()
        : root_(fs::temp_directory_path() /
                ("vkr-places-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          data_("XDG_DATA_HOME", (root_ / "data").string()),
          config_("XDG_CONFIG_HOME", (root_ / "config").string()) {
        fs::create_directories(scenarioDir());
        scenario_.baseDir = program().string() + "/";
        scenario_.scenarioFolder = utf8ToCp1251("Маяк");
    }
    ~Places() override {
        // Entries of a folder without write permission cannot be removed by an ordinary user, so
        // the folders get their owner's rights back before remove_all. The walk can enter them
        // because makeReadOnly leaves read and search permission.
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
        fs::remove_all(root_);
    }

    fs::path program() const { return root_ / "program"; }
    fs::path scenarioDir() const { return program() / "scenaries" / "Маяк"; }
    // The expected path is built with placeKey itself; the form of the key has a test of its own.
    fs::path usersSaves() const {
        return root_ / "data" / "vkr" / "saves" / placeKey("Маяк", scenarioDir());
    }
    // Replaces the whole mode with 0555: listing and entering still work, but nobody has a write
    // bit.
    static void makeReadOnly(const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }

    const fs::path root_;
    Variable data_;
    Variable config_;
    Scenario scenario_;
};

TEST_F(Places, AWritableScenarioKeepsItsSavesInItsOwnFolder) {
    EXPECT_EQ(savesFolder(scenario_), scenarioDir() / "saves");
    EXPECT_EQ(slotFile(scenario_, 2), scenarioDir() / "saves" / "sv2.gms");
    EXPECT_EQ(slotNamesFile(scenario_), scenarioDir() / "saves" / "info.gmt");
    makeSavesFolder(scenario_);
    EXPECT_TRUE(directoryExists(scenarioDir() / "saves"));
    // Working out the paths and making the saves folder must not create the user's data folder as
    // a side effect.
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

TEST_F(Places, AReadOnlyScenarioSavesIntoTheUsersDataFolder) {
    makeReadOnly(scenarioDir());
    EXPECT_FALSE(canWrite(scenarioDir()));
    EXPECT_EQ(savesFolder(scenario_), usersSaves());
    EXPECT_EQ(slotFile(scenario_, 1), usersSaves() / "sv1.gms");
    EXPECT_EQ(slotNamesFile(scenario_), usersSaves() / "info.gmt");
    makeSavesFolder(scenario_);
    EXPECT_TRUE(directoryExists(usersSaves()));
    EXPECT_FALSE(fs::exists(scenarioDir() / "saves"));
}

TEST_F(Places, AWritableSavesFolderInAReadOnlyScenarioStays) {
    // The capital letter is on purpose: a folder already there is found whatever its case, and the
    // path keeps its spelling from the disk.
    fs::create_directory(scenarioDir() / "Saves");
    makeReadOnly(scenarioDir());
    EXPECT_EQ(slotFile(scenario_, 3), scenarioDir() / "Saves" / "sv3.gms");
    // Once the saves folder cannot be written either, the slot's path changes to the user's
    // folder, so the choice follows the permissions at the time of the call.
    makeReadOnly(scenarioDir() / "Saves");
    EXPECT_EQ(slotFile(scenario_, 3), usersSaves() / "sv3.gms");
}

// A copy of the scenario elsewhere, as root's of the demo, read-only too.
TEST_F(Places, TwoReadOnlyScenariosOfOneNameKeepTheirSavesApart) {
    const fs::path copy = root_ / "copy" / "scenaries" / "Маяк";
    fs::create_directories(copy);
    // Both scenarios have the same folder name and differ only in baseDir, so the path must be
    // what tells their keys apart.
    Scenario other = scenario_;
    other.baseDir = (root_ / "copy").string() + "/";
    makeReadOnly(scenarioDir());
    makeReadOnly(copy);
    const fs::path saves = savesFolder(scenario_);
    EXPECT_EQ(saves, usersSaves());
    EXPECT_EQ(savesFolder(other), root_ / "data/vkr/saves" / placeKey("Маяк", copy));
    EXPECT_NE(savesFolder(other), saves);
}

TEST_F(Places, APlaceIsKeptUnderItsNameAndAHashOfItsCanonicalPath) {
    const std::string key = placeKey("Маяк", scenarioDir());
    // 17 is a hyphen and 16 hex digits. "Маяк" takes 8 bytes in UTF-8, so the digits start at byte
    // 9.
    ASSERT_EQ(key.size(), std::string("Маяк").size() + 17);
    EXPECT_TRUE(key.starts_with("Маяк-"));
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 9), std::string::npos);
    // The same folder reached by a roundabout path gives the same key; another folder under the
    // same name gives a different one.
    EXPECT_EQ(placeKey("Маяк", scenarioDir() / ".." / "Маяк" / "."), key);
    EXPECT_NE(placeKey("Маяк", program()), key);
    // A long name is cut at a character's start.
    const std::string cut = placeKey(std::string(33, 'x') + "жжжжжжжжжжжжжжжж", program());
    // 33 one-byte letters and 15 two-byte ones make 63 bytes. The sixteenth would bring the name
    // to 65, and it is dropped whole, not cut in half.
    EXPECT_EQ(cut.substr(0, cut.size() - 17), std::string(33, 'x') + "жжжжжжжжжжжжжжж");
}

// Saves an earlier version kept under the scenario's name alone go to the
// first scenario of that name that starts, once, and are its owner's alone.
TEST_F(Places, SavesUnderTheEarlierKeyAreMovedOnce) {
    const fs::path earlier = root_ / "data/vkr/saves/Маяк";
    fs::create_directories(earlier);
    fs::permissions(root_ / "data/vkr", fs::perms(0755));
    std::ofstream(earlier / "sv1.gms") << "saved";
    // The move concerns saves that go to the user's folder, so the scenario has to be read-only
    // here.
    makeReadOnly(scenarioDir());
    moveEarlierSaves(scenario_);
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_EQ(readFile(usersSaves() / "sv1.gms"), "saved");
    EXPECT_EQ(fs::status(usersSaves()).permissions(), fs::perms(0700));
    // Added after the move, this file shows that a second call, with no earlier folder left,
    // leaves the present saves alone.
    std::ofstream(usersSaves() / "sv2.gms") << "kept";
    moveEarlierSaves(scenario_);
    EXPECT_EQ(readFile(usersSaves() / "sv2.gms"), "kept");
}

TEST_F(Places, TheUsersFoldersTheProgramMakesAreItsOwnersAlone) {
    // This folder exists beforehand with wider permissions, so makeSavesFolder has to narrow it
    // too, not just the folders it creates.
    fs::create_directories(root_ / "data" / "vkr");
    fs::permissions(root_ / "data" / "vkr", fs::perms(0755));
    makeReadOnly(scenarioDir());
    EXPECT_EQ(savesAccess(scenario_), FileAccess::OwnerOnly);
    makeSavesFolder(scenario_);
    for (const fs::path& folder : {root_ / "data/vkr", root_ / "data/vkr/saves", usersSaves()})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700)) << folder;
    // The user's data folder itself was there already: it is the user's, as it stands.
    EXPECT_NE(fs::status(root_ / "data").permissions(), fs::perms(0700));
}

TEST_F(Places, SavesInTheScenariosOwnFolderAreAsTheUmaskGives) {
    EXPECT_EQ(savesAccess(scenario_), FileAccess::AsUmaskGives);
}

TEST(InstalledPrefix, IsWhatHoldsTheProgramsFolderAsInstalled) {
    // The folder must end in lib/vkr, and the prefix is what stands before that. A slash at the
    // end does no harm, but whole names are compared, so "vkr2" does not match.
    EXPECT_EQ(installedPrefixOf("/usr/lib/vkr"), fs::path("/usr"));
    EXPECT_EQ(installedPrefixOf("/opt/vkr-1.1/lib/vkr/"), fs::path("/opt/vkr-1.1"));
    EXPECT_EQ(installedPrefixOf("/usr/lib/vkr2"), std::nullopt);
    EXPECT_EQ(installedPrefixOf("/home/someone/vkr/build"), std::nullopt);
}

// A folder that is not there cannot be written, yet it must not count as read-only: the path stays
// inside the scenario.
TEST_F(Places, AMissingScenarioFolderIsNoReasonToMove) {
    scenario_.scenarioFolder = "none";
    EXPECT_EQ(savesFolder(scenario_), program() / "scenaries" / "none" / "saves");
}

TEST_F(Places, TheUsersFoldersDefaultToTheHomeFolder) {
    // These objects cover the fixture's values until the test ends. They are destroyed last to
    // first, so HOME, set twice here, goes back to "/home/someone" and then to what it was before
    // the test.
    const Variable home("HOME", "/home/someone");
    const Variable noData("XDG_DATA_HOME", std::nullopt);
    // XDG base directories must be absolute, so a relative value is treated as if it were not set.
    const Variable relativeConfig("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userDataFolder(), fs::path("/home/someone/.local/share/vkr"));
    EXPECT_EQ(userConfigFolder(), fs::path("/home/someone/.config/vkr"));
    const Variable noHome("HOME", std::nullopt);
    // With neither XDG_DATA_HOME nor HOME there is nothing to build a path from, and the result is
    // empty, not a guess.
    EXPECT_EQ(userDataFolder(), std::nullopt);
}

TEST_F(Places, ConfigGoesToTheUsersConfigFolderOnlyForAReadOnlyProgram) {
    // For a writable program the file is looked for in the current folder, not in the program's.
    EXPECT_EQ(configFileOf(program()), fs::current_path() / "config.ini");
    makeReadOnly(program());
    EXPECT_EQ(configFileOf(program()), root_ / "config" / "vkr" / "config.ini");
}

TEST_F(Places, TheUsersScenariosAreListedOnlyBesideAReadOnlyProgram) {
    const std::string base = program().string() + "/";
    EXPECT_EQ(scenariesFolders(base), std::vector<fs::path>{program() / "scenaries"});
    makeReadOnly(program());
    // The program's folder comes first, and the user's is listed though it does not exist yet.
    EXPECT_EQ(scenariesFolders(base),
              (std::vector<fs::path>{program() / "scenaries", root_ / "data/vkr/scenaries"}));
}

TEST_F(Places, AFolderNobodyMayWriteIsReadOnlyForEveryone) {
    EXPECT_TRUE(canWrite(program()));
    // A missing path and a plain file both give false: the question is whether files can be put
    // into a folder.
    EXPECT_FALSE(canWrite(program() / "none"));
    std::ofstream(program() / "file") << "x";
    EXPECT_FALSE(canWrite(program() / "file"));
    makeReadOnly(program());
    EXPECT_FALSE(canWrite(program()));
}

}  // namespace
}  // namespace vkr
