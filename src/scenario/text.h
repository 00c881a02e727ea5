// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scenario text is Windows-1251: one byte per character, so a column is an
// index and a bounded text is a byte prefix. Unicode (UTF-8) appears only
// where text meets a widget, the terminal or a host file name.

#include <cstddef>
#include <string>
#include <string_view>

namespace vkr {

std::string cp1251ToUtf8(std::string_view text);
// Characters that Windows-1251 cannot hold become '?'.
std::string utf8ToCp1251(std::string_view text);
std::string cp866ToUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// Text for XML and HTML: its markup characters escaped, and the control
// characters XML cannot hold left out.
std::string escapedForMarkup(std::string_view text);

// A file name of the host as the player shows it, in UTF-8: the name itself
// when it is valid UTF-8; else, as archives made on Windows or DOS leave
// names, its DOS 866 reading where that one reads as Russian letters and the
// Windows-1251 one does not, and its Windows-1251 reading otherwise.
std::string hostNameToUtf8(std::string_view name);

// Command codes, marks and labels match with only A-Z folded; Cyrillic keeps its case.
inline char foldLatin(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
std::string foldLatin(std::string_view text);
bool equalsFoldingLatin(std::string_view a, std::string_view b);

// UTF-8 names in the order a Windows listing gives them: Latin and Cyrillic
// letters without regard to case, everything else by code point. Negative,
// zero or positive, as a comes before, with or after b.
int compareNamesWithoutCase(std::string_view a, std::string_view b);

// File names compare like on Windows: Latin and Cyrillic letters without regard to case.
char foldFileNameChar(char c);
bool sameFileName(std::string_view a, std::string_view b);

// A text of at most N characters; storing a longer text keeps its first N.
template <std::size_t N>
class Bounded {
  public:
    static constexpr std::size_t bound = N;
    Bounded() = default;
    Bounded(std::string_view text)
        : value_(text.substr(0, N)) {}  // NOLINT: assignment keeps a prefix
    Bounded& operator=(std::string_view text) {
        value_.assign(text.substr(0, N));
        return *this;
    }
    const std::string& str() const { return value_; }
    operator std::string_view() const { return value_; }  // NOLINT
    bool empty() const { return value_.empty(); }
    bool operator==(const Bounded&) const = default;

  private:
    std::string value_;
};

// Columns first..last of a line, counted from 1; fewer when the line ends sooner.
inline std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first < 1 || line.size() < first || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

// "The text from column 6" of a script line: columns 6 to 1004.
inline std::string_view textFrom(std::string_view line, std::size_t first) {
    return columns(line, first, first + 998);
}

}  // namespace vkr
