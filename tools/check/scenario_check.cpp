// SPDX-License-Identifier: GPL-2.0-or-later
// The scenario as the loader reads it: title.gmt, the script and the scenes
// it switches to, inventory.gmt and variables.gmt.

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <utility>

#include "checker.h"
#include "scenario/convert.h"
#include "scenario/errors.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "scenario/scenario_text.h"
#include "script_file.h"

namespace vkr::check {
namespace fs = std::filesystem;

// Remembers each file in the order it is first mentioned, because take() sorts by that order. The
// file is registered before the problem is stored, so a stored problem has a rank when sorting
// begins.
void Report::add(std::string_view file, int line, std::string message, bool error) {
    if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.emplace_back(file);
    problems_.push_back({std::string(file), line, std::move(message), error});
    ++(error ? errors_ : warnings_);
}

void Report::error(std::string_view file, int line, std::string_view message) {
    add(file, line, std::string(message), true);
}

void Report::warning(std::string_view file, int line, std::string_view message) {
    add(file, line, std::string(message), false);
}

// Warnings do not count, and neither do problems that take() has already handed out, since the
// search covers only what is still in problems_.
bool Report::hasError(std::string_view file, int line) const {
    return std::any_of(problems_.begin(), problems_.end(), [&](const Problem& p) {
        return p.error && p.file == file && p.line == line;
    });
}

std::vector<Report::Problem> Report::take() {
    const auto rank = [&](const Problem& p) {
        return std::find(files_.begin(), files_.end(), p.file) - files_.begin();
    };
    // The sort has to be stable: several problems on one line keep the order in which the checks
    // found them.
    std::stable_sort(problems_.begin(), problems_.end(), [&](const Problem& a, const Problem& b) {
        return std::pair(rank(a), a.line) < std::pair(rank(b), b.line);
    });
    // Leaves an empty list behind, so a later call returns just what was added since. The counters
    // and the file order are kept, which lets totals and ranking span several calls.
    return std::exchange(problems_, {});
}

void Report::print() {
    for (const Problem& p : take()) {
        out_ << p.file;
        if (p.line > 0) out_ << ':' << p.line;
        out_ << ": " << (p.error ? "" : "предупреждение: ") << p.message << '\n';
    }
}

ScenarioFolder::ScenarioFolder(const std::string& baseDir, const fs::path& folder) : host_(folder) {
    scenario_.baseDir = baseDir;
    placeScenario(scenario_, folder);
}

NamedFile ScenarioFolder::find(std::string_view name) const {
    return findPath(programPath(scenario_, name));
}

// Where the program opens the file, and whether it is also there under the
// very name written, which the program tries before the Windows rule.
NamedFile ScenarioFolder::findPath(std::string_view programPathText) const {
    // The path built for an empty name is exactly what programPath puts before a name, so its
    // length tells where the written name begins. The min keeps substr from throwing when the path
    // is shorter than the prefix: with a prefix of 30 and a path of 20 characters, the name comes
    // out empty.
    const std::size_t prefix = programPath(scenario_, "").size();
    std::string written(programPathText.substr(std::min(prefix, programPathText.size())));
    // Backslashes become slashes so that the name can be joined to host_ on systems where a
    // backslash is an ordinary character.
    std::replace(written.begin(), written.end(), '\\', '/');
    NamedFile found;
    found.host = hostPath(scenario_, programPathText);
    found.exists = fileExists(found.host);
    // Named as written in UTF-8, or in the Windows-1251 bytes of an archive.
    found.exactName =
        found.exists && (fileExists(host_ / cp1251ToUtf8(written)) || fileExists(host_ / written));
    return found;
}

std::string ScenarioFolder::nameAsFound(const fs::path& host) const {
    // lexically_relative gives an empty path when no relative one can be formed, as between
    // different roots. The full path is shown then, so a message does not lose its file name.
    const fs::path relative = host.lexically_relative(host_);
    return shownPath(relative.empty() ? host : relative);
}

std::string ScenarioFolder::nameAsWritten(std::string_view programPathText) const {
    const std::size_t prefix = programPath(scenario_, "").size();
    return cp1251ToUtf8(programPathText.substr(std::min(prefix, programPathText.size())));
}

// The two warnings are independent: one file may get both, and the second is given even for a file
// that does not exist, because it looks only at the path.
void ScenarioFolder::warnAboutName(Report& report, std::string_view file, int line,
                                   const NamedFile& found, std::string_view programPathText) const {
    if (found.exists && !found.exactName) {
        report.warning(file, line,
                       "файл «" + nameAsWritten(programPathText) + "» найден как «" +
                           nameAsFound(found.host) +
                           "» только без учёта регистра букв: в Windows это работает, в других "
                           "системах файл может не найтись");
    }
    // Normalizing first makes the leading element decisive. With the folder /s/x, "pics/../a.bmp"
    // becomes "a.bmp" and passes, while "pics/../../y/a.bmp" becomes "../y/a.bmp" and is reported.
    // The empty test must come first, as an empty path has no first element to read.
    const fs::path inside = found.host.lexically_normal().lexically_relative(host_);
    if (!inside.empty() && *inside.begin() == "..") {
        report.warning(file, line,
                       "имя «" + nameAsWritten(programPathText) +
                           "» ведёт за пределы папки сценария: в другой папке scenaries сценарий "
                           "этого файла не найдёт");
    }
}

void ScenarioFolder::reportIfUndecodable(Report& report, std::string_view file, int line,
                                         MediaKind kind, const NamedFile& found,
                                         std::string_view programPathText,
                                         std::string_view consequence) const {
    const MediaDecoders::Decoder& decode = kind == MediaKind::Picture ? decoders_.picture
                                           : kind == MediaKind::Music ? decoders_.music
                                                                      : decoders_.sound;
    // A missing file is left to the callers, which word that case themselves, and a kind with no
    // decoder set cannot be tried at all.
    if (!found.exists || !decode) return;
    try {
        // The decoded result is thrown away; what matters is whether a MediaError comes out. Other
        // exceptions are not caught here and go on to the caller.
        decode(found.host);
    } catch (const MediaError&) {
        report.error(file, line,
                     "файл «" + nameAsWritten(programPathText) + "» есть, но программа не " +
                         (kind == MediaKind::Picture ? "может его показать" : "может его сыграть") +
                         ": " + std::string(consequence));
    }
}

void noteEncoding(Report& report, std::string_view file, const ScenarioText& text) {
    if (!text.utf8) return;
    report.warning(file, 0,
                   "файл в кодировке UTF-8, программа читает его, переводя в Windows-1251");
    for (const ScenarioText::Unfit& unfit : text.unfit) {
        report.warning(file, unfit.line,
                       "символа «" + unfit.character +
                           "» нет в Windows-1251, программа прочтёт вместо него «?»");
    }
}

std::optional<int> NumberedLines::nextNonEmpty() {
    while (!reader_.atEnd()) {
        if (!next().empty()) return number_;
    }
    return std::nullopt;
}

namespace {

// title.gmt as the loader reads it: fields of fixed width on fixed lines.
constexpr int kTitleLines = 14;
constexpr std::array kColorLines = {2, 4, 8};
constexpr std::size_t kColorWidth = 25;
constexpr int kScriptFileLine = 9;
constexpr std::size_t kScriptFileWidth = 20;
constexpr int kSlideShowFlagLine = 13;  // "0" or "1" makes the next line an interval
constexpr int kSlideShowIntervalLine = 14;
constexpr std::size_t kSlideShowWidth = 1;

// An inventory record: a head line (index, count, name), the description,
// the picture and one ignored line.
constexpr int kItemRecordLines = 4;
constexpr int kItemPictureLine = 2;  // after the head line

// What a record's reader leaves where the record names no item or variable:
// no name it reads can hold a control character, no value its six columns.
constexpr std::string_view kUnset = "\x01";
constexpr int32_t kUnsetValue = std::numeric_limits<int32_t>::min();

struct TextFile {
    std::string name;  // as found
    std::string bytes;
};

// A file of the scenario that the program reads whole, if it can.
std::optional<TextFile> openFile(const ScenarioFolder& folder, Report& report,
                                 std::string_view name, const TextFileKind& kind) {
    const NamedFile found = folder.find(name);
    std::optional<ScenarioText> text;
    try {
        text = readScenarioText(found.host, kind);
    } catch (const FileError& error) {
        report.error(folder.nameAsFound(found.host), 0, error.what());
        return std::nullopt;
    }
    // No text and no exception is not reported here, because its weight depends on the file:
    // checkScenario makes it an error for title.gmt, while the inventory and variables checks
    // simply end.
    if (!text) return std::nullopt;
    // The bytes are moved out of the text here. That is harmless to the later noteEncoding call,
    // which reads just the encoding flag and the list of unfit characters.
    TextFile file{folder.nameAsFound(found.host), std::move(text->bytes)};
    folder.warnAboutName(report, file.name, 0, found, programPath(folder.scenario(), name));
    noteEncoding(report, file.name, *text);
    return file;
}

// The script file that line 9 names, reported when it is not there.
bool findScript(const ScenarioFolder& folder, Report& report, std::string_view file,
                std::string_view scriptFile) {
    if (scriptFile.empty()) {
        report.error(file, kScriptFileLine, "не указан файл сценария");
        return false;
    }
    const NamedFile script = folder.find(scriptFile);
    if (!script.exists) {
        report.error(file, kScriptFileLine,
                     "нет файла сценария «" + cp1251ToUtf8(scriptFile) + "»");
        return false;
    }
    folder.warnAboutName(report, file, kScriptFileLine, script,
                         programPath(folder.scenario(), scriptFile));
    return true;
}

// Returns the name of the script file that title.gmt names, when it is there.
std::optional<std::string> checkTitle(const ScenarioFolder& folder, Report& report,
                                      const TextFile& title) {
    // Slot 0 stays unused so that an index equals the line number shown in messages. The slots are
    // views, not copies, so the title's bytes must stay alive and unchanged while they are in use.
    std::array<std::string_view, kTitleLines + 1> lines{};  // from 1
    LineReader reader(title.bytes);
    for (int n = 1; n <= kTitleLines; ++n) {
        lines[static_cast<std::size_t>(n)] = reader.line();
    }
    const auto field = [&](int n, std::size_t width) {
        // Cuts a longer line to the field's width, so text beyond it is ignored: of a script name
        // of 24 characters the first 20 are used.
        return lines[static_cast<std::size_t>(n)].substr(0, width);
    };

    for (int n : kColorLines) {
        expectConverts(report, title.name, n, "цвет не распознан",
                       [&] { toColor(field(n, kColorWidth)); });
    }
    const std::string_view script = field(kScriptFileLine, kScriptFileWidth);
    const bool found = findScript(folder, report, title.name, script);
    const std::string_view flag = field(kSlideShowFlagLine, kSlideShowWidth);
    // The flag field is one character wide, so a line such as "1 yes" also counts as "1". With
    // another flag the next line is not an interval and is left unchecked.
    if (flag == "0" || flag == "1") {
        expectConverts(report, title.name, kSlideShowIntervalLine, "интервал слайд-шоу не число",
                       [&] { toInteger(field(kSlideShowIntervalLine, kSlideShowWidth)); });
    }
    // Copies the name out of the title's bytes. Without a script file the caller skips the scripts
    // and the story but still checks both tables.
    return found ? std::optional<std::string>(script) : std::nullopt;
}

// The script and every scene it switches to, each once; returns the script.
const ScriptFile* checkScripts(const ScenarioFolder& folder, Report& report, ScriptLibrary& scripts,
                               std::string_view mainScript) {
    std::vector<std::string> names{std::string(mainScript)};
    std::set<int> checked;
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // elements and would invalidate iterators.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ScriptFile* file = scripts.open(names[i]);
        if (!file) {
            report.error(folder.nameAsFound(folder.find(names[i]).host), 0,
                         scripts.refusal(names[i]).value_or("файл не читается"));
            continue;
        }
        // This is what ends the walk when scenes lead back to each other. If A switches to B and B
        // to A, the list becomes A, B, A; the third entry has an id already in the set and adds no
        // more names.
        if (!checked.insert(file->id).second) continue;
        for (std::string& scene : checkScript(folder, report, *file)) {
            names.push_back(std::move(scene));
        }
    }
    // Null when the main script was refused. The file belongs to the library, so the pointer must
    // not outlive it.
    return scripts.open(mainScript);
}

// A missing picture is a warning, because the card still opens with a placeholder. A picture that
// exists but cannot be decoded is an error, because it keeps the card from opening.
void checkItemPicture(const ScenarioFolder& folder, Report& report, std::string_view file, int line,
                      const Item& item) {
    const std::string path = programPath(folder.scenario(), item.picture);
    const NamedFile picture = folder.findPath(path);
    if (!picture.exists) {
        report.warning(file, line,
                       "нет файла картинки предмета «" + folder.nameAsWritten(path) +
                           "», на карточке будет картинка-заглушка");
    }
    folder.warnAboutName(report, file, line, picture, path);
    folder.reportIfUndecodable(report, file, line, MediaKind::Picture, picture, path,
                               "карточка предмета не откроется, игрок увидит ошибку");
}

// Each record goes through the program's reader on its own, so that a
// failing one names its line and the ones after it are checked too.
void checkInventory(const ScenarioFolder& folder, Report& report, TableLines& tables) {
    const auto table = openFile(folder, report, "inventory.gmt", kInventoryFile);
    if (!table) return;
    tables.inventory = table->name;
    NumberedLines lines(table->bytes);
    for (int read = 0; read < kItems; ++read) {
        std::string record(lines.next());
        if (record.empty()) continue;
        const int head = lines.number();
        for (int n = 1; n < kItemRecordLines; ++n) {
            record.append("\n").append(lines.next());
        }
        // A fresh array for each record, with the marker in every name, shows afterwards which
        // item this record filled. Reusing one array would credit items of earlier records to the
        // current line.
        std::array<Item, kItems> items;
        for (Item& item : items) {
            item.name = kUnset;
        }
        if (!expectConverts(report, table->name, head, "запись предмета не читается",
                            [&] { readInventory(record, items); })) {
            continue;
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Item& item = items[k];
            if (item.name.str() == kUnset) continue;
            // When several records give the same item, the line of the last one stays, along with
            // whether that one has a name.
            tables.item[k] = head;
            tables.named[k] = !item.name.empty();
            // A nameless item is never listed, so its card is never shown.
            if (item.name.empty() || item.picture.empty()) continue;
            checkItemPicture(folder, report, table->name, head + kItemPictureLine, item);
        }
    }
    if (const auto unread = lines.nextNonEmpty()) {
        report.warning(table->name, *unread,
                       "программа делает только 100 чтений записей (пустая строка на месте "
                       "записи тоже считается), эта запись и следующие не будут прочитаны");
    }
}

void checkVariables(const ScenarioFolder& folder, Report& report, TableLines& tables) {
    const auto table = openFile(folder, report, "variables.gmt", kVariablesFile);
    if (!table) return;
    tables.variables = table->name;
    NumberedLines lines(table->bytes);
    for (int read = 0; read < kVariables; ++read) {
        const std::string_view line = lines.next();
        if (line.empty()) continue;
        std::array<int32_t, kVariables> variables{};
        variables.fill(kUnsetValue);
        // The result is ignored on purpose of the marker: after a failed conversion, slots still
        // holding kUnsetValue are passed over below, so no separate exit is needed.
        expectConverts(report, table->name, lines.number(), "строка переменной не читается",
                       [&] { readVariables(line, variables); });
        for (std::size_t k = 0; k < variables.size(); ++k) {
            // A variable set on several lines keeps the number of the last such line.
            if (variables[k] != kUnsetValue) tables.variable[k] = lines.number();
        }
    }
    if (const auto unread = lines.nextNonEmpty()) {
        report.warning(table->name, *unread,
                       "программа читает только первые 100 строк файла, эта строка и "
                       "следующие не будут прочитаны");
    }
}

}  // namespace

