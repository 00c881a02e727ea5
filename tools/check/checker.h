#pragma once
// vkr-check: reads a scenario as the program would and reports, without
// playing it, every problem the program would hit there.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/errors.h"
#include "scenario/lines.h"
#include "scenario/model.h"

namespace vkr::check {

// One line per problem, "FILE:LINE: message" ("FILE: message" for a whole
// file), in the order found. Texts are UTF-8.
class Report {
  public:
    explicit Report(std::ostream& out) : out_(out) {}
    void error(std::string_view file, int line, std::string_view message);
    void warning(std::string_view file, int line, std::string_view message);
    int problems() const { return problems_; }

  private:
    std::ostream& out_;
    int problems_ = 0;
};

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
    // Warns when the file was found only the way Windows matches names.
    void warnIfInexact(Report& report, std::string_view file, int line, const NamedFile& found,
                       std::string_view programPathText) const;

  private:
    Scenario scenario_;
    std::filesystem::path host_;
};

// The program's line reader, counting the lines it has read.
class NumberedLines {
  public:
    explicit NumberedLines(std::string_view bytes) : reader_(bytes) {}
    std::string_view next() {
        ++number_;
        return reader_.line();
    }
    int number() const { return number_; }  // of the line last read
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

// Checks one script file, named `file` in the report; returns the script
// files that its scene switches open.
std::vector<std::filesystem::path> checkScript(const ScenarioFolder& folder, Report& report,
                                               std::string_view file, std::string_view bytes);

// Checks the whole scenario; returns how many problems it reported.
int checkScenario(const ScenarioFolder& folder, Report& report);

}  // namespace vkr::check
