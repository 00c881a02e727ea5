// SPDX-License-Identifier: GPL-2.0-or-later
// Changing item counts and variables: by a number, by another count or
// variable, or by a random number.

#include <cstdint>
#include <limits>

#include "interpreter/arguments.h"
#include "interpreter/families.h"
#include "interpreter/game.h"
#include "scenario/errors.h"
#include "scenario/messages.h"

namespace vkr {
namespace {

// 32-bit signed arithmetic with the rules of "изн": "+" and "*" wrap around,
// only "-" clamps at 0, "/" truncates toward zero.
int32_t apply(char op, int32_t target, int32_t operand) {
    const auto bits = [](int32_t v) { return static_cast<uint32_t>(v); };
    switch (op) {
        case '+':
            return static_cast<int32_t>(bits(target) + bits(operand));
        case '-': {
            const auto difference = static_cast<int32_t>(bits(target) - bits(operand));
            return difference < 0 ? 0 : difference;
        }
        case '*':
            return static_cast<int32_t>(bits(target) * bits(operand));
        case '/':
            if (operand == 0) throw ScriptError(std::string(text::kDivisionByZero));
            // The one quotient that does not fit, 2^31, keeps its low 32 bits.
            if (target == std::numeric_limits<int32_t>::min() && operand == -1) return target;
            return target / operand;
        default:  // '='
            return operand;
    }
}

bool isOperator(char c) {
    return c != '\0' && kChangeOperators.find(c) != std::string_view::npos;
}

int32_t& count(Game& game, int32_t index) {
    return game.scenario.items[static_cast<std::size_t>(index)].count;
}
int32_t& variable(Game& game, int32_t index) {
    return game.scenario.variables[static_cast<std::size_t>(index)];
}

}  // namespace

void changeNumber(StepContext& c) {
    const int32_t kind = number(c.line, 6, 6);
    if (kind < 0 || kind > 5) return;
    const int32_t i = lowByte(c.line, 8, 9);
    const bool secondIndex = kind == 2 || kind == 3 || kind == 5;
    const int32_t j = secondIndex ? lowByte(c.line, 11, 12) : i;
    const std::string_view opText = columns(c.line, 10, 10);
    const char op = opText.empty() ? '\0' : opText[0];
    if (!isOperator(op)) return;
    const int32_t n = kind <= 1 ? number(c.line, 11, 16) : 0;
    if (!checkTableIndex(c, i) || !checkTableIndex(c, j)) return;

    Game& g = c.game;
    switch (kind) {
        case 0:
            count(g, i) = apply(op, count(g, i), n);
            break;
        case 1:
            variable(g, i) = apply(op, variable(g, i), n);
            break;
        case 2:
            count(g, i) = apply(op, count(g, i), count(g, j));
            break;
        case 3:
            variable(g, i) = apply(op, variable(g, i), variable(g, j));
            break;
        case 4:
            count(g, i) = apply(op, count(g, i), variable(g, i));
            break;
        default:
            variable(g, i) = apply(op, variable(g, i), count(g, j));
            break;
    }
}

// With hi below lo the range would be negative; such a line gives lo, as an
// empty range hi = lo does, and the generator still advances.
void randomNumber(StepContext& c) {
    const std::string_view target = columns(c.line, 6, 6);
    if (target != "0" && target != "1") return;
    const int32_t i = lowByte(c.line, 8, 9);
    const int32_t hi = number(c.line, 18, 23);
    const int32_t lo = number(c.line, 11, 16);
    if (!checkTableIndex(c, i)) return;
    const int64_t range = static_cast<int64_t>(hi) - lo;
    const auto drawn = c.game.random.draw(range > 0 ? static_cast<uint32_t>(range) : 0u);
    const auto value = static_cast<int32_t>(lo + static_cast<int64_t>(drawn));
    (target == "0" ? count(c.game, i) : variable(c.game, i)) = value;
}

}  // namespace vkr
