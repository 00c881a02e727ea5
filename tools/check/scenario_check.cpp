// The scenario as the loader reads it: title.gmt, the script and the scenes
// it switches to, inventory.gmt and variables.gmt.

#include <algorithm>
#include <array>
#include <set>

#include "checker.h"
#include "scenario/convert.h"
#include "scenario/folders.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"

namespace vkr::check {
namespace fs = std::filesystem;

void Report::error(std::string_view file, int line, std::string_view message) {
    ++problems_;
    out_ << file;
    if (line > 0) out_ << ':' << line;
    out_ << ": " << message << '\n';
}

void Report::warning(std::string_view file, int line, std::string_view message) {
    error(file, line, "предупреждение: " + std::string(message));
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
    const std::size_t prefix = programPath(scenario_, "").size();
    std::string written(programPathText.substr(std::min(prefix, programPathText.size())));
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
    const fs::path relative = host.lexically_relative(host_);
    return shownPath(relative.empty() ? host : relative);
}

std::string ScenarioFolder::nameAsWritten(std::string_view programPathText) const {
    const std::size_t prefix = programPath(scenario_, "").size();
    return cp1251ToUtf8(programPathText.substr(std::min(prefix, programPathText.size())));
}

void ScenarioFolder::warnIfInexact(Report& report, std::string_view file, int line,
                                   const NamedFile& found, std::string_view programPathText) const {
    if (!found.exists || found.exactName) return;
    report.warning(file, line,
                   "файл «" + nameAsWritten(programPathText) + "» найден как «" +
                       nameAsFound(found.host) +
                       "» только без учёта регистра букв: в Windows это работает, в других "
                       "системах файл может не найтись");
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

struct TextFile {
    std::string name;  // as found
    std::string bytes;
};

// A file of the scenario that the program reads whole, if it can.
std::optional<TextFile> openFile(const ScenarioFolder& folder, Report& report,
                                 std::string_view name) {
    const NamedFile found = folder.find(name);
    auto bytes = readFile(found.host);
    if (!bytes) return std::nullopt;
    TextFile file{folder.nameAsFound(found.host), std::move(*bytes)};
    folder.warnIfInexact(report, file.name, 0, found, programPath(folder.scenario(), name));
    return file;
}

// The script file that line 9 names, reported when it is not there.
std::optional<fs::path> findScript(const ScenarioFolder& folder, Report& report,
                                   std::string_view file, std::string_view scriptFile) {
    if (scriptFile.empty()) {
        report.error(file, kScriptFileLine, "не указан файл сценария");
        return std::nullopt;
    }
    const NamedFile script = folder.find(scriptFile);
    if (!script.exists) {
        report.error(file, kScriptFileLine,
                     "нет файла сценария «" + cp1251ToUtf8(scriptFile) + "»");
        return std::nullopt;
    }
    folder.warnIfInexact(report, file, kScriptFileLine, script,
                         programPath(folder.scenario(), scriptFile));
    return script.host;
}

// Returns the script file that title.gmt names, when it is there.
std::optional<fs::path> checkTitle(const ScenarioFolder& folder, Report& report,
                                   const TextFile& title) {
    std::array<std::string_view, kTitleLines + 1> lines{};  // from 1
    LineReader reader(title.bytes);
    for (int n = 1; n <= kTitleLines; ++n) {
        lines[static_cast<std::size_t>(n)] = reader.line();
    }
    const auto field = [&](int n, std::size_t width) {
        return lines[static_cast<std::size_t>(n)].substr(0, width);
    };

    for (int n : kColorLines) {
        expectConverts(report, title.name, n, "цвет не распознан",
                       [&] { toColor(field(n, kColorWidth)); });
    }
    auto script = findScript(folder, report, title.name, field(kScriptFileLine, kScriptFileWidth));
    const std::string_view flag = field(kSlideShowFlagLine, kSlideShowWidth);
    if (flag == "0" || flag == "1") {
        expectConverts(report, title.name, kSlideShowIntervalLine, "интервал слайд-шоу не число",
                       [&] { toInteger(field(kSlideShowIntervalLine, kSlideShowWidth)); });
    }
    return script;
}

// The script and every scene it switches to, each once.
void checkScripts(const ScenarioFolder& folder, Report& report, const fs::path& mainScript) {
    std::vector<fs::path> scripts{mainScript};
    std::set<fs::path> seen{mainScript.lexically_normal()};
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const std::string name = folder.nameAsFound(scripts[i]);
        const auto bytes = readFile(scripts[i]);
        if (!bytes) {
            report.error(name, 0, "файл не читается");
            continue;
        }
        for (const fs::path& scene : checkScript(folder, report, name, *bytes)) {
            if (seen.insert(scene.lexically_normal()).second) scripts.push_back(scene);
        }
    }
}

void checkItemPicture(const ScenarioFolder& folder, Report& report, std::string_view file, int line,
                      const Item& item) {
    const std::string path = programPath(folder.scenario(), item.picture);
    const NamedFile picture = folder.findPath(path);
    if (!picture.exists) {
        report.error(file, line,
                     "нет файла картинки предмета «" + folder.nameAsWritten(path) +
                         "», на карточке будет картинка-заглушка");
    }
    folder.warnIfInexact(report, file, line, picture, path);
}

// Each record goes through the program's reader on its own, so that a
// failing one names its line and the ones after it are checked too.
void checkInventory(const ScenarioFolder& folder, Report& report) {
    const auto table = openFile(folder, report, "inventory.gmt");
    if (!table) return;
    NumberedLines lines(table->bytes);
    for (int read = 0; read < kItems; ++read) {
        std::string record(lines.next());
        if (record.empty()) continue;
        const int head = lines.number();
        for (int n = 1; n < kItemRecordLines; ++n) {
            record.append("\n").append(lines.next());
        }
        std::array<Item, kItems> items;
        if (!expectConverts(report, table->name, head, "запись предмета не читается",
                            [&] { readInventory(record, items); })) {
            continue;
        }
        // A nameless item is never listed, so its card is never shown.
        for (const Item& item : items) {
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

void checkVariables(const ScenarioFolder& folder, Report& report) {
    const auto table = openFile(folder, report, "variables.gmt");
    if (!table) return;
    NumberedLines lines(table->bytes);
    for (int read = 0; read < kVariables; ++read) {
        const std::string_view line = lines.next();
        if (line.empty()) continue;
        std::array<int32_t, kVariables> variables{};
        expectConverts(report, table->name, lines.number(), "строка переменной не читается",
                       [&] { readVariables(line, variables); });
    }
    if (const auto unread = lines.nextNonEmpty()) {
        report.warning(table->name, *unread,
                       "программа читает только первые 100 строк файла, эта строка и "
                       "следующие не будут прочитаны");
    }
}

}  // namespace

int checkScenario(const ScenarioFolder& folder, Report& report) {
    const auto title = openFile(folder, report, "title.gmt");
    if (!title) {
        report.error("title.gmt", 0, "нет титульного файла, сценарий не загрузится");
        return report.problems();
    }
    if (const auto script = checkTitle(folder, report, *title)) {
        checkScripts(folder, report, *script);
    }
    checkInventory(folder, report);
    checkVariables(folder, report);
    return report.problems();
}

}  // namespace vkr::check
