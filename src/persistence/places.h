// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the program keeps its own files: the saved games, their histories,
// the autosave and the slot names of a scenario, and config.ini. Each of these paths is built here,
// once.
//
// A program run from a folder it can write to keeps every file where it
// always has: the saves in the scenario's own folder, config.ini in the
// current folder, and lists only its own "scenaries". An installed program
// cannot write its folder: then it also lists the user's own scenaries, the
// saves of a scenario whose folder cannot be written go to the user's data
// folder, and config.ini to the user's config folder (the XDG base
// directories: $XDG_DATA_HOME/vkr, default ~/.local/share/vkr, and
// $XDG_CONFIG_HOME/vkr, default ~/.config/vkr).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/atomic_file.h"
#include "scenario/model.h"

namespace vkr {

// The scenario's saves folder: "saves" inside its folder, or
// <user data>/saves/<the key of its folder's place> when that cannot be
// written (or lies under the installed prefix).
std::filesystem::path savesFolder(const Scenario& scenario);
// Creates it when it is missing; a failure is left to the write that follows.
void makeSavesFolder(const Scenario& scenario);

// A saves folder that is a symbolic link is refused: no saved game is found
// in it, and a save into it fails saying so, so that no file it leads to is
// read, written or removed.
bool savesFolderIsALink(const Scenario& scenario);

// The saves in the user's own folder are for the user's eyes alone.
FileAccess savesAccess(const Scenario& scenario);

// Saves kept under the key of an earlier version, the scenario's name
// alone, are taken by the first scenario of that name that looks for its
// own under the key of its place: moved there once, at its start.
void moveEarlierSaves(const Scenario& scenario);

// The slot file of save slot 1, 2 or 3: svN.gms in the saves folder.
std::filesystem::path slotFile(const Scenario& scenario, int slot);

// The story so far beside slot 1, 2 or 3: svN.txt in the saves
// folder.
std::filesystem::path slotHistoryFile(const Scenario& scenario, int slot);

// The autosave, in the slot file's format, the story so far and the game
// window's look beside it: auto.gms, auto.txt and auto.look in the saves folder.
std::filesystem::path autosaveFile(const Scenario& scenario);
std::filesystem::path autosaveHistoryFile(const Scenario& scenario);
std::filesystem::path autosaveLookFile(const Scenario& scenario);

// The slot names: info.gmt in the saves folder.
std::filesystem::path slotNamesFile(const Scenario& scenario);

// config.ini: in the current folder, or in the user's config folder when the
// program's folder (the executable's) cannot be written.
std::filesystem::path configFile();
std::filesystem::path configFileOf(const std::filesystem::path& programFolder);
// Creates the folder config.ini goes into when it is missing (the user's,
// and the folders on the way to it, for their owner alone).
void makeConfigFolder();
// config.ini in the user's folder is for the user's eyes alone.
FileAccess configAccess();

// The "scenaries" folders the launcher lists: baseDir's own, and the user's
// <user data>/scenaries after it when baseDir cannot be written.
std::vector<std::filesystem::path> scenariesFolders(const std::string& baseDir);

// <user data> and <user config>: $XDG_DATA_HOME/vkr and $XDG_CONFIG_HOME/vkr,
// or their defaults under $HOME; nothing when neither is set.
std::optional<std::filesystem::path> userDataFolder();
std::optional<std::filesystem::path> userConfigFolder();

// The folder of the user's cache that a scenario archive is unpacked into:
// <user cache>/archives/<name>-<hash of the archive's canonical path>, with
// <user cache> $XDG_CACHE_HOME/vkr or ~/.cache/vkr; nothing when neither is
// set.
std::optional<std::filesystem::path> archiveCacheFolder(const std::filesystem::path& archive);

// The name a place is kept under in the user's folders: its readable name
// (at most 64 bytes of it), a hyphen and 16 hexadecimal digits of a hash of
// the place's canonical path, so that two places of one name keep apart:
// "Маяк-3f0c8a1d2b7e6954". The saves of a scenario whose folder cannot be
// written are kept under its folder's key, an unpacked archive under the
// archive's.
std::string placeKey(std::string_view readableName, const std::filesystem::path& place);

// The prefix the program is installed under, when its folder is
// <prefix>/lib/vkr as the install rules lay it out: nothing under it is
// ever written, whoever runs the program, root included.
std::optional<std::filesystem::path> installedPrefixOf(const std::filesystem::path& programFolder);

// The folder exists and this process may write into it. A folder nobody has
// write permission for counts as read-only for the super-user too, so that a
// read-only installation stays one whoever runs it.
bool canWrite(const std::filesystem::path& folder);

}  // namespace vkr
