// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-check [--strict] SCENARIO: reports every problem the program would hit
// in a scenario (its folder or its title file), without playing it.
// vkr-check --graph [--format dot|svg] SCENARIO: the story's map.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checker.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "story_graph.h"
#include "story_page.h"
#include "tool_command_line.h"
#include "walk.h"

#ifdef VKR_CHECK_WITH_PROGRAM_MEDIA
#include <QGuiApplication>

#include "media_decoders.h"
#endif

// Turns the command line into either a list of a scenario's problems or a map of its story, and
// the outcome into an exit code. main answers --help and --version, has parse fill Arguments,
// locates the scenario and hands one ScenarioFolder to checkScenario or to drawGraph. drawGraph
// takes DOT text from writeStoryGraph and, for svg and html, passes it through drawnByDot, which
// runs Graphviz as a child process. Results go to standard output, and complaints about the call
// or about dot go to standard error, so the output can be piped.
extern char** environ;

namespace {

// Also returned when there is no script file to start the map from, and when dot ran but drew
// nothing.
constexpr int kProblems = 1;
// Also returned when dot cannot be started.
constexpr int kBadUsage = 2;

constexpr std::string_view kProgram = "vkr-check";

// The options, formats and exit codes are spelled out here as plain text, so a change to parse,
// kProblems or kBadUsage has to be repeated in it.
constexpr std::string_view kHelp =
    "Использование: vkr-check [--strict] СЦЕНАРИЙ\n"
    "               vkr-check --graph [--format dot|svg|html] СЦЕНАРИЙ\n"
    "               vkr-check --help | --version\n"
    "\n"
    "Читает СЦЕНАРИЙ (его папку, где бы она ни лежала, или его титульный файл\n"
    "title.gmt) так, как его читает программа, и, не играя его, сообщает о каждой\n"
    "проблеме, на которую программа наткнётся, по одной строке «ФАЙЛ:СТРОКА:\n"
    "сообщение» (СТРОКА — номер строки в самом файле, с 1; у проблем всего файла её\n"
    "нет). Предупреждения начинаются со слова «предупреждение:».\n"
    "\n"
    "Ошибка — там, где игра остановится или не сможет идти так, как написано;\n"
    "предупреждение — там, где она пойдёт дальше, но не так, как, скорее всего,\n"
    "задумано.\n"
    "\n"
    "Проверяется:\n"
    "  title.gmt: есть ли он; цвета в строках 2, 4 и 8; интервал слайд-шоу в строке 14,\n"
    "    когда строка 13 — 0 или 1; файл сценария из строки 9;\n"
    "  каждая строка сценария: числа и цвета, которые читает её команда (те поля и при\n"
    "    тех условиях, что и программа); неизвестные команды, с причиной: прописные\n"
    "    буквы, латинская буква вместо похожей русской («латинская o»), опечатка\n"
    "    («может быть, «тек»?»); номера вне 00-99 в изн, рнд и усл; деление на\n"
    "    записанный ноль в изн; операции изн и сравнения усл, которых нет («=>»);\n"
    "    один пробел после кода вместо двух и не пометка в 4-й колонке (текст\n"
    "    сдвигается: «тек Касса» покажет «асса»);\n"
    "  икм: нет такой метки, с похожей меткой, если она есть (опечатка, латинская\n"
    "    буква, пробел в конце метки); метка в первой строке сценария, куда перейти\n"
    "    нельзя; метка, которую скрывает такая же метка выше;\n"
    "  блоки выб (девять строк) и усл (три строки), выходящие за конец сценария;\n"
    "    комментарии и пустые строки внутри них (при загрузке их нет, и блок\n"
    "    сдвигается); ответы 2-4 длиннее 50 символов (их обрежут); больше четырёх\n"
    "    ответов; ответы, похожие на строки сценария (не хватает строк «-»);\n"
    "  сцн: файлы сценариев, которых нет; найденные сценарии проверяются тоже, каждый\n"
    "    один раз;\n"
    "  картинки (фон, кар, картинки предметов в inventory.gmt), музыка (муз) и звуки\n"
    "    (звк): которых нет (предупреждение: игрок увидит сообщение, игра пойдёт\n"
    "    дальше), которые есть, но программа не может их показать или сыграть\n"
    "    (ошибка), и найденные только без учёта регистра букв (предупреждение: в\n"
    "    Windows это работает, в других системах — не всегда);\n"
    "  строки файла сценария после 1000-й, которые программа не прочтёт;\n"
    "  inventory.gmt и variables.gmt: записи, которые не читаются, и записи после\n"
    "    последнего чтения (100 чтений записей предметов, 100 строк переменных).\n"
    "\n"
    "По карте сюжета (её строит сама программа, проходя сценарий от начала всеми\n"
    "путями: кнопкой «Далее», каждым ответом каждого вопроса и каждое условие в обе\n"
    "стороны):\n"
    "  строки, после которых файл кончается без «кон» и «вык» (ошибка), а если в\n"
    "    памяти остались строки более длинного файла, загруженного раньше, — какая\n"
    "    из них выполнится дальше (предупреждение);\n"
    "  предупреждения: строки и метки, к которым не ведёт ни один путь от начала\n"
    "    игры; файлы сценария (.txt в папке сценария), которые не открывает ни одна\n"
    "    команда сцн, до которой доходит игра; места, где игра уходит по кругу без\n"
    "    конца, — у строки, которая замыкает круг, со строками круга (не для\n"
    "    слайд-шоу, которое title.gmt включает с начала); количества предметов и\n"
    "    переменные, которые читает строка сценария, но ничто не задаёт, и которые\n"
    "    задают, но ничто не читает; имена файлов, ведущие за пределы папки\n"
    "    сценария («..»); файлы в кодировке UTF-8 (программа переводит их в\n"
    "    Windows-1251) и символы, которых в Windows-1251 нет (программа читает\n"
    "    вместо них «?»).\n"
    "\n"
    "  --strict   предупреждения тоже дают код выхода 1\n"
    "  --graph    вместо проверки вывести карту сюжета на языке DOT программы Graphviz:\n"
    "             блоки строк, которые выполняются (по кластеру на файл сценария),\n"
    "             переходы между ними (ответы, «да» и «нет» условий, «Далее» —\n"
    "             пунктиром), начало, конец и места, где игра остановится (красным,\n"
    "             как и переходы к меткам, которых нет, и концы файлов без «кон»);\n"
    "             строки, куда не ведёт ни один путь, и файлы сценария, которые не\n"
    "             открывает ни одна сцн, — отдельно и серым\n"
    "  --format svg  с --graph: нарисовать карту в SVG программой dot (пакет graphviz)\n"
    "  --format html  с --graph: то же SVG в странице HTML, которую открывают в\n"
    "             браузере: крупнее и мельче (кнопки, Ctrl и колёсико мыши), «Целиком»,\n"
    "             поиск строк, меток и текстов с переходом от найденного к следующему\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Код выхода: 0 — ошибок нет (предупреждения могут быть), 1 — есть ошибки (или, с\n"
    "--strict, предупреждения), 2 — неверный вызов или нет программы dot для --format svg\n"
    "и html.\n";

// The defaults describe a plain check; an empty folder means that no scenario has been named yet,
// which parse relies on.
struct Arguments {
    std::string folder;
    bool strict = false;
    bool graph = false;
    std::string format = "dot";
};

// The problem with the command line, in one line; empty when there is none.
std::string parse(int argc, char** argv, Arguments& arguments) {
    vkr::CommandLine line(argc, argv);
    while (!line.atEnd()) {
        // Only looked at here: each branch below takes the argument itself, so one that does not
        // match is still there for the next test.
        const std::string_view next = line.peek();
        if (next == "--strict") {
            line.take();
            arguments.strict = true;
        } else if (next == "--graph") {
            line.take();
            arguments.graph = true;
        } else if (auto format = line.takeOption("--format")) {
            // Asked before the value is compared, so that a --format with nothing after it gets
            // its own message and not the one about an unknown format.
            if (line.valueMissing()) return "после --format нужен формат: dot, svg или html";
            if (*format != "dot" && *format != "svg" && *format != "html")
                return "формата «" + *format + "» нет, есть dot, svg и html";
            arguments.format = *format;
        } else if (next.starts_with("-") && next != "-") {
            // A lone "-" does not come here and is taken as the scenario's name; a folder whose
            // name begins with "-" can be given as "./-name".
            return "неизвестный ключ «" + std::string(next) + "»";
        } else if (arguments.folder.empty()) {
            // An empty argument leaves the folder empty, so a call with just "" ends in the
            // message that no scenario was named.
            arguments.folder = line.take();
        } else {
            return "лишний аргумент «" + line.take() + "»: проверяется один сценарий";
        }
    }
    if (arguments.folder.empty()) return "не указан сценарий";
    // These combinations are judged after the loop, so the order of the options does not matter:
    // "--format svg --graph" is as good as "--graph --format svg".
    if (arguments.format != "dot" && !arguments.graph) return "--format — только вместе с --graph";
    if (arguments.strict && arguments.graph) return "--strict и --graph вместе не бывают";
    return "";
}

// Gives back the exit code, so that a caller can report and return in one statement.
int usageError(const std::string& problem) {
    std::cerr << kProgram << ": " << problem << " (vkr-check --help — подробнее)\n";
    return kBadUsage;
}

// Graphviz's dot draws the map, in a folder of the process's own; nothing
// when dot cannot be started or fails.
struct Drawn {
    // Kept apart from svg so that drawGraph can tell a dot that did not start, exit code 2 with a
    // hint to install it, from one that ran and failed, exit code 1.
    bool started = false;
    std::optional<std::string> svg;
};
Drawn drawnByDot(const std::string& dot) {
    // mkdtemp replaces the six X in place and creates the folder, so the text has to be a
    // modifiable string, and the paths below may be built only after that call.
    std::string folder = (std::filesystem::temp_directory_path() / "vkr-check-XXXXXX").string();
    if (!mkdtemp(folder.data())) return {};
    const std::filesystem::path input = std::filesystem::path(folder) / "map.dot";
    const std::filesystem::path output = std::filesystem::path(folder) / "map.svg";
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before dot opens it.
    std::ofstream(input, std::ios::binary) << dot;
    // Named strings, because the argument list below holds bare pointers into them; they must stay
    // alive and unchanged until dot has been started.
    std::string in = input.string();
    std::string out = "-o" + output.string();
    // The list is not read by a shell, so spaces in the temporary path need no quoting. The null
    // pointer marks its end.
    std::vector<char*> command = {const_cast<char*>("dot"), const_cast<char*>("-Tsvg"), in.data(),
                                  out.data(), nullptr};
    pid_t child = 0;
    Drawn drawn;
    // Looks dot up in PATH and returns 0 or an error number. With no file actions given, dot
    // inherits the standard streams, so its own complaints reach the user.
    drawn.started = posix_spawnp(&child, "dot", nullptr, nullptr, command.data(), environ) == 0;
    int status = 0;
    // Waiting comes before the reading and the clean-up, as dot uses both files while it runs. A
    // non-zero exit code or death by a signal leaves svg empty.
    if (drawn.started && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
        std::ifstream file(output, std::ios::binary);
        drawn.svg = std::string(std::istreambuf_iterator<char>(file), {});
    }
    // With an error code passed in, a folder that cannot be removed does not throw, and the
    // finished drawing is still returned.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return drawn;
}

int drawGraph(const vkr::check::ScenarioFolder& folder, const Arguments& arguments) {
    // The map is collected in memory first, as it may have to go to dot, and so that nothing is
    // printed when there is no map.
    std::ostringstream dot;
    if (!vkr::check::writeStoryGraph(folder, dot)) {
        std::cerr << "vkr-check: у сценария нет файла сценария, с которого начать: запустите "
                     "vkr-check без --graph, чтобы узнать почему\n";
        return kProblems;
    }
    // DOT text needs no outside program, so this format works without Graphviz installed.
    if (arguments.format == "dot") return vkr::writeToStandardOutput(kProgram, dot.str());
    const Drawn drawn = drawnByDot(dot.str());
    // Tested before svg, which is empty in this case too; the other way round, the user would not
    // learn that dot is what is needed.
    if (!drawn.started) {
        std::cerr << "vkr-check: для --format " << arguments.format
                  << " нужна программа dot из Graphviz (в Debian: apt-get install graphviz); без "
                     "--format карта выводится на языке DOT\n";
        return kBadUsage;
    }
    if (!drawn.svg) {
        std::cerr << "vkr-check: программа dot не нарисовала карту\n";
        return kProblems;
    }
    // The folder's name is held in Windows-1251, while the page's title is given in UTF-8; the svg
    // output does not use it.
    const std::string title = vkr::cp1251ToUtf8(folder.scenario().scenarioFolder);
    return vkr::writeToStandardOutput(kProgram, arguments.format == "svg"
                                                    ? *drawn.svg
                                                    : vkr::check::storyMapPage(title, *drawn.svg));
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before parse, which would refuse a call that names no scenario. An empty result means
    // that neither was asked for.
    if (const auto answered = vkr::answerHelpOrVersion(argc, argv, kProgram, kHelp))
        return *answered;
    Arguments arguments;
    if (const std::string problem = parse(argc, argv, arguments); !problem.empty()) {
        return usageError(problem);
    }
    const auto location = vkr::locateScenario(arguments.folder);
    if (!location) {
        std::cerr << "vkr-check: " << arguments.folder
                  << " — не папка сценария и не его титульный файл title.gmt\n";
        return kBadUsage;
    }
    vkr::check::ScenarioFolder folder(location->baseDir, location->folder);
    // The map returns before the Qt set-up below, so drawing it needs neither a QGuiApplication
    // nor the decoders.
    if (arguments.graph) return drawGraph(folder, arguments);
#ifdef VKR_CHECK_WITH_PROGRAM_MEDIA
    // Pictures are decoded as in the windows, without a display; what Qt
    // says about its own set-up is no news for an author.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object is made, so that messages from its start-up are
    // dropped as well.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Has to live until checkScenario is done, because the picture decoder works only while it
    // exists.
    QGuiApplication application(argc, argv);
    // A build without this block leaves the decoders empty, and files are then not tried for
    // decoding.
    folder.setDecoders(vkr::check::programDecoders());
#endif
    vkr::check::Report report(std::cout);
    vkr::check::checkScenario(folder, report);
    report.print();
    // With no errors and three warnings the exit code is 0, or 1 under --strict; a single error
    // gives 1 either way.
    const bool problems = report.errors() > 0 || (arguments.strict && report.warnings() > 0);
    return problems ? kProblems : 0;
}
