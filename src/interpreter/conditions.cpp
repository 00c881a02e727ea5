// SPDX-License-Identifier: GPL-2.0-or-later
// Conditions: compare a count or a variable and let one of the next two
// lines run.

#include <array>
#include <string_view>

#include "interpreter/arguments.h"
#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/screen.h"

namespace vkr {
namespace {

// Evaluates a condition line and sends the script to one of the two lines after it. condition()
// reads the fields, holds() picks the operands by kind and fetches them from the scenario tables,
// and compare() applies the operator. An unknown operator, a kind outside 0 to 5 or a refused
// index counts as false, so the script then takes the second line.
bool compare(std::string_view op, int32_t left, int32_t right) {
    if (op == "==") return left == right;
    if (op == "<>" || op == "!=") return left != right;
    if (op == ">>") return left > right;
    if (op == "<<") return left < right;
    if (op == ">=") return left >= right;
    if (op == "<=") return left <= right;
    return false;
}

bool holds(StepContext& c, int32_t kind, int32_t i, int32_t v) {
    if (kind < 0 || kind > 5) return false;
    const std::string_view op = columns(c.line, 10, 11);
    const bool rightIsIndex = kind >= 2;
    // The right value is a table index from kind 2 on; for kinds 0 and 1 it is a plain number. The
    // check must come before the lookups below.
    if (!checkTableIndex(c, i) || (rightIsIndex && !checkTableIndex(c, v))) return false;
    const Scenario& s = c.game.scenario;
    const auto count = [&](int32_t k) { return s.items[static_cast<std::size_t>(k)].count; };
    const auto variable = [&](int32_t k) { return s.variables[static_cast<std::size_t>(k)]; };
    switch (kind) {
        case 0:
            return compare(op, count(i), v);
        case 1:
            return compare(op, variable(i), v);
        case 2:
            return compare(op, count(i), count(v));
        case 3:
            return compare(op, variable(i), variable(v));
        case 4:
            return compare(op, count(i), variable(v));
        default:
            return compare(op, variable(i), count(v));
    }
}

}  // namespace

void condition(StepContext& c) {
    InterpreterState& state = c.game.interp;
    const int32_t i = lowByte(c.line, 8, 9);
    const int32_t v = lowByte(c.line, 12, 17);
    const int32_t kind = number(c.line, 6, 6);
    const int32_t question = state.tpos;
    const bool result = holds(c, kind, i, v);
    state.uslnextpos = question + 2;
    state.tpos = result ? question + 1 : question + 2;
    state.uslznach = 2;
    c.screen.clock().setStepTimer(true);
}

}  // namespace vkr
