// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/load.h"

#include <string>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "scenario/convert.h"
#include "scenario/errors.h"
#include "scenario/lines.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"

namespace vkr {
namespace {

// Reads a scenario's title.gmt, script and tables into the model and updates the windows along the
// way. Both loads share the header reader and differ in how they parse colours, which is passed in
// as a function. The title file must come first, because it names the script. Without it the
// chosen scenario's load reports errors and ends the program, while the auto-start load quietly
// does nothing.
constexpr std::string_view kAutostart = "avtostart";

std::string u(std::string_view cp1251Text) {
    return cp1251ToUtf8(cp1251Text);
}

// The launcher's load reads colour lines as colour text, the auto-start's as
// number tokens.
using ColorReader = uint32_t (*)(LineReader&);

uint32_t colorText(LineReader& reader) {
    return toColor(reader.field(25));
}
uint32_t colorToken(LineReader& reader) {
    return static_cast<uint32_t>(reader.numberToken(LineReader::Separators::UpToSpace));
}

// Compares the versions as text, not as numbers: "1.10" does not match "1.1", and a newer version
// is reported just like an older one. A mismatch only shows a message, and the load goes on.
void checkVersion(const Game& game, Screen& screen) {
    const std::string& required = game.scenario.requiredVersion.str();
    if (required == text::kProgramVersion || !game.options.validateVersions) return;
    screen.desktop().showMessage(std::string(text::kVersionMismatchStart) + u(required) +
                                 std::string(text::kVersionMismatchMiddle) +
                                 std::string(text::kProgramVersion) +
                                 std::string(text::kVersionMismatchEnd));
}

// Lines 1 to 12 of title.gmt, each field stored as it is read and each
// effect applied right after its line.
void readTitleHeader(LineReader& reader, Game& game, Screen& screen, ColorReader readColor) {
    // The order of these statements is the line order of the file, so moving one shifts every
    // field after it. An error thrown midway leaves the earlier fields and window changes in
    // place.
    Scenario& s = game.scenario;
    s.title = reader.field(100);
    s.titleColor = readColor(reader);
    s.gameVersion = reader.field(20);
    s.versionColor = readColor(reader);
    s.credit1 = reader.field(40);
    s.credit2 = reader.field(60);
    s.credit3 = reader.field(40);
    s.creditColor = readColor(reader);
    s.scriptFile = reader.field(20);
    changeInventoryButton(game, screen, reader.field(1) == "1");
    game.autosave.titleOffersLoading = reader.field(1) == "1";
    screen.title().setLoadButtonVisible(game.autosave.titleOffersLoading);
    s.requiredVersion = reader.field(5);
    checkVersion(game, screen);
}

// Lines 13 and 14: a flag "0" or "1" and an interval of 1 to 15 seconds.
void readSlideShowSettings(LineReader& reader, Game& game, Screen& screen) {
    const std::string_view flag = reader.field(1);
    const std::string_view interval = reader.field(1);
    // Both lines have been read by now, but an invalid flag returns before toInteger sees the
    // interval. Here and at the range check below, the earlier slide show settings stay as they
    // were.
    if (flag != "0" && flag != "1") return;
    const int32_t seconds = toInteger(interval);
    if (seconds < 1 || seconds > 15) return;
    // The range check above makes this narrowing lossless.
    game.slides.slideInterval = static_cast<uint8_t>(seconds);
    game.slides.slideShow = flag == "1" ? 1 : 0;
    // The clock takes milliseconds: 5 seconds become 5000.
    screen.clock().setSlideShowInterval(seconds * 1000);
    screen.modes().setSlideShowChecked(true);
    screen.modes().markOtherSlideInterval();
    screen.clock().setSlideShowTimer(true);
}

// The version line comes from the caller because the two loads word it differently.
void fillTitleWindow(const Game& game, Screen& screen, const std::string& versionLine) {
    const Scenario& s = game.scenario;
    screen.title().setTitleTexts({u(s.title),
                                  s.titleColor,
                                  versionLine,
                                  s.versionColor,
                                  {u(s.credit1), u(s.credit2), u(s.credit3)},
                                  s.creditColor});
    screen.desktop().setCaptions(u(s.title) + " " + std::string(text::kVersionMark));
}

// Each table is optional: when its file gives no bytes, the table is left as it was and no error
// is raised.
void readTables(Game& game) {
    Scenario& s = game.scenario;
    if (auto bytes = readScenarioFile(scenarioFile(s, "inventory.gmt"), kInventoryFile))
        readInventory(*bytes, s.items);
    if (auto bytes = readScenarioFile(scenarioFile(s, "variables.gmt"), kVariablesFile))
        readVariables(*bytes, s.variables);
}

}  // namespace

void loadScript(Game& game) {
    Scenario& s = game.scenario;
    const auto bytes = readScenarioFile(scenarioFile(s, s.scriptFile), kScriptFile);
    if (!bytes)
        throw FileError(std::string(text::kScriptFileUnreadable) + " \"" + u(s.scriptFile) + "\".");
    readScript(*bytes, s.scriptLines);
}

void loadScenario(Game& game, Screen& screen) {
    Scenario& s = game.scenario;
    const auto title = readScenarioFile(scenarioFile(s, "title.gmt"), kTitleFile);
    if (!title) {
        screen.desktop().showErrorDialog(std::string(text::kNoTitleFile));
        screen.desktop().showErrorDialog(std::string(text::kTitleFileHint));
        screen.desktop().endProgram();
        return;
    }
    LineReader reader(*title);
    readTitleHeader(reader, game, screen, colorText);
    // Goes on with the same reader, which now stands after the 12 header lines. The auto-start
    // load skips this step.
    readSlideShowSettings(reader, game, screen);
    // With game version 2 and required version 1.1 this gives "Game version: 2   for VKR v1.1x".
    fillTitleWindow(
        game, screen,
        "Game version: " + u(s.gameVersion) + "   for VKR v" + u(s.requiredVersion) + "x");
    loadScript(game);
    readTables(game);
}

void loadAutoStartScenario(Game& game, Screen& screen) {
    Scenario& s = game.scenario;
    // The folder is named outright here, as scenarioFolder changes only once the title file has
    // been found and its header read.
    const auto title =
        readScenarioFile(hostPath(s, programPath(s, kAutostart, "title.gmt")), kTitleFile);
    if (!title) return;
    LineReader reader(*title);
    readTitleHeader(reader, game, screen, colorToken);
    // Has to be set before loadScript and readTables, which find their files through the scenario.
    s.scenarioFolder = kAutostart;
    fillTitleWindow(game, screen, "Game version: " + u(s.gameVersion));
    loadScript(game);
    readTables(game);
    // Comes last, so an error in the script or the tables leaves the title screen unopened.
    screen.desktop().showTitleScreen();
}

}  // namespace vkr
