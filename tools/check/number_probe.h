// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which item counts and variables a line reads and writes, and on which
// numbers a condition goes each way: found by running the line's own command
// block on probe games whose numbers differ, never by reading its columns.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "interpreter/game.h"
#include "probe_screen.h"

namespace vkr::check {

struct ScriptFile;

// The counts of the 100 items, then the 100 variables: slot k < 100 is the
// count of item k, slot 100 + k variable k.
constexpr int kSlots = kItems + kVariables;
using Numbers = std::array<int32_t, kSlots>;

inline bool isItemSlot(int slot) {
    return slot < kItems;
}
inline int slotIndex(int slot) {
    return isItemSlot(slot) ? slot : slot - kItems;
}
Numbers sameNumbers(int32_t value);
void putNumbers(Scenario& scenario, const Numbers& numbers);

struct NumberUse {
    std::vector<int> reads;   // slots whose value changes what the line does
    std::vector<int> writes;  // slots the line changes
};

class NumberProbe {
  public:
    explicit NumberProbe(const Scenario& scenario);

    // Reads and writes of the line at `entry` of the script.
    NumberUse use(const ScriptFile& file, int32_t entry);
    // For a condition line, two sets of numbers on which it goes different
    // ways; none when no numbers change its way.
    const std::optional<std::pair<Numbers, Numbers>>& ways(const ScriptFile& file, int32_t entry);

  private:
    struct Outcome {
        bool failed = true;
        int32_t tpos = 0;
        Numbers numbers{};
    };
    Outcome run(int32_t entry, const Numbers& numbers);
    void useScript(const ScriptFile& file);
    bool goesAnotherWay(int32_t entry, const Outcome& usual, const Numbers& numbers);
    std::optional<int> slotThatTurns(int32_t entry, const Outcome& usual, std::vector<int> slots,
                                     int32_t base, int32_t value);
    std::optional<std::pair<Numbers, Numbers>> findWays(int32_t entry, std::vector<int>& reads);
    std::vector<int> operandsOf(int32_t entry, const Outcome& usual, const Numbers& numbers,
                                const std::vector<int>& writes);

    Game game_;
    ProbeScreen screen_;
    int scriptId_ = -1;
    struct Found {
        std::optional<NumberUse> use;
        std::optional<std::pair<Numbers, Numbers>> ways;
        std::vector<int> compared;  // the slots a condition reads
        bool waysKnown = false;
    };
    std::map<std::pair<int, int32_t>, Found> found_;
};

}  // namespace vkr::check
