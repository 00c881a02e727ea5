// SPDX-License-Identifier: GPL-2.0-or-later
#include "recording_screen.h"

#include "fuzz_support.h"

namespace vkr::fuzz {

// Gathers characters into a line and checks it at each newline. No buffer is set up, so both
// overflow and xsputn pass their characters straight to put.
void Utf8Lines::put(char c) {
    if (c != '\n') {
        line_ += c;
        return;
    }
    if (!isUtf8(line_)) finding("a Screen text that is not UTF-8: " + line_);
    line_.clear();
}

Utf8Lines::int_type Utf8Lines::overflow(int_type c) {
    // An eof argument carries no character; not_eof then turns it into a value that means success.
    if (!traits_type::eq_int_type(c, traits_type::eof())) put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize Utf8Lines::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i)
        put(text[i]);
    return count;
}

}  // namespace vkr::fuzz
