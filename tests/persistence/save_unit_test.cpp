// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/save_unit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "disk_faults.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

using Contents = std::map<std::string, std::string>;

// Checks that a group of files is saved as one: after a failure or an interruption the folder
// holds all the old files or all the new ones. The tests save "a" and "b" through writeSaveUnit
// and compare the whole folder with a map of names and bytes, so a forgotten working file also
// fails them. The LeftBehind cases lay out what a killed save leaves, a journal and ".new" files,
// then call finishInterruptedSave or save again. The journal decides the outcome: with its
// "commit" line the new files are put in place, without it they are dropped.
class SaveUnit : public ::testing::Test {
  protected:
    SaveUnit()
        : folder_(fs::temp_directory_path() /
                  ("vkr-unit-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // A parametrised test has a slash in its name, which adds a level to the path, so the
        // parent folder may have to be made as well.
        fs::create_directories(folder_);
    }
    ~SaveUnit() override { fs::remove_all(folder_); }

    // Writes straight to the files, past the code under test, and replaces what a name held
    // before. LeftBehind relies on that when a case brings its own "a" or "b".
    void write(const Contents& files) const {
        for (const auto& [name, bytes] : files)
            std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // "b" comes last in the unit, so the tests that make "b" fail show what becomes of a file
    // handled before it.
    void save(const std::string& a, const std::string& b) const {
        writeSaveUnit({{folder_ / "a", a}, {folder_ / "b", b}}, FileAccess::AsUmaskGives);
    }
    // Every file of the folder and what it holds ("<folder>" for a folder).
    Contents contents() const {
        Contents found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            // readFile gives no value for a folder, and the placeholder stands in for it.
            const auto bytes = readFile(entry.path());
            found[entry.path().filename().string()] = bytes.value_or("<folder>");
        }
        return found;
    }

    const fs::path folder_;
};

TEST_F(SaveUnit, ReplacesEveryFileAndLeavesNothingElse) {
    save("first a", "first b");
    save("second a", "second b");
    EXPECT_EQ(contents(), (Contents{{"a", "second a"}, {"b", "second b"}}));
}

// A folder where the last file goes is found before anything is written.
TEST_F(SaveUnit, AFolderInPlaceOfALaterFileChangesNone) {
    save("previous a", "previous b");
    fs::remove(folder_ / "b");
    fs::create_directory(folder_ / "b");
    try {
        save("new a", "new b");
        FAIL() << "the unit was written";
    } catch (const FileError& error) {
        // The message must name the file in the way, "b", and not the first of the unit.
        EXPECT_EQ(std::string(error.what()), "Не удалось записать файл \"" +
                                                 (folder_ / "b").string() +
                                                 "\": на этом месте находится папка.");
    }
    EXPECT_EQ(contents(), (Contents{{"a", "previous a"}, {"b", "<folder>"}}));
}

TEST_F(SaveUnit, AFileTooLargeToWriteChangesNoneOfTheOthers) {
    save("previous a", "previous b");
    {
        const test::FileSizeLimit limit(4096);
        // "new a" is far below the limit and "b" far above it, so the save fails after a file that
        // could be written.
        EXPECT_THROW(save("new a", std::string(100000, 'b')), FileError);
    }
    EXPECT_EQ(contents(), (Contents{{"a", "previous a"}, {"b", "previous b"}}));
}

// A name the unit needs, taken by a file no journal names, is not the program's to remove.
TEST_F(SaveUnit, AFileThatOnlyLooksLikeANewFileIsLeftAndNamed) {
    // There is no journal in the folder, so nothing shows that a save made this file.
    write({{"a.new", "someone's"}});
    try {
        save("new a", "new b");
        FAIL() << "the unit was written";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Не удалось записать файл \"" +
                                                 (folder_ / "a.new").string() +
                                                 "\": файл с таким именем уже есть.");
    }
    EXPECT_EQ(contents(), (Contents{{"a.new", "someone's"}}));
}

