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

// Checks that a write either puts the whole new text in place or throws a FileError and leaves
// what stood there. Each test works in its own folder, named by process id and test name so that
// tests run in parallel do not share one. Several tests end by listing that folder, which would
// show a leftover temporary file as an extra entry.
class AtomicFile : public ::testing::Test {
  protected:
    AtomicFile()
        : folder_(fs::temp_directory_path() /
                  ("vkr-atomic-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    ~AtomicFile() override { fs::remove_all(folder_); }

    // Bare names in the iterator's unspecified order; the callers expect one entry at most, so
    // nothing is sorted.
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
        // The 100000 bytes pass this limit of 4096, so the write fails partway. The limit ends
        // with the try block, before the handler and the checks below run.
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
    // The writer does not create the missing "saves" on its own.
    EXPECT_TRUE(entries().empty());
}

TEST_F(AtomicFile, AFileInPlaceOfTheFolderIsNamed) {
    // The temporary stream closes at the end of this statement, so "saves" is a regular file on
    // disk before the write is tried.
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

// A folder its writer may not write into, or whose folder it cannot make
// there, is said to be read-only, by its path.
TEST_F(AtomicFile, AReadOnlyPlaceIsSaidToBeReadOnly) {
    const fs::path readOnly = folder_ / "ro";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms(0555));
    // The second path has two missing folders above the file; the message must still name the
    // nearest existing one, "ro".
    for (const fs::path& file :
         {readOnly / "config.ini", readOnly / "vkr" / "saves" / "info.gmt"}) {
        // Root would pass over the 0555 mode, hence the other user. The work runs in a forked
        // child, so it hands its outcome back as a string and the check is made in the parent,
        // where a failure is recorded.
        const std::string error = test::asAnOrdinaryUser([&] {
            try {
                writeFileAtomically(file, "x");
                return std::string("written");
            } catch (const FileError& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(error, "Не удалось записать файл \"" + file.string() + "\": папка \"" +
                             readOnly.string() + "\" доступна только для чтения.");
    }
    // Deleting anything inside a folder needs write permission on it, so this comes before the
    // fixture removes the tree.
    fs::permissions(readOnly, fs::perms(0755));
}

}  // namespace
}  // namespace vkr
