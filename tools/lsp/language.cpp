// SPDX-License-Identifier: GPL-2.0-or-later
#include "language.h"

#include <algorithm>
#include <optional>
#include <set>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/flow.h"
#include "interpreter/game.h"
#include "scenario/scenario_text.h"
#include "scenario/text.h"
#include "script_file.h"
#include "walk.h"

namespace vkr::lsp {
namespace {

// Answers the editor's questions about one script, each from the Document handed in, with nothing
// kept between calls. What a single line holds is read from it in Windows-1251, where a byte is a
// column. Finding labels and jumps takes a Script, which loads the text as the program would and
// searches the loaded entries. Entries and columns are turned back into the protocol's lines and
// UTF-16 characters before they go into the JSON. Where the cursor stands on nothing that fits,
// the answer is null or an empty list.
constexpr int kLabelFirst = 6;
constexpr int kLabelLast = 17;

// The numbers are fixed by the language server protocol and go into the answers as they are.
enum SymbolKind { kSymbolKey = 20, kSymbolEvent = 24 };
enum CompletionKind { kCompletionText = 1, kCompletionKeyword = 14, kCompletionReference = 18 };

Json position(int line, int character) {
    return JsonObject{{"line", line}, {"character", character}};
}

// The end is exclusive and stops before the line end, so the range stays on one line.
Json wholeLine(const Document& document, int line) {
    return JsonObject{{"start", position(line, 0)},
                      {"end", position(line, document.lineLength(line))}};
}

Json locationOf(const Document& document, int line) {
    return JsonObject{{"uri", document.uri()}, {"range", wholeLine(document, line)}};
}

// The script of the document as the program loads it, and a game holding it.
struct Script {
    check::ScriptFile file;
    Game game;

    // The text goes through the bytes it would be saved as, so its encoding is worked out as for a
    // file on disk. The game gets the same lines, which lets the entry numbers findLabel returns
    // serve as indexes into the file's lines too.
    explicit Script(const Document& document)
        : file(check::ScriptFile::fromText(folderOf(document), document.path(),
                                           scenarioText(document.bytesAsSaved()))) {
        game.scenario.scriptLines = file.lines;
    }

    static check::ScenarioFolder folderOf(const Document& document) {
        const auto location = locateScenario(document.path().parent_path());
        // A document outside any scenario folder still gets answers, with its own directory taken
        // as the folder.
        return location ? check::ScenarioFolder(location->baseDir, location->folder)
                        : check::ScenarioFolder("/", document.path().parent_path());
    }

    // The entry the file's line (from 0) is loaded as; none for a dropped line.
    std::optional<int32_t> entryOf(int line) const {
        // Only the first `kept` entries are searched, and fileLine counts from 1 where the editor
        // counts from 0.
        for (int32_t e = 0; e < file.kept; ++e) {
            if (file.fileLine(e) == line + 1) return e;
        }
        return std::nullopt;
    }
    const std::string& entry(int32_t e) const { return file.lines[static_cast<std::size_t>(e)]; }
    int lineOf(int32_t e) const { return file.fileLine(e) - 1; }

    // The label line a go-to line naming `name` jumps to; a label on the
    // first line, which no jump reaches, is still where the name is.
    std::optional<int32_t> labelNamed(std::string_view name) const {
        // A result of 0 reads as "not found" here, so entry 0 has to be looked at separately
        // below.
        if (const int32_t found = findLabel(game, name)) return found;
        // The check of kept comes first, since a script with no entries has no entry 0 to read.
        if (file.kept > 0 && kindOf(entry(0)) == CommandKind::Label &&
            equalsFoldingLatin(columns(entry(0), kLabelFirst, kLabelLast), name))
            return 0;
        return std::nullopt;
    }
};

// Takes a line in Windows-1251, not UTF-8: columns 6 to 17 are cut by bytes, and the name stays in
// that encoding for comparing with other entries.
std::string labelName(const std::string& programLine) {
    return std::string(columns(programLine, kLabelFirst, kLabelLast));
}

// The label a label line or a go-to line names.
std::optional<std::string> labelAt(const Document& document, int line) {
    // Reads the line as typed, so a cursor on any other kind of line is turned away before a
    // Script is built.
    const std::string text = document.programLine(line);
    const CommandKind kind = kindOf(text);
    if (kind != CommandKind::Label && kind != CommandKind::GoToLabel) return std::nullopt;
    return labelName(text);
}

std::string columnsText(int first, int last) {
    // A last column of 0 means the field runs to the end of the line: 18 and 0 give "18…", 6 and
    // 17 give "6–17", 4 and 4 give "4".
    if (last == 0) return std::to_string(first) + "…";
    if (first == last) return std::to_string(first);
    return std::to_string(first) + "–" + std::to_string(last);
}

// The columns of a line under a command: its code, its mark, then its fields.
struct Column {
    int first;
    int last;
    std::string what;
};

// The code and the mark come first for every command, and its own fields follow in table order.
// Positions in this list are what columnUnder returns and what the signature sends as the active
// parameter, so its order matters.
std::vector<Column> columnsOf(const Command& command) {
    std::vector<Column> all{{1, 3, "код команды «" + std::string(command.name) + "»"},
                            {4, 4,
                             "пометка: «н» или «д» — следующая строка сразу, пробел — "
                             "ждать «Далее»"}};
    for (const CommandField& field : command.fields) {
        all.push_back({field.first, field.last, std::string(field.what)});
    }
    return all;
}

std::optional<std::size_t> columnUnder(const std::vector<Column>& all, int column) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The first match wins. A column in a gap between fields, or past the last closed one,
        // matches nothing.
        if (column >= all[i].first && (all[i].last == 0 || column <= all[i].last)) return i;
    }
    return std::nullopt;
}

