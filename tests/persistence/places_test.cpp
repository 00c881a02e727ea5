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
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
        fs::remove_all(root_);
    }

    fs::path program() const { return root_ / "program"; }
    fs::path scenarioDir() const { return program() / "scenaries" / "Маяк"; }
    fs::path usersSaves() const { return root_ / "data" / "vkr" / "saves" / "Маяк"; }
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
    fs::create_directory(scenarioDir() / "Saves");
    makeReadOnly(scenarioDir());
    EXPECT_EQ(slotFile(scenario_, 3), scenarioDir() / "Saves" / "sv3.gms");
    makeReadOnly(scenarioDir() / "Saves");
    EXPECT_EQ(slotFile(scenario_, 3), usersSaves() / "sv3.gms");
}

TEST_F(Places, AMissingScenarioFolderIsNoReasonToMove) {
    scenario_.scenarioFolder = "none";
    EXPECT_EQ(savesFolder(scenario_), program() / "scenaries" / "none" / "saves");
}

TEST_F(Places, TheUsersFoldersDefaultToTheHomeFolder) {
    const Variable home("HOME", "/home/someone");
    const Variable noData("XDG_DATA_HOME", std::nullopt);
    const Variable relativeConfig("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userDataFolder(), fs::path("/home/someone/.local/share/vkr"));
    EXPECT_EQ(userConfigFolder(), fs::path("/home/someone/.config/vkr"));
    const Variable noHome("HOME", std::nullopt);
    EXPECT_EQ(userDataFolder(), std::nullopt);
}

TEST_F(Places, ConfigGoesToTheUsersConfigFolderOnlyForAReadOnlyProgram) {
    EXPECT_EQ(configFileOf(program()), fs::current_path() / "config.ini");
    makeReadOnly(program());
    EXPECT_EQ(configFileOf(program()), root_ / "config" / "vkr" / "config.ini");
}

TEST_F(Places, TheUsersScenariosAreListedOnlyBesideAReadOnlyProgram) {
    const std::string base = program().string() + "/";
    EXPECT_EQ(scenariesFolders(base), std::vector<fs::path>{program() / "scenaries"});
    makeReadOnly(program());
    EXPECT_EQ(scenariesFolders(base),
              (std::vector<fs::path>{program() / "scenaries", root_ / "data/vkr/scenaries"}));
}

TEST_F(Places, AFolderNobodyMayWriteIsReadOnlyForEveryone) {
    EXPECT_TRUE(canWrite(program()));
    EXPECT_FALSE(canWrite(program() / "none"));
    std::ofstream(program() / "file") << "x";
    EXPECT_FALSE(canWrite(program() / "file"));
    makeReadOnly(program());
    EXPECT_FALSE(canWrite(program()));
}

}  // namespace
}  // namespace vkr
