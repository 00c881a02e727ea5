// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's one pseudo-random generator, shared by the random-number
// command and the shake. It always starts at 0, so a game played the same
// way draws the same numbers on every run.

#include <cstdint>

namespace vkr {

class Random {
  public:
    // A number from 0 to n - 1 (0 when n is 0); every draw advances the state.
    uint32_t draw(uint32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(state_) * n) >> 32);
    }
    uint32_t state() const { return state_; }

  private:
    uint32_t state_ = 0;
};

}  // namespace vkr