// The string's own size won't do: a Cyrillic letter is two bytes but one unit.
std::size_t utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const int width : utf16Widths(utf8)) {
        units += static_cast<std::size_t>(width);
    }
    return units;
}

}  // namespace

Json definitionOf(const Document& document, const Position& at) {
    const auto name = labelAt(document, at.line);
    if (!name) return Json();
    const Script script(document);
    // Works from the label line as well as from a go-to line, as both hold the name in the same
    // columns.
    const auto target = script.labelNamed(*name);
    if (!target) return Json();
    return locationOf(document, script.lineOf(*target));
}

Json referencesOf(const Document& document, const Position& at, bool withDeclaration) {
    const auto name = labelAt(document, at.line);
    if (!name) return JsonArray{};
    const Script script(document);
    const auto target = script.labelNamed(*name);
    if (!target) return JsonArray{};
    JsonArray found;
    if (withDeclaration) found.push_back(locationOf(document, script.lineOf(*target)));
    for (int32_t e = 0; e < script.file.kept; ++e) {
        if (kindOf(script.entry(e)) != CommandKind::GoToLabel) continue;
        // Compares where the jump lands and not how the name is spelled, so names that differ only
        // in ways labelNamed ignores still count. A jump that lands nowhere can't match, since
        // target holds an entry.
        if (script.labelNamed(labelName(script.entry(e))) == target)
            found.push_back(locationOf(document, script.lineOf(e)));
    }
    return found;
}

// The command's meaning and its columns, the one under the cursor marked.
Json hoverOf(const Document& document, const Position& at) {
    const Command* command = findCommand(document.programLine(at.line));
    // The table also has entries without a name, which leave nothing to show.
    if (!command || command->name.empty()) return Json();
    const auto all = columnsOf(*command);
    const auto under = columnUnder(all, document.columnAt(at));
    std::string text =
        "**" + std::string(command->name) + "** — " + std::string(command->help) + "\n\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        // At most one item is marked, and none when the cursor's column belongs to no field.
        const bool here = under && *under == i;
        text += "- " + std::string(here ? "**" : "") +
                (all[i].first == all[i].last ? "колонка " : "колонки ") +
                columnsText(all[i].first, all[i].last) + ": " + all[i].what +
                (here ? "** ← курсор" : "") + "\n";
    }
    // With no item marked, the cursor's column is told in words, so the author still sees where it
    // stands.
    if (!under) {
        text += "\nкурсор: колонка " + std::to_string(document.columnAt(at)) +
                ", её не читает ни одна команда\n";
    }
    return JsonObject{{"contents", JsonObject{{"kind", "markdown"}, {"value", text}}}};
}

