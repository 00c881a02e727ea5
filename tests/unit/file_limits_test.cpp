// SPDX-License-Identifier: GPL-2.0-or-later
// Each text file the program reads whole, at the most it can hold and one
// byte over: the first is read, the second refused with its own message,
// having changed nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "interpreter/load.h"
#include "interpreter/save_slots.h"
#include "persistence/config_file.h"
#include "persistence/history_file.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/errors.h"
#include "scenario/scenario_files.h"
#include "test_support.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// The ninth line names script.txt, which is why the fixture writes a script under that name. The
// same text is the head of the "Title" case, where line ends pad it up to the limit.
const std::string kTitle =
    "Заголовок\nclRed\n2.0\nclRed\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n1.1\n2\n\n";

// The current folder changed for a while, for config.ini.
class InFolder {
  public:
    // previous_ is set in the initializer list, before the body changes the folder; in the other
    // order it would remember the new one.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    // Runs during unwinding too, so a read that throws FileError still leaves the process in the
    // folder it started from.
    ~InFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

// One kind of file: writeFile() builds it from file, head and a size near largest, read() calls
// the loader, and message() gives the text expected on refusal.
struct LimitCase {
    const char* name;
    const char* file;  // in the scenario's folder
    // In bytes, and inclusive: this size must load and largest + 1 must not.
    std::uintmax_t largest;
    // Given in UTF-8 but converted to Windows-1251 before padding, so the size is that of the
    // converted bytes.
    std::string head;  // what the file starts with; line ends pad it to its size
    std::function<void(test::Recorded&)> read;
    std::string message;  // with FOLDER for the scenario's folder
};

class TextFileLimits : public ::testing::TestWithParam<LimitCase> {
  protected:
    // The case's file of `size` bytes, beside a scenario that loads.
    void writeFile(std::uintmax_t size) {
        // The valid files go first and the case's own file last, so that in the "Title", "Script"
        // and "SlotFile" cases it replaces the valid one of the same name.
        folder_.write("title.gmt", kTitle);
        folder_.write("script.txt", "тек  Текст\n");
        SavedGame saved;
        // Differs from the "playing" set in the refusal test, so a slot loaded before the refusal
        // would show in the player's name.
        saved.playerName = "saved";
        folder_.writeBytes("saves/sv1.gms", writeSlotFile(saved));
        const LimitCase& c = GetParam();
        std::string bytes = utf8ToCp1251(c.head);
        // Padding with line ends adds blank lines and no further content. resize() would cut the
        // head if size were smaller than it.
        bytes.resize(std::size_t(size), '\n');
        folder_.writeBytes(c.file, bytes);
    }

    void read() {
        // Picks saves/sv1 for the cases that load a game.
        r_.game.saves.szslot = 1;
        // config.ini is looked for in the current folder. The guard lasts until read() returns or
        // throws, so the checks after it run in the old folder.
        const InFolder here(folder_.dir());
        GetParam().read(r_);
    }

    std::string message() const {
        std::string expected = GetParam().message;
        const auto at = expected.find("FOLDER");
        // 6 is the length of "FOLDER". Messages that give just the file's name have no such mark
        // and stay as they are.
        if (at != std::string::npos) expected.replace(at, 6, folder_.dir().string());
        return expected;
    }

    // Declared before r_, which is built from its address, and so destroyed after it.
    test::ScenarioFolder folder_;
    test::Recorded r_{&folder_};
};

TEST_P(TextFileLimits, AFileAsLargeAsItsKindHoldsIsRead) {
    writeFile(GetParam().largest);
    EXPECT_NO_THROW(read());
}

TEST_P(TextFileLimits, OneByteMoreIsRefusedWithItsMessage) {
    writeFile(GetParam().largest + 1);
    r_.game.scenario.playerName = "playing";
    try {
        read();
        FAIL() << "the file was read";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), message());
    }
    EXPECT_EQ(r_.game.scenario.playerName.str(), "playing");
    // The extra byte is still there, so the refusal did not rewrite or cut the file. This counts
    // most for "Config", whose reader also saves.
    EXPECT_EQ(fs::file_size(folder_.dir() / GetParam().file), GetParam().largest + 1);
}

