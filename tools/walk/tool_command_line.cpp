// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool_command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "scenario/messages.h"

namespace vkr {

// Writes a tool's output with its failures checked, answers the standard options, and parses
// arguments and numbers. CommandLine walks argv with one index; takeOption() reads through peek(),
// so call it only while atEnd() is false.
int writeToStandardOutput(std::string_view program, std::string_view text) {
    std::cout << text;
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0) return 0;
    std::cerr << program << ": " << std::strerror(errno == 0 ? EIO : errno) << '\n';
    return 1;
}

std::optional<int> answerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") return writeToStandardOutput(program, help);
        if (argument == "--version") {
            return writeToStandardOutput(
                program, std::string(program) + " " + std::string(text::kProgramVersion) + "\n");
        }
    }
    return std::nullopt;
}

std::optional<std::string> CommandLine::takeOption(std::string_view name) {
    const std::string_view argument = peek();
    if (!argument.starts_with(name)) return std::nullopt;
    const std::string_view rest = argument.substr(name.size());
    // The name must end here or be followed by "=": "--out" does not match "--output".
    if (!rest.empty() && rest[0] != '=') return std::nullopt;
    ++next_;
    valueMissing_ = false;
    // "--out=" gives an empty value that is not counted as missing.
    if (!rest.empty()) return std::string(rest.substr(1));
    if (atEnd()) {
        valueMissing_ = true;
        return std::string();
    }
    return take();
}

std::optional<long> wholeNumber(std::string_view text, long least) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12x" stops at "x" and is refused, as are an empty text and a
    // value too large for long.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < least)
        return std::nullopt;
    return value;
}

}  // namespace vkr
