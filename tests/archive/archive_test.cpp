// SPDX-License-Identifier: GPL-2.0-or-later
#include "archive/scenario_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "archive/archive_messages.h"
#include "persistence/places.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "zip_writer.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;
using Kind = ZipEntry::Kind;

// Checks how a scenario packed in a ZIP archive is unpacked into a cache folder, how it is found
// there, and what is said of an archive that is refused. The fixture's tests share one path: zip()
// writes an archive into the test's own folder, unpack() unpacks it under cache(), and the problem
// text or scenario folder that comes back is compared with what the disk then holds. The unpacked
// tree is read-only, so the fixture has to give permissions back before it can delete it. The last
// test needs no archive and checks how the cache folder's name is made.
const std::string kMayak1251 = "\xCC\xE0\xFF\xEA";  // «Маяк» in Windows-1251
const std::string kMayak866 = "\x8C\xA0\xEF\xAA";   // and in DOS 866
const std::string kTitle = "Маяк\r\nclRed\r\n1.0\r\n";

// A folder of the test's own, removed with whatever was made read-only in it.
class ArchiveTest : public ::testing::Test {
  protected:
    ArchiveTest() {
        static int counter = 0;
        // The process id keeps test programs that run side by side apart, and the counter keeps
        // the tests of one process apart.
        work_ = fs::temp_directory_path() / ("vkr-archive-test-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        fs::create_directories(work_);
    }
    ~ArchiveTest() override {
        // The overloads that take an error code are used throughout, so that a failed clean-up
        // does not throw out of the destructor.
        std::error_code ignored;
        for (fs::recursive_directory_iterator it(work_, ignored), end; it != end;
             it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(work_, ignored);
    }

    fs::path zip(const std::string& name, const std::vector<ZipEntry>& entries,
                 bool markedUtf8 = false) const {
        const fs::path file = work_ / name;
        // An archive of the same name is written over, which the tests rely on to change an
        // archive in place.
        test::writeZip(file, entries, markedUtf8);
        return file;
    }
    // Two levels deep, so that a test can also look beside the archive's own folder, at
    // cache().parent_path().
    fs::path cache() const { return work_ / "cache" / "archive"; }
    // The cache as if nothing had been unpacked yet.
    void forgetUnpacked() const {
        std::error_code ignored;
        for (fs::recursive_directory_iterator it(cache(), ignored), end; it != end;
             it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(cache(), ignored);
    }
    UnpackedArchive unpack(const fs::path& archive, const ArchiveBounds& bounds = {}) const {
        return unpackScenarioArchive(archive, cache(), bounds);
    }
    // Every file and folder in the test's folder but the archives themselves
    // and the cache's own lock.
    std::vector<fs::path> madeOutsideTheTree() const {
        std::vector<fs::path> made;
        for (const auto& entry : fs::recursive_directory_iterator(work_)) {
            const fs::path relative = entry.path().lexically_relative(work_);
            // The first part of the relative path tells where an entry lies: "cache/archive/tree"
            // gives "cache" and is passed over, while a stray "evil" gives "evil" and is reported.
            const std::string first = relative.begin()->string();
            if (relative.extension() == ".zip" || first == "cache") continue;
            made.push_back(relative);
        }
        return made;
    }

    fs::path work_;
};

// Gives a name the form in which it appears in the refusal message: "a\..\..\evil" becomes
// "a/../../evil".
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string readAll(const fs::path& file) {
    // An unreadable file gives a text that no test expects, so the comparison fails and shows why.
    return readFile(file).value_or("(unreadable)");
}

TEST_F(ArchiveTest, NamesFromWindowsDosOrMarkedUtf8AreUnpackedInUtf8) {
    // Each case names the archive, its entries, and then what must come out: the scenario folder's
    // name in UTF-8 and a picture's path within it. The picture's content "jpeg" proves that the
    // right file was reached. In the last case "x/y/title.gmt" comes first in the archive, yet
    // "x/title.gmt" lies one folder higher and must win; the deeper a.jpg holds "no" to tell the
    // two apart.
    const struct {
        const char* what;
        std::string archive;
        std::vector<ZipEntry> entries;
        bool markedUtf8;
        std::string scenario;
        std::string picture;
    } cases[] = {
        {"Windows-1251",
         "a.zip",
         {{kMayak1251 + "/", "", Kind::Folder},
          {kMayak1251 + "/title.gmt", kTitle},
          {kMayak1251 + "/pics/\xD0\xE8\xF1.jpg", "jpeg"}},
         false,
         "Маяк",
         "pics/Рис.jpg"},
        {"DOS 866",
         "b.zip",
         {{kMayak866 + "/title.gmt", kTitle}, {kMayak866 + "/\x90\xA8\xE1.jpg", "jpeg"}},
         false,
         "Маяк",
         "Рис.jpg"},
        {"marked UTF-8",
         "c.zip",
         {{"Маяк/title.gmt", kTitle}, {"Маяк/Рис.jpg", "jpeg"}},
         true,
         "Маяк",
         "Рис.jpg"},
        {"Windows separators",
         "d.zip",
         {{kMayak1251 + "\\TITLE.GMT", kTitle}, {kMayak1251 + "\\pics\\a.jpg", "jpeg"}},
         false,
         "Маяк",
         "pics/a.jpg"},
        {"title.gmt at the top, in a folder named as the archive",
         "\xC8\xE3\xF0\xE0.zip",  // «Игра.zip» in Windows-1251
         {{"Title.gmt", kTitle}, {"a.jpg", "jpeg"}},
         false,
         "Игра",
         "a.jpg"},
        {"the scenario nearest the top",
         "e.zip",
         {{"docs/readme.txt", "x"},
          {"x/y/title.gmt", kTitle},
          {"x/y/a.jpg", "no"},
          {"x/title.gmt", kTitle},
          {"x/a.jpg", "jpeg"}},
         false,
         "x",
         "a.jpg"},
    };
    for (const auto& c : cases) {
        const UnpackedArchive unpacked = unpack(zip(c.archive, c.entries, c.markedUtf8));
        // Stops here on a refusal, since the checks below need a scenario folder.
        ASSERT_EQ(unpacked.problem, "") << c.what;
        EXPECT_EQ(unpacked.scenario.filename(), c.scenario) << c.what;
        EXPECT_EQ(readAll(unpacked.scenario / c.picture), "jpeg") << c.what;
        Scenario scenario;
        // Having the right files is not enough: the folder must also be accepted as a scenario,
        // including the one whose title file is spelled "TITLE.GMT".
        EXPECT_EQ(placeGivenScenario(scenario, unpacked.scenario), std::nullopt) << c.what;
    }
}

// Played from where it is unpacked, the scenario is a folder nobody can
// write: its saves go to the user's data folder.
TEST_F(ArchiveTest, TheUnpackedScenarioIsReadOnlyAndSavesInTheUsersFolder) {
    const UnpackedArchive unpacked = unpack(zip("Маяк.zip", {{"Маяк/title.gmt", kTitle}}));
    ASSERT_EQ(unpacked.problem, "");
    for (const auto& entry : fs::recursive_directory_iterator(cache() / "tree")) {
        // Folders keep the execute bit because without it their files could not be reached; files
        // are left with read alone, so the modes are 0500 and 0400.
        const fs::perms expected = entry.is_directory()
                                       ? fs::perms::owner_read | fs::perms::owner_exec
                                       : fs::perms::owner_read;
        EXPECT_EQ(entry.status().permissions(), expected) << entry.path();
    }
    EXPECT_FALSE(canWrite(unpacked.scenario));
    // The data folder is pointed into the test's own folder, so the user's real saves play no
    // part.
    const std::string data = (work_ / "data").string();
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    Scenario scenario;
    placeScenario(scenario, unpacked.scenario);
    const fs::path saves = savesFolder(scenario);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(saves.string().starts_with((work_ / "data" / "vkr" / "saves").string())) << saves;
}

TEST_F(ArchiveTest, AnEntryOutsideTheFolderRefusesTheArchiveAndNothingIsWritten) {
    const std::string absolute = (work_ / "evil").string();
    // Each name leaves the folder in its own way: straight up, by an absolute path, by going one
    // folder down and two up, and the last two again with Windows separators.
    for (const std::string& name : {std::string("../evil"), absolute, kMayak1251 + "/../../evil",
                                    std::string("a\\..\\..\\evil"), std::string("\\evil")}) {
        const UnpackedArchive unpacked =
            unpack(zip("a.zip", {{"Маяк/title.gmt", kTitle}, {name, "evil"}}));
        // (libarchive reads the '\\' of these ASCII names as '/'.)
        EXPECT_EQ(unpacked.problem,
                  std::string(text::kEntryOutsideStart) + shownPath(work_ / "a.zip") +
                      std::string(text::kEntryOutsideMiddle) + hostNameToUtf8(slashed(name)) +
                      std::string(text::kEntryOutsideEnd));
        EXPECT_EQ(madeOutsideTheTree(), std::vector<fs::path>{}) << name;
        EXPECT_FALSE(fs::exists(cache() / "tree")) << name;
        // Checked separately because madeOutsideTheTree() passes over whatever lies under "cache".
        EXPECT_FALSE(fs::exists(cache().parent_path() / "evil")) << name;
    }
}

TEST_F(ArchiveTest, LinksAreLeftOutAndTheSizesAreBounded) {
    const std::vector<ZipEntry> scenario = {{"Маяк/title.gmt", kTitle}};
    const auto with = [&](std::vector<ZipEntry> more) {
        // The title goes first, so every archive made here is a scenario and has one entry more
        // than the list given.
        more.insert(more.begin(), scenario.begin(), scenario.end());
        return zip("a.zip", more);
    };
    const UnpackedArchive linked =
        unpack(with({{"Маяк/passwd", "/etc/passwd", Kind::Link}, {"Маяк/up", "..", Kind::Link}}));
    ASSERT_EQ(linked.problem, "");
    // symlink_status looks at the link itself. Plain exists() would follow it, and a link to a
    // missing target would then pass for no link at all.
    EXPECT_FALSE(fs::exists(fs::symlink_status(linked.scenario / "passwd")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(linked.scenario / "up")));

    const std::string tooLarge = std::string(text::kArchiveTooLargeStart) +
                                 shownPath(work_ / "a.zip") +
                                 std::string(text::kArchiveTooLargeEnd);
    // Each case goes over one bound and leaves the others at their defaults. With the title the
    // first has four entries against three, so the folder "b/" must count too; the second has a
    // file of 1001 bytes against 1000; in the third two files of 600 bytes pass 1000 only
    // together.
    const struct {
        const char* what;
        std::vector<ZipEntry> more;
        ArchiveBounds bounds;
    } cases[] = {
        {"entries", {{"a", "1"}, {"b/", "", Kind::Folder}, {"c", "3"}}, {.entries = 3}},
        {"one file", {{"a", std::string(1001, 'x')}}, {.file = 1000}},
        {"all files",
         {{"a", std::string(600, 'x')}, {"b", std::string(600, 'x')}},
         {.total = 1000}},
    };
    for (const auto& c : cases) {
        // The unpacking above left a tree, which would make the check for its absence fail.
        forgetUnpacked();
        const UnpackedArchive unpacked = unpack(with(c.more), c.bounds);
        // Only the start of the message is compared; what follows it is left open.
        EXPECT_TRUE(unpacked.problem.starts_with(tooLarge)) << c.what << ": " << unpacked.problem;
        EXPECT_FALSE(fs::exists(cache() / "tree")) << c.what;
    }
    // The bounds are inclusive: three entries, files of 600 bytes, and 1200 bytes plus the title's
    // 22, 1222 in all, reach each bound exactly and must still be accepted.
    const ArchiveBounds exact{.entries = 3, .total = 1200 + kTitle.size(), .file = 600};
    EXPECT_EQ(
        unpack(with({{"a", std::string(600, 'x')}, {"b", std::string(600, 'x')}}), exact).problem,
        "");
}

TEST_F(ArchiveTest, WhatIsNoArchiveOfAScenarioIsSaidSo) {
    const fs::path text = work_ / "Маяк.zip";
    // The temporary stream is closed at the end of the statement, so the text is on the disk
    // before it is unpacked.
    std::ofstream(text) << "тек  не архив\n";
    const fs::path whole = zip("whole.zip", {{"Маяк/title.gmt", std::string(5000, 'x')}});
    const std::string bytes = readAll(whole);
    const fs::path truncated = work_ / "truncated.zip";
    // A ZIP file keeps its directory of entries at the end, so the first half still begins as an
    // archive but has lost that directory. It must be called unreadable, not something other than
    // a ZIP.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // A sound archive in which no title.gmt marks a scenario.
    const fs::path empty = zip("empty.zip", {{"Маяк/script.txt", "тек"}});

    EXPECT_EQ(unpack(text).problem,
              std::string(text::kNotAZipStart) + shownPath(text) + std::string(text::kNotAZipEnd));
    EXPECT_TRUE(unpack(truncated).problem.starts_with(std::string(text::kArchiveUnreadableStart) +
                                                      shownPath(truncated) +
                                                      std::string(text::kArchiveUnreadableMiddle)))
        << unpack(truncated).problem;
    EXPECT_EQ(unpack(empty).problem, std::string(text::kNoScenarioInArchiveStart) +
                                         shownPath(empty) +
                                         std::string(text::kNoScenarioInArchiveEnd));
    const fs::path missing = work_ / "missing.zip";
    // A file that is not there gets the same message as a damaged one, with its own path in it.
    EXPECT_TRUE(unpack(missing).problem.starts_with(std::string(text::kArchiveUnreadableStart) +
                                                    shownPath(missing) +
                                                    std::string(text::kArchiveUnreadableMiddle)))
        << unpack(missing).problem;
}

TEST_F(ArchiveTest, IsUnpackedOnceAndAgainWhenItChanges) {
    const fs::path archive = zip("a.zip", {{"Маяк/title.gmt", kTitle}});
    const fs::path first = unpack(archive).scenario / "title.gmt";
    struct stat before {};
    ASSERT_EQ(::stat(first.c_str(), &before), 0);
    struct stat again {};
    ASSERT_EQ(::stat((unpack(archive).scenario / "title.gmt").c_str(), &again), 0);
    // Unpacking again would create a new file, so the same inode number shows that the first one
    // was kept.
    EXPECT_EQ(again.st_ino, before.st_ino) << "unpacked again though the archive did not change";

    zip("a.zip", {{"Маяк/title.gmt", "Другой\r\n"}});
    // Both archives may be written within one step of the file system's clock. Moving the time on
    // by five seconds makes the change visible however fast the test runs.
    fs::last_write_time(archive, fs::last_write_time(archive) + std::chrono::seconds(5));
    EXPECT_EQ(readAll(unpack(archive).scenario / "title.gmt"), "Другой\r\n");
    // Replacing the old tree must leave nothing behind beside the cache.
    EXPECT_EQ(madeOutsideTheTree(), std::vector<fs::path>{});
}

TEST(ArchiveCacheFolder, IsNamedByTheArchivesNameAndPlace) {
    ::setenv("XDG_CACHE_HOME", "/home/someone/.cache", 1);
    // The archives named below are never written: the folder is worked out from the path alone.
    const fs::path here = fs::temp_directory_path();
    const auto folder = archiveCacheFolder(here / ("x/" + kMayak1251 + ".zip"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->parent_path(), "/home/someone/.cache/vkr/archives");
    // The name is turned from Windows-1251 into UTF-8, and more follows the dash.
    EXPECT_TRUE(folder->filename().string().starts_with("Маяк-")) << *folder;
    // "x/y/../" leads back to "x", so another spelling of one path must give the same folder.
    EXPECT_EQ(archiveCacheFolder(here / "x/y/../" / (kMayak1251 + ".zip")), folder);
    // The same file name in another folder must not share a cache folder, or one archive would
    // take the other's place.
    EXPECT_NE(archiveCacheFolder(here / ("y/" + kMayak1251 + ".zip")), folder);
    ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace vkr
