// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/random.h"

#include <gtest/gtest.h>

namespace vkr {
namespace {

// Each draw first advances a 32-bit state, then returns the upper half of the state times the
// range. The tests check the two halves apart: the states first, then the scaled results.
TEST(Random, FollowsTheLinearCongruentialFormula) {
    Random random;
    EXPECT_EQ(random.draw(6), 0u);  // state 1: 1 x 6 / 2^32 is 0
    EXPECT_EQ(random.state(), 1u);
    const uint32_t states[] = {134775814u, 3698175007u, 870078620u, 1172187917u};
    uint32_t expected = 1;
    for (uint32_t state : states) {
        expected = expected * 134775813u + 1u;
        // Checks the table against the formula, which wraps modulo 2^32, before Random is compared
        // with it.
        ASSERT_EQ(expected, state);
        random.draw(0);
        EXPECT_EQ(random.state(), state);
    }
}

TEST(Random, TakesTheUpperHalfOfTheProduct) {
    Random random;
    random.draw(1);
    random.draw(1);
    EXPECT_EQ(random.draw(7), 6u);     // 3698175007 x 7 >> 32
    EXPECT_EQ(random.draw(100), 20u);  // 870078620 x 100 >> 32
    EXPECT_EQ(random.draw(0), 0u);     // every draw advances the state
    // The sixth state is 2884733762; times 2^32 - 1 and shifted by 32 it gives one less, so the
    // product needs 64 bits.
    EXPECT_EQ(random.draw(0xFFFFFFFFu), 2884733761u);
}

}  // namespace
}  // namespace vkr
