// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/history_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "persistence/field_lines.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// What a heading of the file names, and how files of earlier versions
// named it.
struct Heading {
    std::string_view text;
    std::string_view earlierName;
    std::optional<HistoryKind> kind;  // none: the narration box's text
    bool continues = false;           // lines appended to the box go on the last entry
};

constexpr std::array<Heading, 6> kHeadings{{
    {"Рассказ:", "narration", HistoryKind::Narration},
    {"Вопрос:", "question", HistoryKind::Question},
    {"Ответ:", "answer", HistoryKind::Answer},
    {"Имя:", "name", HistoryKind::Name},
    {"На экране:", "shown", std::nullopt, false},
    {"На экране (продолжение последней записи):", "shown, continued", std::nullopt, true},
}};
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kEarlierSeparator = ": ";

const Heading& headingOf(std::optional<HistoryKind> kind, bool continues) {
    for (const Heading& heading : kHeadings) {
        if (heading.kind == kind && heading.continues == continues) return heading;
    }
    return kHeadings.front();
}

// A heading, its text's lines indented (an empty line left empty), and a
// blank line after it.
void appendEntry(std::string& out, const Heading& heading, std::string_view text) {
    out.append(heading.text).append(kLineEnd);
    for (;;) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) out.append(kIndent).append(line);
        out.append(kLineEnd);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    out.append(kLineEnd);
}

// The length of the UTF-8 sequence at the start of `text`, 0 when it is none.
std::size_t sequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A file written by another program may hold bytes that are no UTF-8: each
// reads as the replacement character, so that only UTF-8 reaches the windows.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        out.append(length ? text.substr(0, length) : std::string_view("\xEF\xBF\xBD"));
        text.remove_prefix(length ? length : 1);
    }
    return out;
}

// The "\n", "\r" and "\\" of an earlier version's line; an escape it did
// not make stays as it stands.
std::string unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The last `most` bytes of a text, from the start of a character.
std::string_view keptEnd(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    text.remove_prefix(text.size() - most);
    while (!text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80)
        text.remove_prefix(1);
    return text;
}

// A line of the text below a heading, without its indent (a person editing
// the file may have left fewer blanks).
std::string_view withoutIndent(std::string_view line) {
    return line.substr(std::min({line.find_first_not_of(' '), kIndent.size(), line.size()}));
}

// Reads the file line by line: a heading opens an entry, the indented and
// empty lines below it are its text, the blank line that ends it is no part
// of it.
class HistoryReader {
  public:
    void line(std::string_view text) {
        if (text.empty() || text.front() == ' ') {
            if (open_) lines_.emplace_back(withoutIndent(text));
            return;
        }
        close();
        for (const Heading& heading : kHeadings) {
            if (text == heading.text) {
                open_ = &heading;
                return;
            }
            if (text.starts_with(heading.earlierName) &&
                text.substr(heading.earlierName.size()).starts_with(kEarlierSeparator)) {
                const std::size_t skipped = heading.earlierName.size() + kEarlierSeparator.size();
                take(heading, unescaped(text.substr(skipped)));
                return;
            }
        }
    }

    SavedHistory finished() {
        close();
        return std::move(history_);
    }

  private:
    void close() {
        if (!open_) return;
        if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
        std::string text;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            text.append(i ? "\n" : "").append(lines_[i]);
        take(*open_, std::move(text));
        open_ = nullptr;
        lines_.clear();
    }

    void take(const Heading& heading, std::string text) {
        if (heading.kind) {
            history_.entries.push_back({*heading.kind, std::move(text)});
        } else {
            history_.narration = std::move(text);
            history_.narrationContinues = heading.continues;
        }
    }

    SavedHistory history_;
    const Heading* open_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace

std::string slotHistoryFileName(int slot) {
    return "sv" + std::to_string(slot) + ".txt";
}

// Of the narration box, its last quarter of the file at most (the indents
// of its lines may make that more than doubled); the newest entries that fit
// take the rest.
std::string writeHistoryFile(const SavedHistory& history) {
    std::string shown;
    appendEntry(shown, headingOf(std::nullopt, history.narrationContinues),
                keptEnd(history.narration, kStoryFile.largest / 4));
    std::vector<std::string> entries;
    std::size_t size = shown.size();
    for (auto entry = history.entries.rbegin(); entry != history.entries.rend(); ++entry) {
        std::string text;
        appendEntry(text, headingOf(entry->kind, false), entry->text);
        if (size + text.size() > kStoryFile.largest) break;
        size += text.size();
        entries.push_back(std::move(text));
    }
    std::string out;
    out.reserve(size);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        out += *entry;
    return out + shown;
}

SavedHistory readHistoryFile(std::string_view bytes) {
    HistoryReader reader;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        reader.line(validUtf8(line));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    SavedHistory history = reader.finished();
    if (history.entries.size() > kHistoryLimit) {
        history.entries.erase(history.entries.begin(),
                              history.entries.end() - static_cast<std::ptrdiff_t>(kHistoryLimit));
    }
    return history;
}

SavedHistory readHistoryBeside(const std::filesystem::path& historyFile) {
    const auto bytes = readTextFile(historyFile, kStoryFile, shownPath(historyFile));
    return bytes ? readHistoryFile(*bytes) : SavedHistory{};
}

}  // namespace vkr
