// SPDX-License-Identifier: GPL-2.0-or-later
#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vkr::app {
namespace {

// Qt's own options, with one leading dash or two: those that take a value,
// then those that do not.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "qwindowicon",
                                                                  "qwindowtitle",
                                                                  "session",
                                                                  "display",
                                                                  "geometry",
                                                                  "title",
                                                                  "icon",
                                                                  "name",
                                                                  "style",
                                                                  "stylesheet",
                                                                  "visual"};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

bool contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option's name without its dashes and any "=value".
std::string_view qtOptionName(std::string_view argument) {
    // The caller has already handled a lone "-" and "--", so a name is left after the dashes.
    // "--style=fusion" becomes "style=fusion" and then "style"; without '=' find gives npos and
    // substr keeps the whole rest.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

}  // namespace

// Reads the arguments once, left to right, after the program's own name. A usage error doesn't
// stop the reading, so a later --help or --version still replaces it: "--bogus --help" ends as
// Help.
CommandLine readCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // Keeps the first problem: once the request is BadUsage, later ones are dropped.
    const auto bad = [&line](std::string problem) {
        if (line.request == CommandLine::Request::Play) {
            line.request = CommandLine::Request::BadUsage;
            line.problem = std::move(problem);
        }
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" or an empty argument counts as a scenario path, and so does everything after
        // "--", which lets a path begin with a dash.
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!option) {
            if (line.scenario)
                bad("лишний аргумент " + quoted(argument) + ": сценарий открывается один");
            line.scenario = std::filesystem::path(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.request = CommandLine::Request::Help;
            return line;
        } else if (argument == "--version") {
            line.request = CommandLine::Request::Version;
            return line;
        } else if (argument == "--record" || argument.starts_with("--record=")) {
            const bool joined = argument != "--record";
            // Without this check the separate form would build a string from argv[argc], a null
            // pointer.
            if (!joined && i + 1 >= argc) {
                bad("параметру --record нужно имя файла");
                continue;
            }
            if (line.recording) bad("параметр --record указан дважды");
            // The 9 is the length of "--record=", so "--record=a.txt" gives "a.txt". The separate
            // form takes the next argument whatever it looks like, and moves i past it.
            line.recording = joined ? std::string(argument.substr(9)) : std::string(argv[++i]);
        } else if (contains(kQtOptionsWithValue, qtOptionName(argument))) {
            // The value is skipped here so that it isn't taken for the scenario: in "-style fusion
            // game" only "game" is. If the option comes last, i reaches argc and the loop ends
            // with no error from here.
            if (argument.find('=') == std::string_view::npos) ++i;
        } else if (!contains(kQtFlags, qtOptionName(argument))) {
            bad("неизвестный параметр " + quoted(argument));
        }
    }
    return line;
}

}  // namespace vkr::app
