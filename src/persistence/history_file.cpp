#include "persistence/history_file.h"

#include <array>
#include <optional>
#include <utility>

#include "persistence/field_lines.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

constexpr std::array<std::pair<HistoryKind, std::string_view>, 4> kKinds{{
    {HistoryKind::Narration, "narration"},
    {HistoryKind::Question, "question"},
    {HistoryKind::Answer, "answer"},
    {HistoryKind::Name, "name"},
}};
constexpr std::string_view kShown = "shown";
constexpr std::string_view kShownContinued = "shown, continued";
constexpr std::string_view kSeparator = ": ";

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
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

// An escape the writer does not make stays as it stands.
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

void appendLine(std::string& out, std::string_view kind, std::string_view text) {
    out.append(kind).append(kSeparator).append(escaped(text)).append(kLineEnd);
}

struct Line {
    std::string_view kind;
    std::string_view text;
};

// "kind: text", or nothing for a line of another shape.
std::optional<Line> split(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t colon = line.find(kSeparator);
    if (colon == std::string_view::npos) return std::nullopt;
    return Line{line.substr(0, colon), line.substr(colon + kSeparator.size())};
}

std::optional<HistoryKind> kindNamed(std::string_view name) {
    for (const auto& [kind, kindName] : kKinds) {
        if (kindName == name) return kind;
    }
    return std::nullopt;
}

std::string_view kindName(HistoryKind kind) {
    for (const auto& [k, name] : kKinds) {
        if (k == kind) return name;
    }
    return {};
}

}  // namespace

std::string slotHistoryFileName(int slot) {
    return "sv" + std::to_string(slot) + ".txt";
}

std::string writeHistoryFile(const SavedHistory& history) {
    std::string shown;
    appendLine(shown, history.narrationContinues ? kShownContinued : kShown,
               keptEnd(history.narration, kStoryFile.largest / 4));
    std::vector<std::string> lines;
    std::size_t size = shown.size();
    // The newest entries first, as many as fit.
    for (auto entry = history.entries.rbegin(); entry != history.entries.rend(); ++entry) {
        std::string line;
        appendLine(line, kindName(entry->kind), entry->text);
        if (size + line.size() > kStoryFile.largest) break;
        size += line.size();
        lines.push_back(std::move(line));
    }
    std::string out;
    out.reserve(size);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        out += *line;
    return out + shown;
}

SavedHistory readHistoryFile(std::string_view bytes) {
    SavedHistory history;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string text = validUtf8(bytes.substr(0, end));
        const auto line = split(text);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line) continue;
        if (const auto kind = kindNamed(line->kind)) {
            history.entries.push_back({*kind, unescaped(line->text)});
        } else if (line->kind == kShown || line->kind == kShownContinued) {
            history.narration = unescaped(line->text);
            history.narrationContinues = line->kind == kShownContinued;
        }
    }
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
