// SPDX-License-Identifier: GPL-2.0-or-later
#include "document.h"

#include <cctype>

#include "scenario/paths.h"
#include "scenario/scenario_text.h"
#include "scenario/text.h"

namespace vkr::lsp {
namespace fs = std::filesystem;
namespace {

// Holds an open script's text as lines and converts between two ways of counting along them: the
// protocol's UTF-16 units from 0 and the script's characters from 1. setText splits the text anew,
// so the lines match it, and each conversion walks the utf16Widths of one line. The encoding on
// disk is looked up once, at construction, and decides only what bytesAsSaved returns. The two URI
// functions percent-decode and encode paths byte by byte.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines{""};
    for (const char c : text) {
        if (c == '\n') {
            if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// A file that holds letters beyond ASCII and is no UTF-8: Windows-1251.
bool isWindows1251(const fs::path& path) {
    const auto bytes = readFile(path);
    // A file that can't be read counts as UTF-8.
    if (!bytes) return false;
    const ScenarioText text = scenarioText(*bytes);
    if (text.utf8) return false;
    for (const char c : *bytes) {
        // Plain ASCII reads the same in both encodings, so it takes a byte from 0x80 up to settle
        // on Windows-1251.
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<int> utf16Widths(const std::string& utf8) {
    std::vector<int> widths;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Four bytes mean a character above U+FFFF, a surrogate pair in UTF-16: "aя😀" gives 1, 1,
        // 2.
        widths.push_back(length == 4 ? 2 : 1);
        i += length;
    }
    return widths;
}

// windows1251_ is computed from path_, so path_ must stay declared before it.
Document::Document(std::string uri, fs::path path, std::string text)
    : uri_(std::move(uri)), path_(std::move(path)), windows1251_(isWindows1251(path_)) {
    setText(std::move(text));
}

void Document::setText(std::string text) {
    text_ = std::move(text);
    lines_ = splitLines(text_);
}

const std::string& Document::line(int n) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return n >= 0 && n < lineCount() ? lines_[static_cast<std::size_t>(n)] : none;
}

std::string Document::programLine(int n) const {
    return utf8ToCp1251(line(n));
}

int Document::columnAt(const Position& position) const {
    int units = 0;
    int column = 1;
    for (const int width : utf16Widths(line(position.line))) {
        // A position inside a surrogate pair belongs to its character: in "a😀b", character 2 gives
        // column 2 and character 3 gives column 3. One past the end gives the column after the
        // last character.
        if (units + width > position.character) break;
        units += width;
        ++column;
    }
    return column;
}

int Document::characterOf(int line, int column) const {
    int units = 0;
    int at = 1;
    for (const int width : utf16Widths(this->line(line))) {
        // A column past the end gives the line's full length.
        if (at >= column) break;
        units += width;
        ++at;
    }
    return units;
}

int Document::lineLength(int line) const {
    int units = 0;
    for (const int width : utf16Widths(this->line(line))) {
        units += width;
    }
    return units;
}

std::string Document::bytesAsSaved() const {
    return windows1251_ ? utf8ToCp1251(text_) : text_;
}

fs::path pathOfUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.rfind(kScheme, 0) != 0) return {};
    std::string path;
    for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands.
        if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 &&
            hexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

std::string uriOfPath(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path.string()) {
        // isalnum is undefined for negative values, and bytes beyond ASCII are negative where char
        // is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace vkr::lsp
