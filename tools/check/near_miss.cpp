// SPDX-License-Identifier: GPL-2.0-or-later
#include "near_miss.h"

#include <algorithm>
#include <array>
#include <utility>

#include "scenario/text.h"

namespace vkr::check {
namespace {

// Latin letters and the Cyrillic letters they pass for (UTF-8).
constexpr std::array<std::pair<char, const char*>, 20> kTwins = {{
    {'a', "а"}, {'c', "с"}, {'e', "е"}, {'o', "о"}, {'p', "р"}, {'x', "х"}, {'y', "у"},
    {'k', "к"}, {'A', "А"}, {'B', "В"}, {'C', "С"}, {'E', "Е"}, {'H', "Н"}, {'K', "К"},
    {'M', "М"}, {'O', "О"}, {'P', "Р"}, {'T', "Т"}, {'X', "Х"}, {'Y', "У"},
}};

// Null when the letter has no twin. Case matters: "B" passes for a Cyrillic letter, "b" does not.
const char* twinOf(char c) {
    for (const auto& [latin, cyrillic] : kTwins) {
        if (latin == c) return cyrillic;
    }
    return nullptr;
}

// Edit distance kept in a single row: after round i, row[j] is the cost of turning the first i
// letters of a into the first j of b. For "ab" and "b" it ends at 1.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value up and to the left, which the writes to row would
        // otherwise destroy.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = foldLatin(a[i - 1]) == foldLatin(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string withCyrillicTwins(std::string_view text) {
    std::string replaced;
    for (const char c : text) {
        const char* twin = twinOf(c);
        // The table is UTF-8 and the text Windows-1251, hence the conversion; one byte replaces
        // one byte, so the length stays.
        replaced += twin ? utf8ToCp1251(twin) : std::string(1, c);
    }
    return replaced;
}

std::string lookAlikesNamed(std::string_view text) {
    std::string letters;
    std::vector<char> seen;
    for (const char c : text) {
        if (!twinOf(c) || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Three letters come out as "c, e и o", in the order first met.
        if (i > 0) letters += i + 1 == seen.size() ? " и " : ", ";
        letters += seen[i];
    }
    if (seen.empty()) return "";
    return (seen.size() == 1 ? "латинская " : "латинские ") + letters;
}

std::optional<std::size_t> nearest(std::string_view name,
                                   const std::vector<std::string>& candidates) {
    // One byte is one letter here: four letters allow one difference, five allow two.
    const std::size_t allowed = name.size() <= 4 ? 1 : 2;
    std::optional<std::size_t> best;
    std::size_t bestDistance = allowed + 1;
    bool tie = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::size_t d = distance(name, candidates[i]);
        // Distance 0 is the name itself, perhaps in another Latin case, and no near miss.
        if (d == 0 || d > allowed) continue;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
            // A closer candidate settles an earlier tie.
            tie = false;
        } else if (d == bestDistance && foldLatin(candidates[i]) != foldLatin(candidates[*best])) {
            tie = true;
        }
    }
    return tie ? std::nullopt : best;
}

}  // namespace vkr::check
