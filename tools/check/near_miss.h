// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a name that the program does not know was likely meant to be: Latin
// letters that look like Cyrillic ones, and names a letter or two away from
// one that is there. Texts are Windows-1251; the descriptions UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vkr::check {

// The text with each Latin letter that looks like a Cyrillic one replaced by
// that Cyrillic letter.
std::string withCyrillicTwins(std::string_view text);

// The Latin look-alikes of a text named for an author, "латинская o" or
// "латинские c и o"; empty when it holds none.
std::string lookAlikesNamed(std::string_view text);

// The candidate closest to `name`, when it differs by few enough letters
// (one for a short name, two for a longer one) and no other is as close;
// Latin letters compare without case, as the program compares labels.
std::optional<std::size_t> nearest(std::string_view name,
                                   const std::vector<std::string>& candidates);

}  // namespace vkr::check
