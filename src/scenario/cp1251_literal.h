// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows-1251 forms of the program's own Russian literals (command codes,
// marks), made at compile time from the UTF-8 source text.

#include <cstddef>
#include <string_view>

namespace vkr {

template <std::size_t N>
struct Cp1251Literal {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes, size}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT
};

// Only ASCII and the Russian alphabet are needed by the program's literals;
// anything else fails to compile.
template <std::size_t N>
consteval Cp1251Literal<N> cp1251(const char (&utf8)[N]) {
    Cp1251Literal<N> out;
    for (std::size_t i = 0; i + 1 < N;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.bytes[out.size++] = utf8[i++];
            continue;
        }
        if ((lead >> 5) != 6) throw "unsupported character";
        const unsigned code =
            ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        i += 2;
        unsigned byte = 0;
        if (code >= 0x410 && code <= 0x44F)
            byte = 0xC0 + (code - 0x410);
        else if (code == 0x401)
            byte = 0xA8;  // Ё
        else if (code == 0x451)
            byte = 0xB8;  // ё
        else
            throw "unsupported character";
        out.bytes[out.size++] = static_cast<char>(byte);
    }
    return out;
}

}  // namespace vkr
