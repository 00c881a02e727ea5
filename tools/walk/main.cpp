// vkr-walk [--autostart | --continue] [--autosave] [--max-steps N] SCENARIO_DIR [ACTS_FILE]
// vkr-walk ... --coverage REPORT SCENARIO_DIR ACTS_FILE...
// vkr-walk ... --explore N [--seed S] [--max-acts N] SCENARIO_DIR

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "coverage.h"
#include "explore.h"
#include "interpreter/commands.h"
#include "interpreter/media_manifest.h"
#include "media_backends.h"
#include "scenario/errors.h"
#include "transcript_screen.h"
#include "walk.h"

#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
#include <QGuiApplication>
#endif

namespace {

void usage(std::ostream& out) {
    out << "Usage: vkr-walk [--autostart | --continue] [--autosave] [--max-steps N]\n"
           "                [--media-manifest FILE] SCENARIO_DIR [ACTS_FILE]\n"
           "       vkr-walk [--autostart] [--max-steps N] --coverage REPORT SCENARIO_DIR "
           "ACTS_FILE...\n"
           "       vkr-walk [--autostart] [--max-steps N] --explore N [--seed S] [--max-acts N]\n"
           "                SCENARIO_DIR\n"
           "Plays the scenario in SCENARIO_DIR (a folder inside a folder named \"scenaries\")\n"
           "headless, taking the player's acts from ACTS_FILE or standard input, and prints\n"
           "what the player would see, one line per event. --autosave autosaves the game as\n"
           "the player does (saves/auto.gms, unless config.ini switches it off); without it\n"
           "nothing is autosaved. --continue presses \"Продолжить\" instead of \"Запустить\n"
           "сценарий\": the autosave is loaded (without one: bad act); it implies --autosave.\n"
           "--media-manifest takes whether each picture shows and each music or sound plays\n"
           "  from FILE, written by vkr-export --manifest, instead of from the program's own\n"
           "  decoders and players: nothing is decoded or played.\n\n"
           "--coverage plays each ACTS_FILE in a fresh game and writes to REPORT, for every\n"
           "  script file, its lines with how often a step ran each (gcov's layout: \"#####\"\n"
           "  for a line that can run and never did, \"-\" for one that cannot: a comment, an\n"
           "  answer, a line no way reaches) and a summary: lines run of those that can run.\n"
           "  The summaries also go to standard output; exit status 0 when every walkthrough\n"
           "  exited 0, else that of the first that did not.\n"
           "--explore plays N games of random valid acts (the same --seed, 1 by default,\n"
           "  plays the same games; a game that has not ended after --max-acts acts, 500 by\n"
           "  default, is one that never reaches the end) and reports each distinct fault\n"
           "  once: a script error, a problem message, the step limit, a wait with nothing to\n"
           "  press, the end never reached. The report goes to standard output and to\n"
           "  explore-report.txt, and the shortest acts found that reproduce fault K to\n"
           "  explore-K.acts, both in the current folder; vkr-walk SCENARIO_DIR explore-K.acts\n"
           "  plays it again. Random games save nothing and write no autosave. Exit status 1\n"
           "  when faults were found, 0 when none.\n\n"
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
           "  dump        print the interpreter state, the player, variables and items\n"
           "  expect TEXT go on only when the narration box holds TEXT; otherwise print\n"
           "              \"expect failed: TEXT\" and stop with exit status 1\n"
           "  key NAME    press a key of the game window: Space, Return, Escape, 1 to 4, I,\n"
           "              F11, or a zoom key: ctrl+plus, ctrl+minus, ctrl+0\n"
           "  zoom N      the pop-up menu's \"Масштаб\" entry: 1, 1.5, 2, 3 or fit\n\n"
           "Output lines:\n"
        << vkr::kTranscriptLines
        << "\nExit status: 0 when the acts run out or the program ends, 1 when an expect act\n"
           "fails, 2 for bad usage or a bad act, 3 at the step limit (default 100000 steps\n"
           "without waiting). When the acts run out while the game waits, the game window is\n"
           "closed, which autosaves the game (with --autosave).\n\n"
           "Script commands, in the order the step tests them:\n";
    for (const vkr::Command& command : vkr::commandTable()) {
        out << "  " << (command.name.empty() ? "(empty)" : std::string(command.name)) << "  "
            << command.meaning << '\n';
    }
}

// A number of at least 0, or -1.
long numberOption(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    vkr::WalkOptions options;
    std::optional<std::string> coverageReport;
    std::optional<vkr::ExploreOptions> explore;
    std::vector<std::string> actsFiles;
    std::optional<std::string> manifestFile;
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
            options.autosave = true;
        } else if (arg == "--autosave") {
            options.autosave = true;
        } else if (arg == "--max-steps" && i + 1 < argc) {
            char* end = nullptr;
            options.maxSteps = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.maxSteps < 0) {
                usage(std::cerr);
                return 2;
            }
        } else if (arg == "--media-manifest" && i + 1 < argc) {
            manifestFile = argv[++i];
        } else if (arg == "--coverage" && i + 1 < argc) {
            coverageReport = argv[++i];
        } else if (arg == "--explore" && i + 1 < argc && numberOption(argv[i + 1]) >= 0) {
            explore.emplace().games = numberOption(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc && explore && numberOption(argv[i + 1]) >= 0) {
            explore->seed = static_cast<uint32_t>(numberOption(argv[++i]));
        } else if (arg == "--max-acts" && i + 1 < argc && explore &&
                   numberOption(argv[i + 1]) > 0) {
            explore->maxActs = numberOption(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && positional == 0) {
            options.scenarioDir = arg;
            ++positional;
        } else if (!arg.empty() && arg[0] != '-' && (positional == 1 || coverageReport)) {
            actsFiles.push_back(arg);
            ++positional;
        } else {
            usage(std::cerr);
            return 2;
        }
    }
    const bool usable =
        coverageReport ? !explore && !actsFiles.empty() : !explore || actsFiles.empty();
    if (positional == 0 || !usable) {
        usage(std::cerr);
        return 2;
    }
    if (!vkr::locateScenario(options.scenarioDir)) {
        std::cerr << "vkr-walk: " << options.scenarioDir
                  << " is not a folder inside a folder named \"scenaries\"\n";
        return 2;
    }
    std::optional<vkr::MediaManifest> manifest;
    if (manifestFile) {
        try {
            manifest = vkr::MediaManifest::read(*manifestFile);
        } catch (const vkr::FileError& error) {
            std::cerr << "vkr-walk: " << error.what() << '\n';
            return 2;
        }
        options.setUp = [&manifest](vkr::TranscriptScreen& screen) {
            vkr::useMediaManifest(screen, *manifest);
        };
    }
#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
    // Pictures are decoded as in the windows, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!manifest) options.setUp = vkr::useProgramMedia;
#endif
    if (coverageReport) {
        std::vector<std::filesystem::path> walkthroughs(actsFiles.begin(), actsFiles.end());
        return vkr::runCoverage(options, *coverageReport, walkthroughs, std::cout);
    }
    if (explore) return vkr::runExplore(options, *explore, std::cout);
    if (actsFiles.empty()) return vkr::walk(options, std::cin, std::cout);
    std::ifstream acts(actsFiles.front());
    if (!acts) {
        std::cerr << "vkr-walk: cannot open " << actsFiles.front() << '\n';
        return 2;
    }
    return vkr::walk(options, acts, std::cout);
}
