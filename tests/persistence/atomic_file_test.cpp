// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disk_faults.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
  protected:
    AtomicFile()
        : folder_(fs::temp_directory_path() /
                  ("vkr-atomic-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    ~AtomicFile() override { fs::remove_all(folder_); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    const fs::path folder_;
};

using test::FileSizeLimit;

TEST_F(AtomicFile, CreatesAndReplacesTheFile) {
    const fs::path file = folder_ / "sv1.gms";
    writeFileAtomically(file, "first");
    writeFileAtomically(file, "second\r\n");
    EXPECT_EQ(readFile(file), "second\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"sv1.gms"});
}

TEST_F(AtomicFile, AnInterruptedWriteKeepsThePreviousFile) {
    const fs::path file = folder_ / "sv2.gms";
    writeFileAtomically(file, "previous save");
    try {
        const FileSizeLimit limit(4096);
        writeFileAtomically(file, std::string(100000, 'x'));
        FAIL() << "the write went through";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Не удалось записать файл \"" + file.string() + "\": файл слишком велик.");
    }
    EXPECT_EQ(readFile(file), "previous save");
    EXPECT_EQ(entries(), std::vector<std::string>{"sv2.gms"});
}

TEST_F(AtomicFile, AFolderInTheWayIsReportedAndLeftAlone) {
    const fs::path file = folder_ / "config.ini";
    fs::create_directory(file);
    EXPECT_THROW(writeFileAtomically(file, "x"), FileError);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(entries(), std::vector<std::string>{"config.ini"});
}

TEST_F(AtomicFile, AMissingFolderIsReportedInRussianNamingTheFile) {
    const fs::path file = folder_ / "saves" / "info.gmt";
    try {
        writeFileAtomically(file, "x");
        FAIL() << "the write went through";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Не удалось записать файл \"" + file.string() + "\": папка не найдена.");
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(AtomicFile, AFileInPlaceOfTheFolderIsNamed) {
    std::ofstream(folder_ / "saves") << "x";
    const fs::path file = folder_ / "saves" / "sv1.gms";
    try {
        writeFileAtomically(file, "x");
        FAIL() << "the write went through";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Не удалось записать файл \"" + file.string() +
                                                 "\": на месте папки \"saves\" находится файл.");
    }
}

TEST_F(AtomicFile, FilesWrittenTogetherAllLand) {
    writeFilesTogether({{folder_ / "a", "first a"}, {folder_ / "b", "first b"}});
    writeFilesTogether({{folder_ / "a", "second a"}, {folder_ / "b", "second b"}});
    EXPECT_EQ(readFile(folder_ / "a"), "second a");
    EXPECT_EQ(readFile(folder_ / "b"), "second b");
    EXPECT_EQ(entries().size(), 2u);
}

// The last file cannot replace the folder in its place: the first, renamed
// already, gets its previous contents back, or goes again when it is new.
TEST_F(AtomicFile, AFailedLaterRenamePutsTheEarlierFilesBack) {
    fs::create_directory(folder_ / "c");
    writeFileAtomically(folder_ / "a", "previous a");
    EXPECT_THROW(
        writeFilesTogether(
            {{folder_ / "a", "new a"}, {folder_ / "b", "new b"}, {folder_ / "c", "new c"}}),
        FileError);
    EXPECT_EQ(readFile(folder_ / "a"), "previous a");
    EXPECT_FALSE(fs::exists(folder_ / "b"));
    EXPECT_TRUE(fs::is_directory(folder_ / "c"));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(AtomicFile, AFileTooLargeToWriteChangesNoneOfTheOthers) {
    writeFilesTogether({{folder_ / "a", "previous a"}, {folder_ / "b", "previous b"}});
    {
        const FileSizeLimit limit(4096);
        EXPECT_THROW(writeFilesTogether(
                         {{folder_ / "a", "new a"}, {folder_ / "b", std::string(100000, 'b')}}),
                     FileError);
    }
    EXPECT_EQ(readFile(folder_ / "a"), "previous a");
    EXPECT_EQ(readFile(folder_ / "b"), "previous b");
    EXPECT_EQ(entries().size(), 2u);
}

}  // namespace
}  // namespace vkr
