// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/text.h"

#include <array>
#include <cstdint>

namespace vkr {
namespace {

// Unicode of the bytes 0x80-0xFF. 0x98 has no character in the code page; it
// maps to U+0098 so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Unicode of the bytes 0x80-0xFF of DOS 866.
constexpr std::array<char16_t, 128> kDosHighHalf = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Writes the shortest form for the value: U+0416 gives 0xC0 | 0x10 and 0x80 | 0x16, the bytes D0
// 96. Surrogates are not checked for, so the caller must pass a real character.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte decodes as itself
// unmapped (U+FFFD), consuming one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead's top bits give the length; 0 marks a stray continuation byte or a lead of F8 and
    // above. Overlong forms and surrogates are decoded here as they stand, and isValidUtf8 is what
    // rejects them.
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The shift leaves the lead's payload bits: mask 1F for two bytes, 0F for three, 07 for four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the bytes after it are read again and a good character
            // following a broken one is not lost.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
}

char toCp1251(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    // The letters А to я lie in one run in both encodings, so U+0416 becomes C0 + 6 = C6 without a
    // search. Others are looked up in the table: Ё, U+0401, is found at index 40 and gives A8.
    if (c >= 0x0410 && c <= 0x044F) return static_cast<char>(0xC0 + (c - 0x0410));
    for (std::size_t k = 0; k < kHighHalf.size(); ++k) {
        if (kHighHalf[k] == c) return static_cast<char>(0x80 + k);
    }
    // The result cannot be told from a real question mark; a caller that cares must compare with
    // the source, as fromUtf8 does.
    return '?';
}

// Upper-case byte -> lower-case byte for Cyrillic letters outside the А-я block.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kCyrillicPairs = {{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
    {0xBD, 0xBE},
}};

std::string decode(std::string_view text, const std::array<char16_t, 128>& highHalf) {
    std::string out;
    // Two bytes is the size of a Cyrillic letter in UTF-8; text rich in dashes or quotes, at three
    // bytes each, may still make the string grow.
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            appendUtf8(out, highHalf[b - 0x80]);
        }
    }
    return out;
}

// Ё and ё are tested apart because they lie outside the run from А to я.
bool isRussianLetter(char16_t c) {
    return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

// Every byte outside ASCII is a letter of the Russian alphabet in this code page.
bool readsAsRussian(std::string_view text, const std::array<char16_t, 128>& highHalf) {
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // ASCII bytes say nothing about the code page and are passed over, so a text of ASCII
        // alone gives true for either table.
        if (b >= 0x80 && !isRussianLetter(highHalf[b - 0x80])) return false;
    }
    return true;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view text) {
    return decode(text, kHighHalf);
}

std::string cp866ToUtf8(std::string_view text) {
    return decode(text, kDosHighHalf);
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = nextCodePoint(text, i);
        // nextCodePoint does not report a length, so it is taken from how far the index moved.
        const std::size_t length = i - at;
        // A value that would fit a shorter form is refused: C0 80 decodes to 0 over two bytes.
        const bool overlong =
            (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        // U+FFFD is both the decoder's error mark and a legitimate character; only the bytes EF BF
        // BD mean the latter.
        const bool replaced = c == 0xFFFD && text.substr(at, length) != "\xEF\xBF\xBD";
        if (replaced || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    }
    return true;
}

std::string hostNameToUtf8(std::string_view name) {
    if (isValidUtf8(name)) return std::string(name);
    // DOS 866 is chosen only when it alone yields Russian letters. The bytes 8F E0 read as "Пр"
    // there, while in Windows-1251 8F is the non-Russian Џ. Where both readings are Russian, as
    // for E0 E0, Windows-1251 wins.
    if (!readsAsRussian(name, kHighHalf) && readsAsRussian(name, kDosHighHalf))
        return cp866ToUtf8(name);
    return cp1251ToUtf8(name);
}

// Gives exactly one byte for each decoded character, and "?" for each malformed byte, as U+FFFD is
// not in the table.
std::string utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out += toCp1251(nextCodePoint(text, i));
    return out;
}

namespace {

char32_t lowerCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А-Я
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ-Џ
    return c;
}

}  // namespace

// Orders UTF-8 names by lower-cased code point, a name that is a prefix of another coming first.
// Names differing only in case give 0, and so can different malformed bytes, which all decode to
// U+FFFD; 0 therefore does not mean identical bytes.
int compareNamesWithoutCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Each text has its own index, since characters compared with each other may differ in
        // byte length.
        const char32_t x = lowerCase(nextCodePoint(a, i));
        const char32_t y = lowerCase(nextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

std::string foldLatin(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = foldLatin(c);
    return out;
}

bool equalsFoldingLatin(std::string_view a, std::string_view b) {
    // Folding works byte for byte and keeps the length, so unequal sizes settle the answer, and
    // b[i] below stays in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldLatin(a[i]) != foldLatin(b[i])) return false;
    }
    return true;
}

// Expects Windows-1251: on UTF-8 text it would turn the lead byte D0 into F0 and break the
// character.
char foldFileNameChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // А-Я sit 32 below а-я, so C6 becomes E6; the remaining Cyrillic capitals follow no single
    // offset and need the pairs, such as A8 to B8 for Ё.
    if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 32);
    for (const auto& [upper, lower] : kCyrillicPairs) {
        if (b == upper) return static_cast<char>(lower);
    }
    return c;
}

// Trailing blanks and dots count here, so "a." and "a" differ; a caller that wants them ignored
// must strip them first.
bool sameFileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldFileNameChar(a[i]) != foldFileNameChar(b[i])) return false;
    }
    return true;
}

std::string escapedForMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The input is walked once and the output never rescanned, so the ampersand of an inserted
    // entity is not escaped again. Apostrophes pass unchanged, so an attribute value built from
    // the result needs double quotes.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Other control characters are dropped, as XML 1.0 does not allow them. Without
                // the cast, bytes above 7F would be negative where char is signed, and all
                // non-ASCII text would vanish.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                    out += c;
        }
    }
    return out;
}

}  // namespace vkr