// The column ruler: the line's columns as a signature, the one under the
// cursor its active parameter.
Json signatureHelpOf(const Document& document, const Position& at) {
    const Command* command = findCommand(document.programLine(at.line));
    if (!command || command->name.empty()) return Json();
    const auto all = columnsOf(*command);
    std::string label;
    JsonArray parameters;
    for (const Column& column : all) {
        // The separator goes in before the start is measured, so it stays outside the part that
        // gets highlighted.
        if (!label.empty()) label += " | ";
        const std::string part = columnsText(column.first, column.last) + ": " + column.what;
        const auto start = static_cast<int64_t>(utf16Length(label));
        label += part;
        // The protocol takes a parameter's label as a start and an exclusive end, in UTF-16 units,
        // within the signature's label. Adding anything ahead of a part later would shift these
        // offsets.
        parameters.push_back(
            JsonObject{{"label", JsonArray{start, static_cast<int64_t>(utf16Length(label))}}});
    }
    JsonObject signature{{"label", label},
                         {"documentation", std::string(command->help)},
                         {"parameters", std::move(parameters)}};
    JsonObject help{{"signatures", JsonArray{Json(std::move(signature))}}, {"activeSignature", 0}};
    if (const auto under = columnUnder(all, document.columnAt(at)))
        help.emplace_back("activeParameter", static_cast<int64_t>(*under));
    return help;
}

Json completionsOf(const Document& document, const Position& at) {
    const int column = document.columnAt(at);
    const std::string text = document.programLine(at.line);
    JsonArray items;
    // Replaces from the field's first column up to the cursor, so what is already typed there
    // isn't doubled; what stands after the cursor is kept. With two letters typed and the cursor
    // at column 3, a command code replaces characters 0 to 2.
    const auto edit = [&](int fromColumn, const std::string& newText) {
        return JsonObject{
            {"range",
             JsonObject{{"start", position(at.line, document.characterOf(at.line, fromColumn))},
                        {"end", position(at.line, at.character)}}},
            {"newText", newText}};
    };
    // The column is that of the character after the cursor: at column 3 two characters of the code
    // are typed, and at column 4 the code is complete and the mark comes next.
    if (column <= 3) {
        for (const Command& command : commandTable()) {
            if (command.name.empty()) continue;
            items.push_back(JsonObject{{"label", std::string(command.name)},
                                       {"kind", kCompletionKeyword},
                                       {"detail", std::string(command.help)},
                                       {"textEdit", edit(1, std::string(command.name))}});
        }
    } else if (column == 4 && findCommand(text)) {
        const std::pair<const char*, const char*> marks[] = {{"н", "следующая строка сразу"},
                                                             {"д", "следующая строка сразу"},
                                                             {" ", "ждать «Далее»"}};
        for (const auto& [mark, what] : marks) {
            // A space would be invisible in the list, so it is shown as ␣, while the edit still
            // inserts a real space.
            items.push_back(JsonObject{{"label", std::string(*mark == ' ' ? "␣" : mark)},
                                       {"kind", kCompletionText},
                                       {"detail", what},
                                       {"textEdit", edit(4, mark)}});
        }
    } else if (column >= kLabelFirst && kindOf(text) == CommandKind::GoToLabel) {
        const Script script(document);
        std::set<std::string> seen;
        // Offers labels from the loaded entries, so lines dropped on loading are left out.
        for (int32_t e = 0; e < script.file.kept; ++e) {
            if (kindOf(script.entry(e)) != CommandKind::Label) continue;
            // Entries are in Windows-1251, while the JSON must carry UTF-8.
            const std::string name = cp1251ToUtf8(labelName(script.entry(e)));
            // Of labels that share a name only the first is offered, with its line number.
            if (!seen.insert(name).second) continue;
            items.push_back(
                JsonObject{{"label", name},
                           {"kind", kCompletionReference},
                           {"detail", "метка, строка " + std::to_string(script.lineOf(e) + 1)},
                           {"textEdit", edit(kLabelFirst, name)}});
        }
    }
    return items;
}

Json symbolsOf(const Document& document) {
    JsonArray symbols;
    // Goes over the lines as typed, without a Script, so the line numbers need no turning back.
    for (int line = 0; line < document.lineCount(); ++line) {
        const std::string text = document.programLine(line);
        const CommandKind kind = kindOf(text);
        if (kind != CommandKind::Label && kind != CommandKind::Question) continue;
        const bool label = kind == CommandKind::Label;
        // A label's name ends at column 17, while a question's text starts at the same column and
        // is taken without an upper bound.
        std::string name = cp1251ToUtf8(label ? labelName(text) : textFrom(text, kLabelFirst));
        // The protocol doesn't allow an empty symbol name, so a placeholder stands in.
        if (name.empty()) name = label ? "(метка без имени)" : "(вопрос без текста)";
        symbols.push_back(JsonObject{{"name", name},
                                     {"detail", label ? "метка" : "вопрос"},
                                     {"kind", label ? kSymbolKey : kSymbolEvent},
                                     {"range", wholeLine(document, line)},
                                     {"selectionRange", wholeLine(document, line)}});
    }
    return symbols;
}

}  // namespace vkr::lsp
