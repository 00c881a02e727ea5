// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The file rules every reader shares: a line ends at LF (a CR before it is
// dropped), a field of width N takes N characters and skips the rest of its
// line, and past the end of the file come empty lines, never an error.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vkr {

class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // The whole next line.
    std::string_view line();
    // The first `width` characters of the next line; the rest of it is skipped.
    std::string_view field(std::size_t width) { return line().substr(0, width); }

    // What ends a number token: the auto-start title file takes every
    // character up to code 32, control characters included; the slot file
    // only spaces, tabs and line ends.
    enum class Separators { UpToSpace, Blanks };

    // A number token: skip separators (line ends included), take up to 32
    // characters before the next separator, convert them with the integer
    // conversion (InputError when they are no integer), then skip the rest
    // of that line. At the end of the file the number is 0.
    int32_t numberToken(Separators separators);

    bool atEnd() const { return position_ >= bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace vkr
