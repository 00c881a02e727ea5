// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command-line ways the authors' tools share: the help and the version
// go to standard output and a failed write fails the program; an option's
// value follows it as the next argument or after "=".

#include <optional>
#include <string>
#include <string_view>

namespace vkr {

// Writes the text to standard output: 0, or 1 (told on standard error) when
// it cannot be written.
int writeToStandardOutput(std::string_view program, std::string_view text);

// Answers --help (or -h) and --version wherever they stand on the command
// line: the exit status, or none when neither is there.
std::optional<int> answerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view help);

class CommandLine {
  public:
    CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    bool atEnd() const { return next_ >= argc_; }
    // The argument that comes next.
    std::string_view peek() const { return argv_[next_]; }
    std::string take() { return argv_[next_++]; }
    // Takes the next argument when it is this option, with its value (the
    // next argument, or the text after "="); an empty value when it has none.
    std::optional<std::string> takeOption(std::string_view name);
    // The option last taken had no value.
    bool valueMissing() const { return valueMissing_; }

  private:
    int argc_;
    char** argv_;
    int next_ = 1;
    bool valueMissing_ = false;
};

// A whole decimal number of at least `least`.
std::optional<long> wholeNumber(std::string_view text, long least);

}  // namespace vkr
