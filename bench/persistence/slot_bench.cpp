// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of saving and loading a largest game, file system included.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "persistence/atomic_file.h"
#include "persistence/save_unit.h"
#include "persistence/slot_file.h"
#include "persistence/slot_names.h"
#include "scenario/paths.h"

namespace {

namespace fs = std::filesystem;

// 1000 script lines of 200 characters, 100 items with texts at their longest.
vkr::SavedGame largestGame() {
    vkr::SavedGame game;
    // The index of the last of the 1000 lines.
    game.tpos = 999;
    game.backgroundPath = std::string(200, 'b');
    game.picturePath = std::string(200, 'p');
    game.musicPath = std::string(200, 'm');
    game.playerName = std::string(20, 'n');
    for (auto& line : game.scriptLines)
        line = std::string(200, '\xE0');
    // Values differ but stay equally long, a sign and nine digits: -123456789 for 0, -123456790
    // for 1.
    for (int k = 0; k < vkr::kVariables; ++k)
        game.variables[k] = -123456789 - k;
    for (auto& item : game.items) {
        item.name = std::string(20, 'i');
        // Eleven characters with the sign, as long as a 32-bit number gets in decimal.
        item.count = -2147483647;
        item.description = std::string(200, 'd');
        item.picture = std::string(200, 'f');
    }
    return game;
}

// The process number in the name keeps two runs at the same time apart. Benchmarks within one run
// use the same folder in turn, each removing it at its end.
class SlotFolder {
  public:
    SlotFolder()
        : folder_(fs::temp_directory_path() / ("vkr-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~SlotFolder() { fs::remove_all(folder_); }
    fs::path slot() const { return folder_ / "sv1.gms"; }
    fs::path names() const { return folder_ / "info.gmt"; }

  private:
    fs::path folder_;
};

// As a save writes them: the slot file and the slot names, both or neither.
void BM_SaveLargestGame(benchmark::State& state) {
    const SlotFolder folder;
    const vkr::SavedGame game = largestGame();
    vkr::SlotNames names;
    for (auto& name : names)
        name = std::string(30, 's');
    // Turning the game and the names into text is timed together with the writing. From the second
    // pass on, the files being written already exist.
    for (auto _ : state) {
        const std::string slot = vkr::writeSlotFile(game);
        const std::string written = vkr::writeSlotNames(names);
        vkr::writeSaveUnit({{folder.slot(), slot}, {folder.names(), written}},
                           vkr::FileAccess::AsUmaskGives);
    }
}
BENCHMARK(BM_SaveLargestGame)->Unit(benchmark::kMillisecond);

// The file is written once, before the clock starts; a pass reads it and parses it again. The
// result of readFile is dereferenced without a check, so the write above must come first.
void BM_LoadLargestGame(benchmark::State& state) {
    const SlotFolder folder;
    vkr::writeFileAtomically(folder.slot(), vkr::writeSlotFile(largestGame()));
    for (auto _ : state) {
        const vkr::SavedGame game = vkr::readSlotFile(*vkr::readFile(folder.slot()));
        benchmark::DoNotOptimize(game.scriptLines.data());
    }
}
BENCHMARK(BM_LoadLargestGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
