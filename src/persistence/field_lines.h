// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Fields as the program writes them: one per line, each line ended by CR LF.

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace vkr {

inline constexpr std::string_view kLineEnd = "\r\n";

// A line break inside a text would move every later field down a line, so
// the text ends where its first line ends.
inline void appendTextLine(std::string& out, std::string_view text) {
    out.append(text.substr(0, text.find('\n')));
    out.append(kLineEnd);
}

inline void appendIntegerLine(std::string& out, int32_t value) {
    std::array<char, 12> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
    out.append(kLineEnd);
}

}  // namespace vkr
