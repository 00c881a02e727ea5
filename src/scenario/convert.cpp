// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/convert.h"

#include "scenario/errors.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Reads the texts of scenario fields as 32-bit integers and colours. parseInteger strips blanks
// and a sign and hands the digits to the hexadecimal or the decimal parser; parseColor tries the
// name table first and falls back to parseInteger. These parsers report bad text as an empty
// optional, and the two throwing forms wrap them and put the text into a ConversionError.
constexpr uint32_t sys(uint32_t index) {
    return 0xFF000000u + index;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        // The size test comes before the shift, while the top four bits are still free: an eighth
        // digit always fits, a ninth only after a leading zero.
        if (d < 0 || value > 0x0FFFFFFFu) return std::nullopt;  // not a digit, or past 32 bits
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return value;
}

std::optional<int64_t> parseDecimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        // The limit keeps int64_t from overflowing on long input: a value up to 0xFFFFFFFF takes
        // one more digit and stays below 43 billion. The 32-bit range is left to parseInteger,
        // which knows the sign.
        if (c < '0' || c > '9' || value > 0xFFFFFFFFll) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// Red is the low byte, so clRed is 0x0000FF. System index 25 has no name here. The size is
// repeated in the header's declaration and has to change with the list.
const ColorName kColorNames[52] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

std::optional<int32_t> parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // Just one sign is consumed, so a second sign or a blank after it reaches the digit parsers
    // and is refused.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);

    std::optional<uint32_t> pattern;  // the 32-bit result before the sign is applied
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        pattern = parseHex(rest.substr(1));
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        pattern = parseHex(rest.substr(2));
    } else {
        const auto value = parseDecimal(rest);
        if (!value) return std::nullopt;
        const int64_t signedValue = negative ? -*value : *value;
        // Tested after the sign is applied, because the range is not symmetric: 2147483648 is
        // refused, -2147483648 accepted.
        if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(signedValue);
    }
    if (!pattern) return std::nullopt;
    // A hexadecimal number is a bit pattern; its sign negates it with wrap-around.
    const uint32_t result = negative ? 0u - *pattern : *pattern;
    // Values with the top bit set come out negative: "$FFFFFFFF" gives -1, and so does "-$1".
    return static_cast<int32_t>(result);
}

int32_t toInteger(std::string_view text) {
    if (auto value = parseInteger(text)) return *value;
    throw ConversionError("'" + cp1251ToUtf8(text) + "' is not a valid integer value");
}

std::optional<uint32_t> parseColor(std::string_view text) {
    for (const auto& [name, value] : kColorNames) {
        if (equalsFoldingLatin(name, text)) return value;
    }
    // The cast keeps the bits, so "$FF00000F" equals clBtnFace. The same value in decimal,
    // 4278190095, is past parseInteger's range and is refused.
    if (auto value = parseInteger(text)) return static_cast<uint32_t>(*value);
    return std::nullopt;
}

uint32_t toColor(std::string_view text) {
    if (auto value = parseColor(text)) return *value;
    throw ConversionError("'" + cp1251ToUtf8(text) + "' is not a valid integer value");
}

}  // namespace vkr
