// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/lines.h"

#include "scenario/convert.h"
#include "scenario/errors.h"

namespace vkr {
namespace {
// Walks a byte buffer from front to back, handing out lines and numbers. Both methods advance the
// same position_, so the order of calls decides what each one reads, and after a number the reader
// stands past the end of its line. Returned lines are views into the buffer.
constexpr std::size_t kTokenLimit = 32;
bool isSeparator(char c, LineReader::Separators separators) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // separators.
    if (separators == LineReader::Separators::UpToSpace) return static_cast<unsigned char>(c) <= 32;
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::string_view LineReader::line() {
    if (atEnd()) return {};
    const std::size_t end = bytes_.find('\n', position_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    std::string_view result = bytes_.substr(position_, stop - position_);
    if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
    position_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return result;
}

int32_t LineReader::numberToken(Separators separators) {
    while (!atEnd() && isSeparator(bytes_[position_], separators))
        ++position_;
    if (atEnd()) return 0;
    const std::size_t start = position_;
    while (!atEnd() && !isSeparator(bytes_[position_], separators) &&
           position_ - start < kTokenLimit)
        ++position_;
    const std::string_view token = bytes_.substr(start, position_ - start);
    // The rest of the line in which the token ended is skipped, even when the
    // token stopped at its line's end.
    if (!atEnd() && bytes_[position_] == '\n') {
        ++position_;
    } else {
        line();
    }
    // The position has already moved on, so after an InputError the next read starts on the
    // following line.
    if (auto value = parseInteger(token)) return *value;
    throw InputError();
}

}  // namespace vkr