// Finds the script name without a report: an unreadable title, an empty name and a script that is
// not there all give none, with no reason attached.
std::optional<std::string> titleScript(const ScenarioFolder& folder) {
    std::optional<ScenarioText> title;
    try {
        title = readScenarioText(folder.find("title.gmt").host, kTitleFile);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!title) return std::nullopt;
    LineReader reader(title->bytes);
    for (int n = 1; n < kScriptFileLine; ++n) {
        reader.line();
    }
    const std::string name(reader.field(kScriptFileWidth));
    if (name.empty() || !folder.find(name).exists) return std::nullopt;
    return name;
}

// The title comes first, and without it nothing else is checked. Both tables are checked even when
// no script could be opened. The story check comes last because it needs the main script and the
// table lines that the two calls before it fill in.
void checkScenario(const ScenarioFolder& folder, Report& report) {
    const auto title = openFile(folder, report, "title.gmt", kTitleFile);
    if (!title) {
        report.error("title.gmt", 0, "нет титульного файла, сценарий не загрузится");
        return;
    }
    // Declared here so that the library outlives the main pointer, which refers to a file it
    // holds, until the story check is done.
    ScriptLibrary scripts(folder);
    const ScriptFile* main = nullptr;
    if (const auto script = checkTitle(folder, report, *title)) {
        main = checkScripts(folder, report, scripts, *script);
    }
    TableLines tables;
    checkInventory(folder, report, tables);
    checkVariables(folder, report, tables);
    if (main) checkStory(folder, report, scripts, *main, tables);
}

}  // namespace vkr::check
