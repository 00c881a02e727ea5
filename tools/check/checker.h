// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-check: reads a scenario as the program would and reports, without
// playing it, every problem the program would hit there.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/errors.h"
#include "scenario/lines.h"
#include "scenario/model.h"
#include "scenario/scenario_text.h"

namespace vkr::check {

// One line per problem, "FILE:LINE: message" ("FILE: message" for a whole
// file); a warning's message starts "предупреждение: ". The files come in the
// order they were first named, each file's problems by line, those of one
// line in the order found. Texts are UTF-8.
class Report {
  public:
    explicit Report(std::ostream& out) : out_(out) {}
    ~Report() { print(); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void error(std::string_view file, int line, std::string_view message);
    void warning(std::string_view file, int line, std::string_view message);
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }
    bool hasError(std::string_view file, int line) const;
    // Writes out what was reported so far.
    void print();

    struct Problem {
        std::string file;
        int line;
        std::string message;  // a warning's without its first word
        bool error;
    };
    // What was reported so far, in the order it is printed, taken away.
    std::vector<Problem> take();

  private:
    void add(std::string_view file, int line, std::string message, bool error);

    std::ostream& out_;
    int errors_ = 0;
    int warnings_ = 0;
    std::vector<std::string> files_;  // in the order first named
    std::vector<Problem> problems_;
};

// The program's own decoders, each throwing MediaError for a file that does
// not decode; a missing one checks nothing.
struct MediaDecoders {
    using Decoder = std::function<void(const std::filesystem::path&)>;
    Decoder picture;
    Decoder music;
    Decoder sound;
};
enum class MediaKind { Picture, Music, Sound };

// A file the program opens by name.
struct NamedFile {
    std::filesystem::path host;  // what the program opens
    bool exists = false;
    bool exactName = false;  // also found under its name as written, not only by the Windows rule
};

// The scenario folder, and its files looked up by the program's own rules.
class ScenarioFolder {
  public:
    ScenarioFolder(const std::string& baseDir, const std::filesystem::path& folder);

    // baseDir and scenarioFolder set, everything else as at program start.
    const Scenario& scenario() const { return scenario_; }
    // A name relative to the scenario folder (Windows-1251, "\" inside).
    NamedFile find(std::string_view name) const;
    // A path text as the program builds and stores it.
    NamedFile findPath(std::string_view programPathText) const;
    // Names relative to the scenario folder, UTF-8, for reports.
    std::string nameAsFound(const std::filesystem::path& host) const;
    std::string nameAsWritten(std::string_view programPathText) const;
    // Warns when the file was found only the way Windows matches names, and
    // when its name leads out of the scenario folder.
    void warnAboutName(Report& report, std::string_view file, int line, const NamedFile& found,
                       std::string_view programPathText) const;

    void setDecoders(MediaDecoders decoders) { decoders_ = std::move(decoders); }
    // The folder this one, a copy made of links to its files, stands for.
    void standFor(const std::filesystem::path& original) { scenario_.linkedFrom = original; }
    // An error when a file that is there does not decode as the program
    // plays it; `consequence` says what the player then meets.
    void reportIfUndecodable(Report& report, std::string_view file, int line, MediaKind kind,
                             const NamedFile& found, std::string_view programPathText,
                             std::string_view consequence) const;

    const std::filesystem::path& host() const { return host_; }

  private:
    Scenario scenario_;
    std::filesystem::path host_;
    MediaDecoders decoders_;
};

// Warns about a file read as UTF-8 and each of its characters that did not fit.
void noteEncoding(Report& report, std::string_view file, const ScenarioText& text);

// The program's line reader, counting the lines it has read.
class NumberedLines {
  public:
    explicit NumberedLines(std::string_view bytes) : reader_(bytes) {}
    std::string_view next() {
        ++number_;
        return reader_.line();
    }
    int number() const { return number_; }  // of the line last read
    bool atEnd() const { return reader_.atEnd(); }
    // The number of the next line that is not empty, if the file has one.
    std::optional<int> nextNonEmpty();

  private:
    LineReader reader_;
    int number_ = 0;
};

// Runs one of the program's conversions (or a reader made of them); when it
// fails, reports `what` and the program's own message. True when it converts.
template <typename Conversion>
bool expectConverts(Report& report, std::string_view file, int line, std::string_view what,
                    Conversion convert) {
    try {
        convert();
        return true;
    } catch (const ConversionError& error) {
        report.error(file, line,
                     std::string(what) + ", загрузка остановится с ошибкой «" + error.what() + "»");
        return false;
    }
}

struct ScriptFile;
class ScriptLibrary;

// The records of inventory.gmt and variables.gmt that set an item or a
// variable: the line of each (of the head line for an item), 0 for none.
struct TableLines {
    std::string inventory;  // the files' names as found
    std::string variables;
    std::array<int, kItems> item{};
    std::array<bool, kItems> named{};
    std::array<int, kVariables> variable{};
};

// Checks one script file; returns the names of the script files that its
// scene switches open (Windows-1251).
std::vector<std::string> checkScript(const ScenarioFolder& folder, Report& report,
                                     const ScriptFile& file);

// The script file that title.gmt names (Windows-1251), when the file is there.
std::optional<std::string> titleScript(const ScenarioFolder& folder);

// Checks the whole scenario, the story's paths included.
void checkScenario(const ScenarioFolder& folder, Report& report);

// What the story's map shows: lines no way reaches, script files never
// switched to, parts that go round for ever, scripts that run off their end,
// counts and variables read but never set or set but never read.
void checkStory(const ScenarioFolder& folder, Report& report, ScriptLibrary& scripts,
                const ScriptFile& main, const TableLines& tables);

}  // namespace vkr::check
