// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A save written as one unit: the files of one saves folder that belong
// together (a slot file, the story beside it and the slot names; the
// autosave and its story) are replaced together, so that after a failure,
// or a kill at any moment, the folder holds the whole previous unit or the
// whole new one, never parts of both.
//
// The journal "save.journal" names the unit's files before anything else
// is written. Each new file goes beside its own as "<name>.new" and is
// flushed to the disk; a last line "commit" ends the journal, and from then
// on the unit counts as written: the new files are renamed over the old
// ones and the journal is removed. A journal left by a save that was
// killed is finished before the folder is touched again, by the next save
// or by finishInterruptedSave at the next start: without its "commit" the
// new files it names are removed, with it they are renamed into place.
// Nothing else in the folder is ever removed. Saves into one folder take
// turns, so that two players never mix their units.

#include <filesystem>
#include <vector>

#include "persistence/atomic_file.h"

namespace vkr {

struct SavedGame;
struct SavedHistory;

inline constexpr std::string_view kJournalFileName = "save.journal";
inline constexpr std::string_view kNewFileSuffix = ".new";

// The files, all in one folder, replaced together, or FileError naming the
// file that could not be written (a folder in the place of one of them
// changes nothing).
void writeSaveUnit(const std::vector<FileToWrite>& files, FileAccess access);

// Finishes what a killed save left in `folder`, as the module comment says;
// nothing when it left nothing. Errors are not reported: the next save
// reports its own.
void finishInterruptedSave(const std::filesystem::path& folder);

// A saved game, its history and the files that go with them (the slot
// names), as one unit.
void writeSavedGameFiles(const std::filesystem::path& slotFile, const SavedGame& game,
                         const std::filesystem::path& historyFile, const SavedHistory& history,
                         FileAccess access, const std::vector<FileToWrite>& alongside = {});

}  // namespace vkr
