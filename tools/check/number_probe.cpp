// SPDX-License-Identifier: GPL-2.0-or-later
#include "number_probe.h"

#include <algorithm>
#include <limits>

#include "interpreter/commands.h"
#include "script_file.h"

namespace vkr::check {
namespace {

constexpr int kSlotBits = 8;  // enough to number every slot
// A written value that no slot of the probes holds, for the operands of a change.
constexpr int32_t kSmallOperand = 2;

std::vector<int> allSlots() {
    std::vector<int> slots(kSlots);
    for (int s = 0; s < kSlots; ++s) {
        slots[static_cast<std::size_t>(s)] = s;
    }
    return slots;
}

// Distinct values, large beside the operand above, none of them 0, in two
// orders, so that a change shows whatever its operator.
Numbers risingNumbers() {
    Numbers numbers{};
    for (int s = 0; s < kSlots; ++s) {
        numbers[static_cast<std::size_t>(s)] = 1000 + 7 * s;
    }
    return numbers;
}
Numbers fallingNumbers() {
    Numbers numbers{};
    for (int s = 0; s < kSlots; ++s) {
        numbers[static_cast<std::size_t>(s)] = 5000 - 13 * s;
    }
    return numbers;
}

// The values a number compared with a written one (0 to 255) is tried with.
std::vector<int32_t> comparedValues() {
    std::vector<int32_t> values{0};
    for (int32_t v = 2; v <= 256; ++v) {
        values.push_back(v);
    }
    values.push_back(-1);
    values.push_back(std::numeric_limits<int32_t>::min());
    values.push_back(std::numeric_limits<int32_t>::max());
    return values;
}

Numbers with(Numbers numbers, const std::vector<int>& slots, int32_t value) {
    for (int s : slots) {
        numbers[static_cast<std::size_t>(s)] = value;
    }
    return numbers;
}

std::pair<std::vector<int>, std::vector<int>> halves(const std::vector<int>& slots) {
    const auto middle = slots.begin() + static_cast<std::ptrdiff_t>(slots.size() / 2);
    return {{slots.begin(), middle}, {middle, slots.end()}};
}

// The one slot of `slots` for which `turns` holds, when `turns` holds for a
// group exactly when the group holds that slot.
template <typename Turns>
int findSlot(std::vector<int> slots, Turns turns) {
    while (slots.size() > 1) {
        auto [first, second] = halves(slots);
        slots = turns(first) ? std::move(first) : std::move(second);
    }
    return slots.front();
}

}  // namespace

Numbers sameNumbers(int32_t value) {
    Numbers numbers{};
    numbers.fill(value);
    return numbers;
}

void putNumbers(Scenario& scenario, const Numbers& numbers) {
    for (int k = 0; k < kItems; ++k) {
        scenario.items[static_cast<std::size_t>(k)].count = numbers[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < kVariables; ++k) {
        scenario.variables[static_cast<std::size_t>(k)] =
            numbers[static_cast<std::size_t>(kItems + k)];
    }
}

NumberProbe::NumberProbe(const Scenario& scenario) {
    game_.scenario = scenario;
}

void NumberProbe::useScript(const ScriptFile& file) {
    if (scriptId_ == file.id) return;
    game_.scenario.scriptLines = file.lines;
    scriptId_ = file.id;
}

NumberProbe::Outcome NumberProbe::run(int32_t entry, const Numbers& numbers) {
    game_.interp = {};
    game_.interp.tpos = entry;
    game_.random = Random{};
    putNumbers(game_.scenario, numbers);
    const std::string line = game_.scenario.scriptLines[static_cast<std::size_t>(entry)];
    const Command* command = findCommand(line);
    Outcome outcome;
    if (!command || !command->handler) return outcome;
    const BlockRun run = screen_.run(game_, [&] {
        StepContext context{game_, screen_, line};
        command->handler(context);
    });
    // A scene switch has loaded another script over this one.
    if (command->kind == CommandKind::SceneSwitch) scriptId_ = -1;
    outcome.failed = run.failure != Failure::None;
    outcome.tpos = run.after.tpos;
    for (int k = 0; k < kItems; ++k) {
        outcome.numbers[static_cast<std::size_t>(k)] =
            game_.scenario.items[static_cast<std::size_t>(k)].count;
    }
    for (int k = 0; k < kVariables; ++k) {
        outcome.numbers[static_cast<std::size_t>(kItems + k)] =
            game_.scenario.variables[static_cast<std::size_t>(k)];
    }
    return outcome;
}

bool NumberProbe::goesAnotherWay(int32_t entry, const Outcome& usual, const Numbers& numbers) {
    const Outcome outcome = run(entry, numbers);
    return !outcome.failed && outcome.tpos != usual.tpos;
}

// A condition compares two numbers. Two numbers of the game, from all equal
// to one, go another way as soon as exactly one of them moves: groups of
// slots by the bits of their number tell which bits the two differ in, and a
// search inside one group finds one of them. A number of the game compared
// with one written in the line goes another way at some value of it; a
// search over the slots set to that value finds it.
std::optional<std::pair<Numbers, Numbers>> NumberProbe::findWays(int32_t entry,
                                                                 std::vector<int>& reads) {
    const Numbers base = sameNumbers(1);
    const Outcome usual = run(entry, base);
    if (usual.failed) return std::nullopt;
    const auto turnsWith = [&](const std::vector<int>& slots) -> std::optional<Numbers> {
        for (int32_t moved : {2, 0}) {
            const Numbers numbers = with(base, slots, moved);
            if (goesAnotherWay(entry, usual, numbers)) return numbers;
        }
        return std::nullopt;
    };
    const auto bitGroup = [](int bit) {
        std::vector<int> group;
        for (int s = 0; s < kSlots; ++s) {
            if ((s >> bit) & 1) group.push_back(s);
        }
        return group;
    };

    int differing = 0;
    for (int bit = 0; bit < kSlotBits; ++bit) {
        if (turnsWith(bitGroup(bit))) differing |= 1 << bit;
    }
    std::optional<std::pair<Numbers, Numbers>> ways;
    if (differing != 0) {
        int bit = 0;
        while (!((differing >> bit) & 1)) {
            ++bit;
        }
        const int one = findSlot(bitGroup(bit), [&](const auto& g) { return turnsWith(g); });
        for (int slot : {one, one ^ differing}) {
            if (slot >= kSlots) continue;
            if (const auto numbers = turnsWith({slot})) {
                reads.push_back(slot);
                ways = {base, *numbers};
            }
        }
        if (ways) return ways;
    }

    for (int32_t value : comparedValues()) {
        const Numbers all = sameNumbers(value);
        if (!goesAnotherWay(entry, usual, all)) continue;
        const int slot = findSlot(allSlots(), [&](const std::vector<int>& group) {
            return goesAnotherWay(entry, usual, with(base, group, value));
        });
        const Numbers one = with(base, {slot}, value);
        if (!goesAnotherWay(entry, usual, one)) return std::pair{base, all};
        reads.push_back(slot);
        return std::pair{base, one};
    }
    return std::nullopt;
}

// The slots besides the written ones whose value changes what is written.
std::vector<int> NumberProbe::operandsOf(int32_t entry, const Outcome& usual,
                                         const Numbers& numbers, const std::vector<int>& writes) {
    const auto changes = [&](const std::vector<int>& slots) {
        const Outcome outcome = run(entry, with(numbers, slots, kSmallOperand));
        if (outcome.failed) return true;
        return std::any_of(writes.begin(), writes.end(), [&](int w) {
            return outcome.numbers[static_cast<std::size_t>(w)] !=
                   usual.numbers[static_cast<std::size_t>(w)];
        });
    };
    std::vector<int> rest;
    for (int s = 0; s < kSlots; ++s) {
        if (std::find(writes.begin(), writes.end(), s) == writes.end()) rest.push_back(s);
    }
    std::vector<int> reads;
    while (reads.size() < 2 && !rest.empty() && changes(rest)) {
        const int slot = findSlot(rest, changes);
        reads.push_back(slot);
        rest.erase(std::find(rest.begin(), rest.end(), slot));
    }
    return reads;
}

NumberUse NumberProbe::use(const ScriptFile& file, int32_t entry) {
    if (const auto& known = found_[{file.id, entry}].use) return *known;
    useScript(file);
    const Numbers rising = risingNumbers();
    const Numbers falling = fallingNumbers();
    const Outcome fromRising = run(entry, rising);
    const Outcome fromFalling = run(entry, falling);
    NumberUse use;
    for (int s = 0; s < kSlots; ++s) {
        const auto k = static_cast<std::size_t>(s);
        if ((!fromRising.failed && fromRising.numbers[k] != rising[k]) ||
            (!fromFalling.failed && fromFalling.numbers[k] != falling[k])) {
            use.writes.push_back(s);
        }
    }
    if (!use.writes.empty() && !fromRising.failed) {
        use.reads = operandsOf(entry, fromRising, rising, use.writes);
    }
    const Command* command = findCommand(file.lines[static_cast<std::size_t>(entry)]);
    if (command && command->kind == CommandKind::Condition) {
        ways(file, entry);
        const std::vector<int>& compared = found_[{file.id, entry}].compared;
        use.reads.insert(use.reads.end(), compared.begin(), compared.end());
    }
    found_[{file.id, entry}].use = use;
    return use;
}

const std::optional<std::pair<Numbers, Numbers>>& NumberProbe::ways(const ScriptFile& file,
                                                                    int32_t entry) {
    Found& found = found_[{file.id, entry}];
    if (!found.waysKnown) {
        useScript(file);
        found.ways = findWays(entry, found.compared);
        found.waysKnown = true;
    }
    return found.ways;
}

}  // namespace vkr::check
