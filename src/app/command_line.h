// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The player's command line, read before Qt starts: --help, --version and a
// usage error need no display, and Qt's own options (-platform, -style, …)
// are let through for QApplication to take.

#include <filesystem>
#include <optional>
#include <string>

namespace vkr::app {

struct CommandLine {
    enum class Request { Play, Help, Version, BadUsage };
    Request request = Request::Play;
    // What is wrong with the command line, for a usage error.
    std::string problem;
    // A scenario folder, its title file or an archive holding a scenario.
    std::optional<std::filesystem::path> scenario;
    std::optional<std::string> recording;
};

CommandLine readCommandLine(int argc, const char* const* argv);

}  // namespace vkr::app
