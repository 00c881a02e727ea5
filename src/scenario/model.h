// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The loaded scenario: where its files lie, its title header, its script,
// items and variables, the player's name and the paths a saved game keeps.
// Texts are Windows-1251 (see text.h); baseDir is a host path in UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "scenario/text.h"

namespace vkr {

constexpr int kScriptLines = 1000;
constexpr int kItems = 100;
constexpr int kVariables = 100;

struct Item {
    Bounded<20> name;
    int32_t count = 0;
    Bounded<200> description;
    Bounded<200> picture;
    bool operator==(const Item&) const = default;
};

struct Scenario {
    std::string baseDir;  // the executable's folder, ending in '/'
    Bounded<35> scenarioFolder;
    // The host folder that holds scenarioFolder, where that is not
    // baseDir + "scenaries" (the user's own scenaries, a folder the program
    // was given); empty otherwise. Path texts keep naming baseDir (paths.h).
    std::filesystem::path scenariesDir;
    // The folder that a copy of a scenario made of links to its files (an
    // editor's check of files not saved yet) stands for: what those links
    // lead to lies in the copy's reach (paths.h). Empty otherwise.
    std::filesystem::path linkedFrom;
    Bounded<20> scriptFile;

    Bounded<100> title;
    uint32_t titleColor = 0;
    Bounded<20> gameVersion;
    uint32_t versionColor = 0;
    Bounded<40> credit1;
    Bounded<60> credit2;
    Bounded<40> credit3;
    uint32_t creditColor = 0;
    Bounded<5> requiredVersion;

    std::array<std::string, kScriptLines> scriptLines;
    std::array<Item, kItems> items;
    std::array<int32_t, kVariables> variables{};

    Bounded<20> playerName{"inkognito"};
    Bounded<200> backgroundPath;
    Bounded<200> picturePath;
    Bounded<200> musicPath;
    Bounded<100> reservedText;
};

}  // namespace vkr
