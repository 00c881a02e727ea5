// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-export --web SCENARIO OUT_DIR [--engine DIR] [--page DIR]
// vkr-export --manifest SCENARIO FILE
// Readies scenarios for a front end without the desktop's decoders: the web
// player's folder, or the decoders' answers alone.

#include <QGuiApplication>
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
#include "tool_command_line.h"
#include "web_export.h"

namespace {

namespace fs = std::filesystem;

// Command line that writes scenarios out either as a web player's folder or as a manifest of the
// decoders' answers. main deals with help and version first, then parse fills Arguments and
// returns a problem text, empty on success, and write carries out the one request. A bad call ends
// before Qt is started; an exception from write becomes one line on the error stream and the
// failure code.
constexpr std::string_view kProgram = "vkr-export";
// These three codes are promised to callers in the last lines of the help text, so the two have to
// change together.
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

// An empty request means that neither key has been seen yet, which is how parse notices both a
// missing and a second one. The operands keep their order: the scenario first, then the place to
// write to. An empty engine or page tells write to use the default folder.
struct Arguments {
    enum class Request { Web, Manifest };
    std::optional<Request> request;
    std::vector<fs::path> operands;
    std::optional<fs::path> engine;
    std::optional<fs::path> page;
};

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// A folder option's value; the problem when it has none or comes twice.
std::string takeFolder(const vkr::CommandLine& line, std::string_view name, std::string value,
                       std::optional<fs::path>& folder) {
    // The folder is stored only when both checks pass, so a repeated key never replaces the first
    // value.
    if (line.valueMissing()) return "после " + std::string(name) + " нужна папка";
    if (folder) return "ключ " + std::string(name) + " указан дважды";
    folder = fs::path(std::move(value));
    return "";
}

// The problem with the command line, in one line; empty when there is none.
std::string parse(int argc, char** argv, Arguments& arguments) {
    using Request = Arguments::Request;
    vkr::CommandLine line(argc, argv);
    bool optionsEnded = false;
    while (!line.atEnd()) {
        const std::string_view next = line.peek();
        std::string problem;
        // A lone dash is an operand, and after a double dash so is everything else, which lets a
        // folder's name begin with a dash: "--web -- -old out" gives the operands "-old" and
        // "out".
        if (optionsEnded || !next.starts_with("-") || next == "-") {
            arguments.operands.emplace_back(line.take());
        } else if (next == "--") {
            line.take();
            optionsEnded = true;
        } else if (next == "--web" || next == "--manifest") {
            // The request is set once only, so a second key of this kind is refused even when it
            // repeats the first.
            if (arguments.request) return "нужен один из ключей --web и --manifest, не оба";
            arguments.request = next == "--web" ? Request::Web : Request::Manifest;
            line.take();
        } else if (auto engine = line.takeOption("--engine")) {
            problem = takeFolder(line, "--engine", std::move(*engine), arguments.engine);
        } else if (auto page = line.takeOption("--page")) {
            problem = takeFolder(line, "--page", std::move(*page), arguments.page);
        } else {
            return "неизвестный ключ " + inQuotes(next);
        }
        if (!problem.empty()) return problem;
    }
    // These checks wait until the whole line is read, because keys and operands may come in any
    // order: "scenario out --web" is as good as "--web scenario out".
    if (!arguments.request) return "укажите, что записать: --web или --manifest";
    const bool web = arguments.request == Request::Web;
    if (!web && (arguments.engine || arguments.page))
        return "ключи --engine и --page — только для --web";
    // Past this check and the next there are exactly two operands, which write relies on.
    if (arguments.operands.size() < 2) {
        return web ? "для --web нужны папка сценария и папка, куда выложить"
                   : "для --manifest нужны папка сценария и файл";
    }
    if (arguments.operands.size() > 2)
        return "лишний аргумент " + inQuotes(arguments.operands[2].string());
    return "";
}

// The folder beside the one vkr-export lies in (the build folder).
fs::path besideTheProgram(std::string_view name) {
    // On Linux this link leads to the running program, so the defaults do not depend on the folder
    // the user calls from. Taking the parent twice drops the program's name and its folder:
    // /src/build/vkr-export with "web" gives /src/web. When the link cannot be read, the current
    // folder serves as the base.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::current_path() : program.parent_path().parent_path()) / name;
}

// Needs Arguments that parse has accepted: it takes both operands by index without checking, and
// treats any request other than Manifest as Web.
void write(const Arguments& arguments) {
    if (arguments.request == Arguments::Request::Manifest) {
        const auto scenarios = vkr::scenariosToExport(arguments.operands[0]);
        // The manifest's text is complete before writeFileAtomically is called, so an exception
        // while the files are being checked leaves the target as it was.
        vkr::writeFileAtomically(arguments.operands[1],
                                 vkr::manifestOf(vkr::hostsOf(scenarios)).text());
        return;
    }
    // The values go by position, page before engine, and both are plain paths, so the compiler
    // would not notice a swap.
    vkr::exportForWeb({arguments.operands[0], arguments.operands[1],
                       arguments.page.value_or(besideTheProgram("web")),
                       arguments.engine.value_or(besideTheProgram("build-web"))},
                      std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // This has to come before parse, which knows neither --help nor --version and would refuse
    // them as unknown keys.
    if (const auto answered = vkr::answerHelpOrVersion(argc, argv, kProgram, kHelp))
        return *answered;
    Arguments arguments;
    if (const std::string problem = parse(argc, argv, arguments); !problem.empty()) {
        std::cerr << kProgram << ": " << problem << " (vkr-export --help — подробнее)\n";
        return kBadUsage;
    }
    // Pictures are decoded as in the windows, without a display; Qt takes
    // none of the arguments.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to this count, so it must be declared first and outlive
    // the application. A count of 1 shows Qt the program's name alone.
    int qtArgc = 1;
    // The platform is chosen as this object is built, so the variable above must be set by now.
    QGuiApplication application(qtArgc, argv);
    try {
        write(arguments);
    } catch (const std::exception& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return kFailed;
    }
    return kWritten;
}
