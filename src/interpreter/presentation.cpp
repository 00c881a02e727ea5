// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that change only how the game window looks or reach outside
// the program: captions, colours, font, shake, styles, message boxes, web
// and mail links, the inventory button.

#include "interpreter/presentation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "interpreter/arguments.h"
#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/window_look.h"

namespace vkr {
namespace {

constexpr uint32_t kWindowText = 0xFF000008;  // clWindowText
constexpr uint32_t kPanel = 14668501;
constexpr uint32_t kField = 15854572;
constexpr uint32_t kDescription = 14998236;
constexpr uint32_t kDarkText = 13129028;
constexpr uint32_t kDarkField = 2894892;
constexpr uint32_t kBlack = 0;

constexpr auto B = ColorRole::Background;
constexpr auto T = ColorRole::Text;

constexpr std::array<StyleRow, kStyleRows> kStyles = {{
    {"Memo1", B, kPanel, kBlack},
    {"Memo1", T, kWindowText, kDarkText},
    {"SpeedButton1", T, kWindowText, kDarkField},
    {"SpeedButton2", T, kWindowText, kDarkField},
    {"Panel1", B, kPanel, kBlack},
    {"RadioButton1", T, kWindowText, kDarkText},
    {"RadioButton2", T, kWindowText, kDarkText},
    {"RadioButton3", T, kWindowText, kDarkText},
    {"RadioButton4", T, kWindowText, kDarkText},
    {"RichEdit1", B, kPanel, kWindowText},
    {"RichEdit1", T, kWindowText, kDarkText},
    {"Panel2", B, kPanel, kBlack},
    {"Edit1", B, kField, kDarkField},
    {"Edit1", T, kWindowText, kDarkText},
    {"Panel3", B, kPanel, kBlack},
    {"Label1", T, kWindowText, kDarkText},
    {"Label2", T, kWindowText, kDarkText},
    {"Label3", T, kPanel, kDarkText},
    {"Panel4", B, kPanel, kBlack},
    {"ListBox1", B, kField, kDarkField},
    {"ListBox1", T, kWindowText, kDarkText},
    {"Panel5", B, kPanel, kBlack},
    {"Label5", T, kWindowText, kDarkText},
    {"Label6", T, kWindowText, kDarkText},
    {"Memo2", B, kDescription, kDarkField},
    {"Memo2", T, kWindowText, kDarkText},
}};

std::string_view trailingBlanksDropped(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool hasBlankOrControl(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
    }
    return false;
}

bool startsWithFoldingLatin(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsFoldingLatin(text.substr(0, prefix.size()), prefix);
}

bool isLetterOrDigit(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
           b >= 0xC0 || b == 0xA8 || b == 0xB8;
}

bool isAddressPart(std::string_view part, std::string_view punctuation) {
    if (part.empty()) return false;
    for (char c : part) {
        if (!isLetterOrDigit(c) && punctuation.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// A text that begins with a host name, as a browser's address line takes
// one without a scheme: names of letters, digits and hyphens joined by dots
// ("example.org", "сайт.рф"), a port after a colon, then a path or nothing.
bool startsWithHostName(std::string_view text) {
    const std::size_t end = std::min(text.find_first_of(":/?#"), text.size());
    const std::string_view host = text.substr(0, end);
    if (host.find('.') == std::string_view::npos || host.front() == '.' || host.back() == '.' ||
        host.find("..") != std::string_view::npos || !isAddressPart(host, ".-")) {
        return false;
    }
    if (end == text.size() || text[end] != ':') return true;
    const std::string_view port = text.substr(end + 1, text.find_first_of("/?#", end) - end - 1);
    return !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
}

// Only a web address reaches the browser: http:// or https:// with something
// after it, or, as a browser's address line takes it, a host name without a
// scheme, opened as http. Every other scheme is refused, and nothing is ever
// run or opened as a local file.
std::optional<std::string> webAddress(std::string_view text) {
    text = trailingBlanksDropped(text);
    if (text.empty() || hasBlankOrControl(text)) return std::nullopt;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithFoldingLatin(text, scheme)) {
            if (text.size() == scheme.size()) return std::nullopt;
            return std::string(text);
        }
    }
    if (startsWithHostName(text)) return "http://" + std::string(text);
    return std::nullopt;
}

bool hasControl(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// The fields after the address that only fill in the new message the
// player sees: its subject and its text, each at most once. A field that
// adds recipients or anything else, or a subject that breaks a line (an
// encoded control character), is refused.
bool areMessageFields(std::string_view query) {
    bool subject = false, body = false;
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view field = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (field.empty()) continue;
        const std::size_t equals = std::min(field.find('='), field.size());
        const std::string_view name = field.substr(0, equals);
        const std::string_view value = field.substr(std::min(equals + 1, field.size()));
        if (equalsFoldingLatin(name, "subject") && !subject &&
            value.find("%0") == std::string_view::npos) {
            subject = true;
        } else if (equalsFoldingLatin(name, "body") && !body) {
            body = true;
        } else {
            return false;
        }
    }
    return true;
}

// A plain address, and after a "?" a subject and a text for the message
// (mailto's "subject=" and "body="), so that the link can add no further
// recipients, headers or attachments to the new message.
std::optional<std::string> mailLink(std::string_view text) {
    text = trailingBlanksDropped(text);
    if (hasControl(text)) return std::nullopt;
    const std::size_t question = text.find('?');
    const std::string_view address = text.substr(0, question);
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    if (!isAddressPart(address.substr(0, at), "._+-") ||
        !isAddressPart(address.substr(at + 1), ".-")) {
        return std::nullopt;
    }
    if (question != std::string_view::npos && !areMessageFields(text.substr(question + 1)))
        return std::nullopt;
    return "mailto:" + std::string(text);
}

}  // namespace

std::span<const StyleRow> styleTable() {
    return kStyles;
}

std::size_t styleRowOf(std::string_view control, ColorRole role) {
    const auto found = std::find_if(kStyles.begin(), kStyles.end(), [&](const StyleRow& row) {
        return row.control == control && row.role == role;
    });
    return static_cast<std::size_t>(found - kStyles.begin());
}

void setNextCaption(StepContext& c) {
    changeNextCaption(c.game, c.screen, std::string(columns(c.line, 6, 25)));
}
void setNarrationColor(StepContext& c) {
    changeNarrationColor(c.game, c.screen, ColorRole::Background, toColor(columns(c.line, 6, 25)));
}
void setNarrationTextColor(StepContext& c) {
    changeNarrationColor(c.game, c.screen, ColorRole::Text, toColor(columns(c.line, 6, 25)));
}
void setNarrationFont(StepContext& c) {
    changeNarrationFont(c.game, c.screen, std::string(columns(c.line, 6, 260)));
}
void showMessageBox(StepContext& c) {
    c.screen.desktop().showMessage(cp1251ToUtf8(columns(c.line, 6, 260)));
}

void shake(StepContext& c) {
    c.game.shake.quakeAmplitude = number(c.line, 6, 7);
    c.game.shake.quakeTicks = number(c.line, 9, 10);
    c.screen.clock().setShakeTimer(true);
}

// A negative amplitude would throw the picture out of sight; it moves
// nothing, while the tick still draws its four numbers.
void shakeTick(Game& game, Screen& screen) {
    ShakeState& s = game.shake;
    s.quakeTicks = s.quakeTicks == INT32_MIN ? s.quakeTicks : s.quakeTicks - 1;
    const uint32_t range = s.quakeAmplitude > 0 ? static_cast<uint32_t>(s.quakeAmplitude) : 0u;
    const auto offset = [&] {
        const auto first = static_cast<int64_t>(game.random.draw(range));
        return static_cast<int>(first - static_cast<int64_t>(game.random.draw(range)));
    };
    const int dx = offset();
    const int dy = offset();
    if (s.quakeTicks <= 0) {
        screen.clock().setShakeTimer(false);
        screen.stage().moveBackground(0, 0);
        s.quakeTicks = 0;
        s.quakeAmplitude = 0;
        return;
    }
    screen.stage().moveBackground(dx, dy);
}

void switchStyle(StepContext& c) {
    const std::string_view style = columns(c.line, 6, 6);
    if (style != "0" && style != "1") return;
    for (std::size_t i = 0; i < kStyles.size(); ++i)
        changeStyleColor(c.game, c.screen, i, style == "0" ? kStyles[i].light : kStyles[i].dark);
}

void openWebAddress(StepContext& c) {
    if (auto address = webAddress(textFrom(c.line, 6)))
        c.screen.desktop().openWebAddress(cp1251ToUtf8(*address));
}

void openMailAddress(StepContext& c) {
    if (auto link = mailLink(textFrom(c.line, 6)))
        c.screen.desktop().openMailLink(cp1251ToUtf8(*link));
}

void showInventoryButton(StepContext& c) {
    const std::string_view flag = columns(c.line, 6, 6);
    if (flag == "1" || flag == "0") changeInventoryButton(c.game, c.screen, flag == "1");
}

}  // namespace vkr