TEST_F(SaveUnit, FilesOfTheUsersOwnFolderAreTheirsAlone) {
    // With a umask of 022 a new file gets 0666 less 022, which is 0644, whatever umask the tests
    // were started with.
    const mode_t previous = ::umask(022);
    save("a", "b");
    ::umask(previous);
    EXPECT_EQ(fs::status(folder_ / "a").permissions(), fs::perms(0644));
    // "a" is there already with 0644: the access asked for now wins over that of the file
    // replaced.
    writeSaveUnit({{folder_ / "a", "a"}}, FileAccess::OwnerOnly);
    EXPECT_EQ(fs::status(folder_ / "a").permissions(), fs::perms(0600));
}

// What a killed save left, and what the next start or save makes of it.
struct LeftCase {
    const char* name;
    Contents left;      // besides a and b, which hold "old a" and "old b"
    Contents finished;  // the whole folder after
};

class LeftBehind : public SaveUnit, public ::testing::WithParamInterface<LeftCase> {};

// A heading, then the unit's names, a line each. This is the journal before the decision; the
// cases add "commit\n" to it for a save that had all its new files ready.
const std::string kJournal = "vkr save journal\na\nb\n";

TEST_P(LeftBehind, IsFinishedAtTheNextStart) {
    write({{"a", "old a"}, {"b", "old b"}});
    // Comes second so that a case's "a" or "b" takes the place of the old one.
    write(GetParam().left);
    finishInterruptedSave(folder_);
    EXPECT_EQ(contents(), GetParam().finished);
}

TEST_P(LeftBehind, IsFinishedBeforeTheNextSave) {
    write({{"a", "old a"}, {"b", "old b"}});
    write(GetParam().left);
    Contents expected = GetParam().finished;
    expected["a"] = "newest a";
    expected["b"] = "newest b";
    // A journal that is none of the program's stops the save, as any file in its place.
    if (expected.contains("save.journal")) {
        EXPECT_THROW(save("newest a", "newest b"), FileError);
        return;
    }
    save("newest a", "newest b");
    EXPECT_EQ(contents(), expected);
}

const Contents kOld{{"a", "old a"}, {"b", "old b"}};
const Contents kNew{{"a", "new a"}, {"b", "new b"}};

// The first four cases lack the commit line, and two of them have a journal broken off partway,
// which still counts as the program's own and is cleared away. In the next three the missing
// ".new" files were renamed already, so finishing has to accept their absence. The last two
// journals are left as they are: one has another heading, the other names a file outside the
// folder, which its commit line does not excuse.
INSTANTIATE_TEST_SUITE_P(
    Saves, LeftBehind,
    ::testing::Values(
        LeftCase{"KilledWhileWritingTheNewFiles",
                 {{"save.journal", kJournal}, {"a.new", "new a"}, {"b.new", "new"}},
                 kOld},
        LeftCase{"KilledBeforeAnyNewFile", {{"save.journal", kJournal}}, kOld},
        LeftCase{"KilledWhileWritingTheJournal",
                 {{"save.journal", "vkr save journal\na\nb"}, {"a.new", "new a"}},
                 kOld},
        LeftCase{"KilledAtItsFirstLine", {{"save.journal", "vkr sa"}}, kOld},
        LeftCase{"KilledBeforeTheFirstRename",
                 {{"save.journal", kJournal + "commit\n"}, {"a.new", "new a"}, {"b.new", "new b"}},
                 kNew},
        LeftCase{"KilledBetweenTheRenames",
                 {{"save.journal", kJournal + "commit\n"}, {"a", "new a"}, {"b.new", "new b"}},
                 kNew},
        LeftCase{"KilledBeforeTheJournalWasRemoved",
                 {{"save.journal", kJournal + "commit\n"}, {"a", "new a"}, {"b", "new b"}},
                 kNew},
        LeftCase{"NoJournalOfTheProgramsAtAll",
                 {{"save.journal", "notes\n"}, {"a.new", "kept"}},
                 {{"a", "old a"}, {"b", "old b"}, {"save.journal", "notes\n"}, {"a.new", "kept"}}},
        LeftCase{"AJournalNamingAFileElsewhere",
                 {{"save.journal", "vkr save journal\n../a\ncommit\n"}},
                 {{"a", "old a"},
                  {"b", "old b"},
                  {"save.journal", "vkr save journal\n../a\ncommit\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vkr
