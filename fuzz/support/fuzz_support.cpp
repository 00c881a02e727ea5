// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "interpreter/debug.h"
#include "scenario/text.h"

namespace vkr::fuzz {
namespace fs = std::filesystem;
namespace {

// Gives the fuzz targets a scenario folder on disk and the invariant checks they run on a game. A
// broken invariant ends in finding, which prints and aborts, so no check reports failure to its
// caller. ProgramFolder builds its paths from the process id, starts from an empty root and passes
// the base and folder name to a Game through placeGame; write and clear then set up the files for
// an input. checkGame joins the bounds, the jump state and the debug lines, while sameGame
// compares two games field by field.
template <std::size_t N>
void checkBound(const Bounded<N>& text, const char* field) {
    if (text.str().size() > N) finding(std::string("bounded text past its bound: ") + field);
}

void checkItems(const std::array<Item, kItems>& items) {
    for (const Item& item : items) {
        checkBound(item.name, "item name");
        checkBound(item.description, "item description");
        checkBound(item.picture, "item picture");
    }
}

// Compared by hand, field by field: a field added to Scenario has to be added here too, or a
// difference in it goes unnoticed.
bool sameScenario(const Scenario& a, const Scenario& b) {
    return a.baseDir == b.baseDir && a.scenarioFolder == b.scenarioFolder &&
           a.scriptFile == b.scriptFile && a.title == b.title && a.titleColor == b.titleColor &&
           a.gameVersion == b.gameVersion && a.versionColor == b.versionColor &&
           a.credit1 == b.credit1 && a.credit2 == b.credit2 && a.credit3 == b.credit3 &&
           a.creditColor == b.creditColor && a.requiredVersion == b.requiredVersion &&
           a.scriptLines == b.scriptLines && a.items == b.items && a.variables == b.variables &&
           a.playerName == b.playerName && a.backgroundPath == b.backgroundPath &&
           a.picturePath == b.picturePath && a.musicPath == b.musicPath &&
           a.reservedText == b.reservedText;
}

bool sameInterpreterState(const InterpreterState& a, const InterpreterState& b) {
    return a.tpos == b.tpos && a.nextp == b.nextp && a.nextpok == b.nextpok &&
           a.uslznach == b.uslznach && a.uslnextpos == b.uslnextpos && a.labelJump == b.labelJump;
}

// The folder for this process's files: TMPDIR when set, else the system's.
fs::path temporaryRoot() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    // The call fails when, say, TMPDIR names no existing directory; the run then goes on under
    // /tmp.
    if (error) base = "/tmp";
    return base / ("vkr-fuzz-" + std::to_string(::getpid()));
}

}  // namespace

void finding(const std::string& what) {
    std::fprintf(stderr, "==fuzz== finding: %s\n", what.c_str());
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xD0 >> 5 is 6, so two bytes. A
        // continuation byte such as 0x80 in lead position matches no case and gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // Also keeps the loop below inside the text: a lone 0xD0 at the end needs two bytes, has
        // one, and is refused.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Members are initialised in their declared order, so root_ has to stay declared before baseDir_
// and scenario_, which are built from it. The folder name is kept in two encodings: UTF-8 in the
// path on disk, CP1251 for the game.
ProgramFolder::ProgramFolder(std::string_view folderUtf8)
    : root_(temporaryRoot()),
      baseDir_(root_.string() + "/"),
      folderCp1251_(utf8ToCp1251(folderUtf8)),
      scenario_(root_ / "scenaries" / std::string(folderUtf8)) {
    // The root depends only on the process id, so a second ProgramFolder in the same process would
    // wipe the first one's files; a process should make just one.
    fs::remove_all(root_);
    fs::create_directories(scenario_);
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    // The error_code form is used because an exception leaving a destructor would end the program.
    fs::remove_all(root_, ignored);
}

void ProgramFolder::placeGame(Game& game) const {
    game.scenario.baseDir = baseDir_;
    game.scenario.scenarioFolder = folderCp1251_;
}

void ProgramFolder::write(std::string_view name, std::string_view bytes) const {
    // The name must be relative: joining an absolute one would replace the scenario path.
    // "saves/auto.gms" first gets its saves folder made below.
    const fs::path file = scenario_ / std::string(name);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed, and the run stops here instead of
    // testing without its input.
    if (!out) finding("cannot write the fuzz folder's file " + file.string());
}

void ProgramFolder::clear() const {
    // Only the entries go; the scenario folder itself stays for the next write.
    for (const auto& entry : fs::directory_iterator(scenario_))
        fs::remove_all(entry.path());
}

void checkBounds(const Game& game) {
    const Scenario& s = game.scenario;
    checkBound(s.scenarioFolder, "scenarioFolder");
    checkBound(s.scriptFile, "scriptFile");
    checkBound(s.title, "title");
    checkBound(s.gameVersion, "gameVersion");
    checkBound(s.credit1, "credit1");
    checkBound(s.credit2, "credit2");
    checkBound(s.credit3, "credit3");
    checkBound(s.requiredVersion, "requiredVersion");
    checkItems(s.items);
    checkBound(s.playerName, "playerName");
    checkBound(s.backgroundPath, "backgroundPath");
    checkBound(s.picturePath, "picturePath");
    checkBound(s.musicPath, "musicPath");
    checkBound(s.reservedText, "reservedText");
    for (const auto& name : game.saves.slotNames)
        checkBound(name, "slot name");
}

void checkBounds(const SavedGame& saved) {
    checkBound(saved.reservedText, "saved reservedText");
    checkBound(saved.backgroundPath, "saved backgroundPath");
    checkBound(saved.picturePath, "saved picturePath");
    checkBound(saved.musicPath, "saved musicPath");
    checkBound(saved.playerName, "saved playerName");
    checkItems(saved.items);
}

void checkInterpreter(const Game& game) {
    const InterpreterState& s = game.interp;
    require(s.nextpok <= 1, "nextpok outside 0-1");
    require(s.uslznach <= 2, "uslznach outside 0-2");
}

void checkGame(const Game& game) {
    checkBounds(game);
    checkInterpreter(game);
    for (const std::string& line : debugLines(game))
        require(isUtf8(line), "a debug line not UTF-8");
}

// The history and the window's look are not compared; the targets for those files check them on
// their own.
bool sameGame(const Game& a, const Game& b) {
    return sameScenario(a.scenario, b.scenario) && sameInterpreterState(a.interp, b.interp) &&
           a.saves.szslot == b.saves.szslot && a.saves.slotNames == b.saves.slotNames &&
           a.questionText == b.questionText;
}

// With n for kScriptLines, stored 0 gives 1 and n - 1 gives n, while -1 and n give none. A resumed
// position of n is therefore valid here but could not be stored again.
std::optional<int32_t> resumedPosition(int32_t stored) {
    if (stored < 0 || stored >= kScriptLines) return std::nullopt;
    return stored + 1;
}

const ProgramFolder& scenarioFolder() {
    // Made at the first call and shared by all later inputs, so a caller that needs an empty
    // folder clears it first.
    static const ProgramFolder made("Маяк");
    return made;
}

}  // namespace vkr::fuzz
