// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What every fuzz target shares: a program folder on disk for the readers
// that only take paths, the guard that lets only the program's own errors
// through, and the invariants that must hold after any input.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/game.h"
#include "persistence/slot_file.h"
#include "scenario/errors.h"

namespace vkr::fuzz {

inline std::string_view asBytes(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Reports a broken invariant and aborts, so that libFuzzer keeps the input.
[[noreturn]] void finding(const std::string& what);

// Messages that need building are built only once the invariant is broken.
inline void require(bool holds, const char* what) {
    if (!holds) finding(what);
}

bool isUtf8(std::string_view text);

// Runs one handler as the program's guard does: the program's own errors end
// it (their messages must be UTF-8), anything else escapes to fail the input.
// True when the handler ran to its end.
template <class Handler>
bool guarded(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const Error& error) {
        require(isUtf8(error.what()), "an error message that is not UTF-8");
        return false;
    }
}

// Turns an exception that escaped every guard into a finding with its message.
template <class Body>
void runInput(Body&& body) {
    try {
        body();
    } catch (const std::exception& escaped) {
        finding(std::string("an exception that is not the program's own escaped: ") +
                escaped.what());
    } catch (...) {
        finding("a non-standard exception escaped");
    }
}

// baseDir/scenaries/<folder>/ in a temporary folder of this process,
// removed when the process ends.
class ProgramFolder {
  public:
    explicit ProgramFolder(std::string_view folderUtf8);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& baseDir() const { return baseDir_; }
    const std::filesystem::path& scenarioPath() const { return scenario_; }
    // A fresh game whose files lie in this folder.
    void placeGame(Game& game) const;
    // A file of the scenario folder (a relative UTF-8 name, sub-folders made).
    void write(std::string_view name, std::string_view bytes) const;
    // Removes everything inside the scenario folder.
    void clear() const;

  private:
    std::filesystem::path root_;
    std::string baseDir_;
    std::string folderCp1251_;
    std::filesystem::path scenario_;
};

// This process's program folder with the scenario folder «Маяк», empty
// when first made.
const ProgramFolder& scenarioFolder();

// Every bounded text within its bound.
void checkBounds(const Game& game);
void checkBounds(const SavedGame& saved);
// The jump state's ranges.
void checkInterpreter(const Game& game);
// Both of the above, and the debug panel's lines at whatever tpos.
void checkGame(const Game& game);

// Everything of the model, the interpreter state and the save slots.
bool sameGame(const Game& a, const Game& b);
// A slot file read back gives the position after the stored one; none when
// the stored one lies outside the script and the file is refused.
std::optional<int32_t> resumedPosition(int32_t stored);

}  // namespace vkr::fuzz
