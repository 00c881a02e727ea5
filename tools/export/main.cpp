// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-export --web SCENARIO OUT_DIR [--engine DIR] [--page DIR]
// vkr-export --manifest SCENARIO FILE
// Readies scenarios for a front end without the desktop's decoders: the web
// player's folder, or the decoders' answers alone.

#include <QGuiApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest_writer.h"
#include "persistence/atomic_file.h"
#include "scenario/messages.h"
#include "scenario_sources.h"
#include "web_export.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kHelp =
    "Использование: vkr-export --web СЦЕНАРИЙ ПАПКА [--engine ПАПКА] [--page ПАПКА]\n"
    "               vkr-export --manifest СЦЕНАРИЙ ФАЙЛ\n"
    "\n"
    "Готовит сценарии к игре там, где нет декодеров программы: в браузере или в\n"
    "vkr-walk. СЦЕНАРИЙ — папка сценария (с файлом title.gmt), сам файл title.gmt\n"
    "или папка scenaries с несколькими сценариями: тогда страница начинается с\n"
    "выбора сценария, а папка avtostart запускается сразу. Папки saves не\n"
    "выкладываются.\n"
    "\n"
    "  --web           записать в ПАПКУ веб-проигрыватель со сценариями: страницу,\n"
    "                  движок, файлы сценариев с именами в UTF-8, каждую картинку\n"
    "                  в PNG такой, какой её показывает программа, ответы её\n"
    "                  декодеров и, если в сценарии есть MIDI, звуковой шрифт.\n"
    "                  ПАПКУ можно выложить на любой веб-сервер; scripts/serve-web.sh\n"
    "                  покажет её на этом компьютере. Прежняя выкладка в ПАПКЕ\n"
    "                  заменяется целиком, папка с другими файлами не трогается.\n"
    "  --engine ПАПКА  где лежат vkr-core.js и vkr-core.wasm (по умолчанию\n"
    "                  build-web рядом с папкой, где лежит vkr-export)\n"
    "  --page ПАПКА    страница проигрывателя (по умолчанию web рядом с папкой,\n"
    "                  где лежит vkr-export)\n"
    "  --manifest      записать в ФАЙЛ, что декодеры картинок и проигрыватели\n"
    "                  музыки программы говорят о каждом файле сценария:\n"
    "                  vkr-walk --media-manifest ФАЙЛ остановится на тех же строках\n"
    "                  с теми же сообщениями без всяких декодеров\n"
    "  --help          показать эту справку и выйти\n"
    "  --version       показать версию и выйти\n"
    "\n"
    "Код выхода: 0 — записано, 1 — записать нельзя (сказано почему), 2 — неверный\n"
    "вызов.\n";

struct CommandLine {
    enum class Request { Web, Manifest, Help, Version, BadUsage };
    std::optional<Request> request;
    std::string problem;
    std::vector<fs::path> operands;
    std::optional<fs::path> engine;
    std::optional<fs::path> page;
};

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

class Reader {
  public:
    Reader(int argc, char** argv) : argc_(argc), argv_(argv) {}

    CommandLine read() {
        using Request = CommandLine::Request;
        for (i_ = 1; i_ < argc_; ++i_) {
            const std::string_view argument = argv_[i_];
            if (!optionsEnded_ && (argument == "--help" || argument == "-h")) {
                return only(Request::Help);
            } else if (!optionsEnded_ && argument == "--version") {
                return only(Request::Version);
            } else if (optionsEnded_ || argument.size() < 2 || argument[0] != '-') {
                line_.operands.emplace_back(argument);
            } else if (argument == "--") {
                optionsEnded_ = true;
            } else if (argument == "--web" || argument == "--manifest") {
                choose(argument == "--web" ? Request::Web : Request::Manifest, argument);
            } else if (!takeValue(argument, "--engine", line_.engine) &&
                       !takeValue(argument, "--page", line_.page)) {
                bad("неизвестный параметр " + inQuotes(argument));
            }
        }
        finish();
        return line_;
    }

  private:
    static CommandLine only(CommandLine::Request request) {
        CommandLine line;
        line.request = request;
        return line;
    }

    void bad(std::string problem) {
        if (line_.problem.empty()) line_.problem = std::move(problem);
    }

    void choose(CommandLine::Request request, std::string_view argument) {
        if (line_.request)
            bad("параметр " + inQuotes(argument) + " лишний: нужен один из --web и --manifest");
        line_.request = request;
    }

    // "--name VALUE" or "--name=VALUE".
    bool takeValue(std::string_view argument, std::string_view name, std::optional<fs::path>& to) {
        const bool joined = argument.starts_with(std::string(name) + "=");
        if (argument != name && !joined) return false;
        if (to) bad("параметр " + std::string(name) + " указан дважды");
        if (joined) {
            to = fs::path(argument.substr(name.size() + 1));
        } else if (i_ + 1 < argc_) {
            to = fs::path(argv_[++i_]);
        } else {
            bad("параметру " + std::string(name) + " нужна папка");
        }
        return true;
    }

    void finish() {
        using Request = CommandLine::Request;
        if (!line_.request) bad("укажите, что записать: --web или --manifest");
        const bool web = line_.request == Request::Web;
        if (!web && (line_.engine || line_.page))
            bad("параметры --engine и --page — только для --web");
        if (line_.operands.size() < 2) {
            bad(web ? "для --web нужны папка сценария и папка, куда выложить"
                    : "для --manifest нужны папка сценария и файл");
        } else if (line_.operands.size() > 2) {
            bad("лишний аргумент " + inQuotes(line_.operands[2].string()));
        }
        if (!line_.problem.empty()) line_.request = Request::BadUsage;
    }

    int argc_;
    char** argv_;
    int i_ = 1;
    bool optionsEnded_ = false;
    CommandLine line_;
};

// --help and --version: status 1 when the text could not be written.
int printed(std::string_view text) {
    std::cout << text << std::flush;
    if (std::cout) return kWritten;
    const int error = errno;
    std::cerr << "vkr-export: стандартный вывод: " << std::strerror(error) << '\n';
    return kFailed;
}

// The folder beside the one vkr-export lies in (the build folder).
fs::path besideTheProgram(std::string_view name) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::current_path() : program.parent_path().parent_path()) / name;
}

void write(const CommandLine& line) {
    if (line.request == CommandLine::Request::Manifest) {
        const auto scenarios = vkr::scenariosToExport(line.operands[0]);
        vkr::writeFileAtomically(line.operands[1], vkr::manifestOf(vkr::hostsOf(scenarios)).text());
        return;
    }
    vkr::exportForWeb(
        {line.operands[0], line.operands[1], line.page.value_or(besideTheProgram("web")),
         line.engine.value_or(besideTheProgram("build-web"))},
        std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    using Request = CommandLine::Request;
    const CommandLine line = Reader(argc, argv).read();
    switch (*line.request) {
        case Request::Help:
            return printed(kHelp);
        case Request::Version:
            return printed("vkr-export " + std::string(vkr::text::kProgramVersion) + '\n');
        case Request::BadUsage:
            std::cerr << "vkr-export: " << line.problem << " (справка: vkr-export --help)\n";
            return kBadUsage;
        case Request::Web:
        case Request::Manifest:
            break;
    }
    // Pictures are decoded as in the windows, without a display; Qt takes
    // none of the arguments.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    try {
        write(line);
    } catch (const std::exception& error) {
        std::cerr << "vkr-export: " << error.what() << '\n';
        return kFailed;
    }
    return kWritten;
}
