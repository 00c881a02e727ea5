// SPDX-License-Identifier: GPL-2.0-or-later
// Saving and loading a slot as the launcher's timers do, on slot files the
// tests write: what a load shows, which files are refused, and what a failed
// save leaves behind.

#include "interpreter/save_slots.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "disk_faults.h"
#include "environment.h"
#include "persistence/places.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A game saved with its music named, in slot 1 of `folder`.
void writeSlotWithMusic(const test::ScenarioFolder& folder, const std::string& music) {
    SavedGame saved;
    saved.tpos = 4;
    saved.musicPath = programPath(folder.scenario(), music);
    folder.writeBytes("saves/sv1.gms", writeSlotFile(saved));
}

struct StoredMusicCase {
    const char* name;
    bool playMusic;
    bool fileThere;
    const char* expected;  // the music lines of the transcript
};

class StoredMusic : public ::testing::TestWithParam<StoredMusicCase> {};

TEST_P(StoredMusic, IsOpenedOnlyWithMusicOnAndReportedMissingOnlyThen) {
    test::ScenarioFolder folder;
    if (GetParam().fileThere) folder.writeBytes("theme.mid", "x");
    writeSlotWithMusic(folder, "theme.mid");
    test::Recorded r(&folder);
    r.game.options.playMusic = GetParam().playMusic;
    r.game.saves.szslot = 1;
    loadGame(r.game, r.screen);
    std::string music;
    const std::string transcript = r.take();
    for (std::size_t start = 0; start < transcript.size();) {
        const std::size_t end = transcript.find('\n', start);
        const std::string line = transcript.substr(start, end - start);
        if (line.starts_with("music: ") || contains(line, "Музыкальный")) music += line + "\n";
        start = end + 1;
    }
    EXPECT_EQ(music, GetParam().expected);
    EXPECT_TRUE(contains(transcript, "message: Игра успешно загружена"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMusic,
    ::testing::Values(StoredMusicCase{"OffAndMissing", false, false, "music: file theme.mid\n"},
                      StoredMusicCase{"OffAndThere", false, true, "music: file theme.mid\n"},
                      StoredMusicCase{"OnAndMissing", true, false,
                                      "message: Ошибка! Музыкальный файл не найден.\n"},
                      StoredMusicCase{
                          "OnAndThere", true, true,
                          "music: file theme.mid\nmusic: opened\nmusic: playing, repeating\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class StoredOutsideTheScript : public ::testing::TestWithParam<int32_t> {};

TEST_P(StoredOutsideTheScript, IsRefusedAsDamagedAndChangesNothing) {
    test::ScenarioFolder folder;
    SavedGame saved;
    saved.tpos = GetParam();
    saved.playerName = "saved";
    folder.writeBytes("saves/sv1.gms", writeSlotFile(saved));
    test::Recorded r(&folder);
    r.game.interp.tpos = 7;
    r.game.scenario.playerName = "playing";
    r.game.saves.szslot = 1;
    EXPECT_THROW(loadGame(r.game, r.screen), FileError);
    EXPECT_EQ(r.take(), "message: Загружаю\n");
    EXPECT_EQ(r.game.interp.tpos, 7);
    EXPECT_EQ(r.game.scenario.playerName.str(), "playing");
}

INSTANTIATE_TEST_SUITE_P(Positions, StoredOutsideTheScript,
                         ::testing::Values(INT32_MIN, -3, 1000, INT32_MAX));

namespace fs = std::filesystem;

// A game in slot 1 of its scenario, whose save writes the slot file, its
// history and the slot names; `mark` tells one game and its names from another.
class SavingGame {
  public:
    explicit SavingGame(const test::ScenarioFolder& folder) : r_(&folder) {
        r_.game.saves.szslot = 1;
    }

    // Saves the game marked `mark` as the launcher's timer does, with the
    // names typed first; the error's text, or nothing when it saved.
    std::optional<std::string> save(const std::string& mark) {
        r_.game.scenario.playerName = mark;
        // Long script lines make the slot file some pages long.
        for (auto& line : r_.game.scenario.scriptLines)
            line = mark + std::string(20, 'x');
        try {
            saveSlotChosen(r_.game, r_.screen, 1, {mark, mark + " 2", mark + " 3"});
            saveGame(r_.game, r_.screen);
            return std::nullopt;
        } catch (const FileError& error) {
            return error.what();
        }
    }

    // The mark of the game in the slot file and the mark of the stored names,
    // "" for a file that is not there.
    std::pair<std::string, std::string> stored() const {
        const auto slot = readFile(slotFile(r_.game.scenario, 1));
        const auto names = readFile(slotNamesFile(r_.game.scenario));
        return {slot ? readSlotFile(*slot).playerName.str() : "",
                names ? readSlotNames(*names)[0].str() : ""};
    }

    fs::path savesFolder() const { return vkr::savesFolder(r_.game.scenario); }

    std::set<std::string> savesFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(savesFolder()))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    test::Recorded r_;
};

using Pair = std::pair<std::string, std::string>;

bool names(const std::optional<std::string>& error, const std::string& part) {
    return error && contains(*error, part);
}

TEST(SaveGame, WritesTheSlotFileItsHistoryAndTheNames) {
    test::ScenarioFolder folder;
    SavingGame game(folder);
    EXPECT_EQ(game.save("one"), std::nullopt);
    EXPECT_EQ(game.stored(), Pair("one", "one"));
    EXPECT_EQ(game.savesFiles(), (std::set<std::string>{"info.gmt", "sv1.gms", "sv1.txt"}));
}

// Filled up to every page of the save in turn, a disk that runs out of room
// while the slot file, its history or the names are written leaves them all
// as they were.
TEST(SaveGame, ADiskThatFillsUpLeavesTheOldPairOrTheNewOne) {
    const test::SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "no memory disk can be mounted here";
    const test::ScenarioFolder folder("game", disk.folder());
    SavingGame game(folder);
    ASSERT_EQ(game.save("old"), std::nullopt);

    bool slotFailed = false, namesFailed = false, saved = false;
    for (std::uintmax_t left = 0; !saved; left += 4096) {
        ASSERT_LT(left, 1u << 20) << "the save never went through";
        std::optional<std::string> error;
        {
            const test::DiskFiller filler(folder.dir(), left);
            error = game.save("new");
        }
        const auto [slot, names] = game.stored();
        EXPECT_EQ(slot, names) << "left " << left << ": " << error.value_or("saved");
        EXPECT_EQ(slot, error ? "old" : "new") << "left " << left;
        EXPECT_EQ(game.savesFiles(), (std::set<std::string>{"info.gmt", "sv1.gms", "sv1.txt"}));
        slotFailed |= vkr::names(error, "sv1.gms\": на диске нет места");
        namesFailed |= vkr::names(error, "info.gmt\": на диске нет места");
        saved = !error;
        if (error) continue;
        ASSERT_EQ(game.save("old"), std::nullopt);
    }
    EXPECT_TRUE(slotFailed);
    EXPECT_TRUE(namesFailed);
}

TEST(SaveGame, ASlotFileThatCannotBeWrittenLeavesTheNamesAlone) {
    test::ScenarioFolder folder;
    SavingGame game(folder);
    ASSERT_EQ(game.save("old"), std::nullopt);
    std::optional<std::string> error;
    {
        const test::FileSizeLimit limit(1024);
        error = game.save("new");
    }
    EXPECT_TRUE(vkr::names(error, "sv1.gms\": файл слишком велик.")) << error.value_or("saved");
    EXPECT_EQ(game.stored(), Pair("old", "old"));
}

// The names cannot replace a folder: the slot file, already in place, gets
// its previous game back.
TEST(SaveGame, NamesThatCannotBeReplacedGiveTheSlotFileItsPreviousGameBack) {
    test::ScenarioFolder folder;
    SavingGame game(folder);
    ASSERT_EQ(game.save("old"), std::nullopt);
    fs::remove(game.savesFolder() / "info.gmt");
    fs::create_directory(game.savesFolder() / "info.gmt");
    const auto error = game.save("new");
    EXPECT_TRUE(vkr::names(error, "info.gmt\": на этом месте находится папка."))
        << error.value_or("saved");
    EXPECT_EQ(game.stored().first, "old");
    EXPECT_EQ(game.savesFiles(), (std::set<std::string>{"info.gmt", "sv1.gms", "sv1.txt"}));
}

// Said by the Save button itself, which then arms nothing.
TEST(SaveGame, SavesTakenByAFileSaySo) {
    test::ScenarioFolder folder;
    folder.writeBytes("saves", "not a folder");
    SavingGame game(folder);
    const auto error = game.save("new");
    EXPECT_TRUE(vkr::names(error, "info.gmt\": на месте папки \"saves\" находится файл."))
        << error.value_or("saved");
    EXPECT_EQ(readFile(folder.dir() / "saves"), "not a folder");
    test::ScenarioFolder other;
    other.writeBytes("saves", "not a folder");
    test::Recorded r(&other);
    EXPECT_THROW(saveSlotChosen(r.game, r.screen, 2, {"a", "b", "c"}), FileError);
    EXPECT_EQ(r.game.saves.szslot, 0);
    EXPECT_EQ(r.take(), "");
}

// With no user's folder for the saves to go to instead.
TEST(SaveGame, AReadOnlyDiskChangesNothing) {
    const test::EnvironmentVariable noHome("HOME", std::nullopt);
    const test::EnvironmentVariable noData("XDG_DATA_HOME", std::nullopt);
    const test::SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "no memory disk can be mounted here";
    const test::ScenarioFolder folder("game", disk.folder());
    SavingGame game(folder);
    ASSERT_EQ(game.save("old"), std::nullopt);
    ASSERT_TRUE(disk.makeReadOnly());
    const auto error = game.save("new");
    EXPECT_TRUE(vkr::names(error, "sv1.gms\": диск доступен только для чтения."))
        << error.value_or("saved");
    EXPECT_EQ(game.stored(), Pair("old", "old"));
}

// A folder where the slot file should be: a save says so and leaves it, a load finds no
// saved game there.
TEST(SaveGame, AFolderInPlaceOfTheSlotFileIsLeftAlone) {
    test::ScenarioFolder folder;
    fs::create_directories(folder.dir() / "saves" / "sv1.gms");
    SavingGame game(folder);
    const auto error = game.save("new");
    EXPECT_TRUE(vkr::names(error, "sv1.gms\": на этом месте находится папка."))
        << error.value_or("saved");
    EXPECT_TRUE(fs::is_directory(folder.dir() / "saves" / "sv1.gms"));
    EXPECT_EQ(game.savesFiles(), std::set<std::string>{"sv1.gms"});

    test::Recorded r(&folder);
    r.game.saves.szslot = 1;
    loadGame(r.game, r.screen);
    EXPECT_EQ(r.take(), "message: Загружаю\n");
}

// A slot file that is a link: the save puts a file of its own in the link's place and
// leaves what the link pointed at as it was.
TEST(SaveGame, ASlotFileThatIsALinkIsReplacedAndItsTargetKept) {
    test::ScenarioFolder folder;
    folder.writeBytes("elsewhere.txt", "not a saved game");
    fs::create_directories(folder.dir() / "saves");
    fs::create_symlink(folder.dir() / "elsewhere.txt", folder.dir() / "saves" / "sv1.gms");
    SavingGame game(folder);
    ASSERT_EQ(game.save("new"), std::nullopt);
    EXPECT_FALSE(fs::is_symlink(folder.dir() / "saves" / "sv1.gms"));
    EXPECT_EQ(game.stored(), Pair("new", "new"));
    EXPECT_EQ(readFile(folder.dir() / "elsewhere.txt"), "not a saved game");
}

// An installed scenario and a home the player may not write: the Save
// button says where, instead of «папка не найдена».
TEST(SaveGame, AReadOnlyHomeIsSaidToBeReadOnly) {
    test::ScenarioFolder folder;
    const fs::path home = folder.dir().parent_path().parent_path() / "home";
    fs::create_directories(home);
    fs::permissions(home, fs::perms(0555));
    fs::permissions(folder.dir(), fs::perms(0555));
    const test::EnvironmentVariable homeVariable("HOME", home.string());
    const test::EnvironmentVariable noData("XDG_DATA_HOME", std::nullopt);
    const std::string error = test::asAnOrdinaryUser([&] {
        test::Recorded r(&folder);
        try {
            saveSlotChosen(r.game, r.screen, 1, {"a", "b", "c"});
            return std::string("saved");
        } catch (const FileError& error) {
            return std::string(error.what());
        }
    });
    const fs::path names =
        home / ".local/share/vkr/saves" / placeKey("game", folder.dir()) / "info.gmt";
    EXPECT_EQ(error, "Не удалось записать файл \"" + names.string() + "\": папка \"" +
                         home.string() + "\" доступна только для чтения.");
    fs::permissions(folder.dir(), fs::perms(0755));
}

// A saves folder that leads elsewhere: nothing there is read, written or removed.
TEST(SaveGame, ASavesFolderThatIsALinkIsRefused) {
    test::ScenarioFolder folder;
    const fs::path elsewhere = folder.dir().parent_path().parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    SavedGame theirs;
    theirs.playerName = "theirs";
    const std::set<std::string> files = {"sv1.gms", "sv1.gms.new", "save.journal"};
    for (const auto& name : files)
        std::ofstream(elsewhere / name, std::ios::binary) << writeSlotFile(theirs);
    fs::create_directory_symlink(elsewhere, folder.dir() / "saves");
    SavingGame game(folder);
    const auto error = game.save("new");
    EXPECT_TRUE(vkr::names(error, "\": на месте папки \"saves\" находится символическая ссылка."))
        << error.value_or("saved");
    std::set<std::string> there;
    for (const auto& entry : fs::directory_iterator(elsewhere))
        there.insert(entry.path().filename().string());
    EXPECT_EQ(there, files);

    test::Recorded r(&folder);
    EXPECT_FALSE(hasSavedGame(r.game.scenario));
    r.game.saves.szslot = 1;
    loadGame(r.game, r.screen);
    EXPECT_EQ(r.take(), "message: Загружаю\n");
}

// A save killed at any moment leaves the slot file whole: the previous game or the new one.
TEST(SaveGame, KilledAnywhereLeavesTheSlotFileWhole) {
    test::ScenarioFolder folder;
    SavingGame game(folder);
    ASSERT_EQ(game.save("old"), std::nullopt);
    for (int delay = 0; delay < 30; ++delay) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SavingGame saving(folder);
            for (;;)
                saving.save("new");
        }
        ::usleep(useconds_t(500 * delay));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string slot = game.stored().first;
        EXPECT_TRUE(slot == "old" || slot == "new") << "killed after " << delay / 2.0 << " ms";
    }
    ASSERT_EQ(game.save("old"), std::nullopt);
    EXPECT_EQ(game.savesFiles(), (std::set<std::string>{"info.gmt", "sv1.gms", "sv1.txt"}));
}

// What a save killed half-way left is finished by the next save (here a
// save of slot 2 killed while it wrote its new files: they go); files that
// only look like the program's own, which no journal of it names, stay.
TEST(SaveGame, FinishesWhatAnInterruptedSaveLeftAndRemovesNothingElse) {
    test::ScenarioFolder folder;
    folder.writeBytes("saves/save.journal", "vkr save journal\nsv2.gms\nsv2.txt\ninfo.gmt\n");
    folder.writeBytes("saves/sv2.gms.new", "half a game");
    folder.writeBytes("saves/sv2.txt.new", "half a story");
    const std::set<std::string> kept = {"sv3.gms.new", "sv1.gms.tmp1234.0", "notes.txt.new",
                                        "sv1.gms.tmp", "save.journal.new"};
    for (const auto& name : kept)
        folder.writeBytes("saves/" + name, "x");
    SavingGame game(folder);
    ASSERT_EQ(game.save("new"), std::nullopt);
    std::set<std::string> expected = kept;
    expected.insert({"info.gmt", "sv1.gms", "sv1.txt"});
    EXPECT_EQ(game.savesFiles(), expected);
    EXPECT_EQ(game.stored(), Pair("new", "new"));
}

}  // namespace
}  // namespace vkr