// Serves the title, script, inventory and variables cases, since one scenario load reads these
// four files.
void loadTheScenario(test::Recorded& r) {
    loadScenario(r.game, r.screen);
}
// The slot number comes from szslot, which read() sets to 1 beforehand. The story file is reached
// by this same call.
void loadSlot1(test::Recorded& r) {
    loadGame(r.game, r.screen);
}

// The sizes come from the program's own constants while the messages spell them out, so a limit
// and its text are checked against each other. An empty head makes a file of nothing but line
// ends, which must still load. The last argument names the tests, as in
// Files/TextFileLimits.…/Title.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFileLimits,
    ::testing::Values(
        LimitCase{"Title", "title.gmt", kTitleFile.largest, kTitle, loadTheScenario,
                  "Слишком большой титульный файл сценария «title.gmt»: больше 64 КБ."},
        LimitCase{"Script", "script.txt", kScriptFile.largest, "тек  Текст\n", loadTheScenario,
                  "Слишком большой файл сценария «script.txt»: больше 4 МБ."},
        LimitCase{"Inventory", "inventory.gmt", kInventoryFile.largest, "", loadTheScenario,
                  "Слишком большой файл предметов «inventory.gmt»: больше 1 МБ."},
        LimitCase{"Variables", "variables.gmt", kVariablesFile.largest, "", loadTheScenario,
                  "Слишком большой файл переменных «variables.gmt»: больше 1 МБ."},
        LimitCase{"SlotFile", "saves/sv1.gms", kSlotFile.largest, "1\r\n", loadSlot1,
                  "Слишком большой файл сохранения «FOLDER/saves/sv1.gms»: больше 4 МБ."},
        LimitCase{"Story", "saves/sv1.txt", kStoryFile.largest, "narration: x\r\n", loadSlot1,
                  "Слишком большой файл истории «FOLDER/saves/sv1.txt»: больше 16 МБ."},
        LimitCase{"SlotNames", "saves/info.gmt", kSlotNamesFile.largest, "Первый\r\n",
                  [](test::Recorded& r) { slotsWindowActivated(r.game, r.screen); },
                  "Слишком большой файл названий слотов «FOLDER/saves/info.gmt»: больше 64 КБ."},
        LimitCase{"Config", "config.ini", kConfigFile.largest, "[config]\r\nplaymusic=0\r\n",
                  [](test::Recorded& r) {
                      // Loading and then saving must both pass at the largest size. One byte over,
                      // an error from loadOptions() keeps saveOptions() from running at all.
                      loadOptions(r.game.options);
                      saveOptions(r.game.options);
                  },
                  "Слишком большой файл настроек «FOLDER/config.ini»: больше 1 МБ."}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    std::string script;   // UTF-8, written as it stands
    const char* message;  // "" when the script loads
};

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLines, LongerThanACommandReadsAreRefused) {
    test::ScenarioFolder folder;
    folder.write("title.gmt", kTitle);
    // writeBytes() keeps the script in UTF-8, so the limit is tried on letters that take two bytes
    // each.
    folder.writeBytes("script.txt", GetParam().script);
    test::Recorded r(&folder);
    try {
        loadScenario(r.game, r.screen);
        // Reached when nothing was thrown; a case that expects a message then fails here, because
        // its text is not empty.
        EXPECT_EQ(GetParam().message, std::string());
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), std::string(GetParam().message));
    }
}

// std::string(n, c) repeats a single byte, and a Cyrillic letter in UTF-8 is two, so the text is
// appended whole each time.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// 1004 characters, of 2008 bytes in UTF-8.
const std::string kLongest = "тек  " + repeated("ж", 999);

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptLines,
    ::testing::Values(
        LineCase{"OfTheLongestALineCanUse", kLongest + "\n", ""},
        LineCase{"OneCharacterLonger", "тек  a\n\nком\n" + kLongest + "ж\n",
                 "Слишком длинная строка 4 файла сценария «script.txt»: больше 1004 знаков."},
        LineCase{"ACommentOfAnyLength", "///" + std::string(100000, 'x') + "\nтек  a\n", ""},
        LineCase{"PastTheThousandthLine", std::string(1000, '\n') + kLongest + "жж\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vkr
