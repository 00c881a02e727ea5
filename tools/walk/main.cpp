// vkr-walk [--autostart | --continue] [--max-steps N] SCENARIO_DIR [ACTS_FILE]

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "interpreter/commands.h"
#include "transcript_screen.h"
#include "walk.h"

#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
#include <QGuiApplication>

#include "media_backends.h"
#endif

namespace {

void usage(std::ostream& out) {
    out << "Usage: vkr-walk [--autostart | --continue] [--max-steps N] SCENARIO_DIR [ACTS_FILE]\n"
           "Plays the scenario in SCENARIO_DIR (a folder inside a folder named \"scenaries\")\n"
           "headless, taking the player's acts from ACTS_FILE or standard input, and prints\n"
           "what the player would see, one line per event. --continue presses \"Продолжить\"\n"
           "instead of \"Запустить сценарий\": the autosave is loaded (without one: bad act).\n\n"
           "Acts, one per line (blank lines and lines starting with # are skipped):\n"
           "  next        press the Next button\n"
           "  choose N    tick answer N (1 to 4) of the choice panel and press OK;\n"
           "              choose 0 presses OK with no answer ticked\n"
           "  name TEXT   type TEXT (possibly empty) into the name field and press OK\n"
           "  inv         press the inventory button\n"
           "  item TEXT   choose the entry TEXT of the inventory list\n"
           "  slideshow   the pop-up menu's \"Слайд шоу\"\n"
           "  interval N  the slide-show interval entry of N seconds (1, 2, 3, 5, 7, 10, 15)\n"
           "  fullscreen  the pop-up menu's \"Полный экран\"\n"
           "  time MS     let MS milliseconds pass: the shake and the slide show tick\n"
           "  back        the pop-up menu's \"Назад к вопросу\" (Ctrl+Z)\n"
           "  history     print the story so far: history: TEXT for each entry, its lines\n"
           "              joined by \\n, an answer or a name as history: > TEXT\n"
           "  slots       print each slot's name and whether it holds a game\n"
           "  ok, cancel  answer an OK/Cancel box (also the question before overwriting a slot)\n"
           "  save N, load N   press the Save or Load button of slot N in the save/load window\n"
           "  slotname N TEXT  type TEXT into the name field of slot N (the save panel)\n"
           "  close       press \"Закрыть\" of the save/load window\n"
           "  dump        print the interpreter state, the player, variables and items\n\n"
           "Output lines:\n"
        << vkr::kTranscriptLines
        << "\nExit status: 0 when the acts run out or the program ends, 2 for bad usage or a\n"
           "bad act, 3 at the step limit (default 100000 steps without waiting). When the acts\n"
           "run out while the game waits, the game window is closed, which autosaves the game.\n\n"
           "Script commands, in the order the step tests them:\n";
    for (const vkr::Command& command : vkr::commandTable()) {
        out << "  " << (command.name.empty() ? "(empty)" : std::string(command.name)) << "  "
            << command.meaning << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    vkr::WalkOptions options;
    std::string actsFile;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--autostart") {
            options.autostart = true;
        } else if (arg == "--continue") {
            options.continueGame = true;
        } else if (arg == "--max-steps" && i + 1 < argc) {
            char* end = nullptr;
            options.maxSteps = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.maxSteps < 0) {
                usage(std::cerr);
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && positional == 0) {
            options.scenarioDir = arg;
            ++positional;
        } else if (!arg.empty() && arg[0] != '-' && positional == 1) {
            actsFile = arg;
            ++positional;
        } else {
            usage(std::cerr);
            return 2;
        }
    }
    if (positional == 0) {
        usage(std::cerr);
        return 2;
    }
    if (!vkr::locateScenario(options.scenarioDir)) {
        std::cerr << "vkr-walk: " << options.scenarioDir
                  << " is not a folder inside a folder named \"scenaries\"\n";
        return 2;
    }
#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
    // Pictures are decoded as in the windows, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    options.setUp = vkr::useProgramMedia;
#endif
    if (actsFile.empty()) return vkr::walk(options, std::cin, std::cout);
    std::ifstream acts(actsFile);
    if (!acts) {
        std::cerr << "vkr-walk: cannot open " << actsFile << '\n';
        return 2;
    }
    return vkr::walk(options, acts, std::cout);
}
