// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-walk [--autostart | --continue] [--autosave] [--max-steps N] SCENARIO [ACTS_FILE]
// vkr-walk ... --coverage REPORT SCENARIO ACTS_FILE...
// vkr-walk ... --explore N [--seed S] [--max-acts N] [--jobs N] SCENARIO

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "coverage.h"
#include "explore.h"
#include "interpreter/acts.h"
#include "interpreter/commands.h"
#include "interpreter/media_manifest.h"
#include "media_backends.h"
#include "scenario/errors.h"
#include "scenario/messages.h"
#include "tool_command_line.h"
#include "transcript_screen.h"
#include "walk.h"

#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
#include <QGuiApplication>
#endif

namespace {

// Turns the command line into a Request and hands it to one of three ways of playing: a coverage
// run over several acts files, random exploration, or a single walk fed from a file or standard
// input. read() checks the options and how they combine before anything is opened. main then
// locates the scenario and chooses the source of media, and only after that plays, since all three
// ways take the same finished WalkOptions. The exit status is the chosen function's own, or 2 for
// a request that cannot be carried out.
constexpr int kBadUsage = 2;
constexpr std::string_view kProgram = "vkr-walk";

// An act's help, its later lines indented under the first.
void listAct(std::ostream& out, const vkr::Act& act) {
    std::string head = "  " + std::string(act.name);
    if (!act.argument.empty()) head += " " + std::string(act.argument);
    constexpr std::size_t kHelpColumn = 20;
    // Pads to column 20, but leaves at least one space after a long head: 6 characters grow to 20,
    // while 25 grow to 26.
    head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
    out << head;
    for (const char c : act.help) {
        out << c;
        // Indents by the same width as the padded head, so that later lines of the help stand
        // under the first.
        if (c == '\n') out << std::string(kHelpColumn, ' ');
    }
    out << '\n';
}

// The acts, output lines and commands come from the tables the program itself uses, so they follow
// any change there. The options are plain text: the defaults named for --seed, --max-acts and
// --jobs repeat those in ExploreOptions and must be changed along with them.
std::string help() {
    std::ostringstream out;
    out << "Usage: vkr-walk [--autostart | --continue] [--autosave] [--max-steps N]\n"
           "                [--media-manifest FILE] SCENARIO [ACTS_FILE]\n"
           "       vkr-walk [--autostart] [--max-steps N] --coverage REPORT SCENARIO "
           "ACTS_FILE...\n"
           "       vkr-walk [--autostart] [--max-steps N] --explore N [--seed S] [--max-acts N]\n"
           "                [--jobs N] SCENARIO\n"
           "       vkr-walk --help | --version\n"
           "Plays the scenario SCENARIO (its folder, anywhere, or its title file title.gmt)\n"
           "headless, taking the player's acts from ACTS_FILE or standard input, and prints\n"
           "what the player would see, one line per event.\n\n"
           "Options:\n"
           "  --autostart       play the scenario as the auto-started one (folder avtostart)\n"
           "  --continue        press \"Продолжить\" instead of \"Запустить сценарий\": the\n"
           "                    autosave is loaded (without one: bad act); implies --autosave\n"
           "  --autosave        autosave the game as the player does (saves/auto.gms, unless\n"
           "                    config.ini switches it off); without it nothing is autosaved\n"
           "  --media-manifest FILE  take whether each picture shows and each music or sound\n"
           "                    plays from FILE, written by vkr-export --manifest, instead of\n"
           "                    from the program's own decoders and players: nothing is\n"
           "                    decoded or played\n"
           "  --max-steps N     stop at N steps that run without waiting (default 100000)\n"
           "  --coverage REPORT play each ACTS_FILE in a fresh game and write to REPORT, for\n"
           "                    every script file, its lines with how often a step ran each\n"
           "                    (gcov's layout: \"#####\" for a line that can run and never did,\n"
           "                    \"-\" for one that cannot: a comment, an answer, a line no way\n"
           "                    reaches) and a summary: lines run of those that can run. The\n"
           "                    summaries also go to standard output; exit status 0 when every\n"
           "                    walkthrough exited 0, else that of the first that did not.\n"
           "  --explore N       play N games of random valid acts and report each distinct\n"
           "                    fault once, at its FILE:LINE: a script error, a problem\n"
           "                    message, the step limit, a wait with nothing to press, the end\n"
           "                    never reached. The report goes to standard output and to\n"
           "                    explore-report.txt, how often the games ran each line to\n"
           "                    explore-coverage.txt (the layout of --coverage), and the\n"
           "                    shortest acts that still show fault K to explore-K.acts, all\n"
           "                    in the current folder: vkr-walk SCENARIO explore-K.acts plays\n"
           "                    it again. Random games save nothing, write no autosave, and\n"
           "                    play no music or sound: each file is only checked, once.\n"
           "                    Exit status 1 when faults were found, 0 when none.\n"
           "  --seed S          with --explore: the games of seed S (default 1); the same seed\n"
           "                    plays the same games\n"
           "  --max-acts N      with --explore: a game that has not ended after N acts\n"
           "                    (default 500) is one that never reaches the end\n"
           "  --jobs N          with --explore: play the games in N threads (default 1); the\n"
           "                    games and the report are the same for any N\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n\n"
           "Acts, one per line (blank lines and lines starting with # are skipped):\n";
    for (const vkr::Act& act : vkr::actTable()) {
        listAct(out, act);
    }
    out << "\nOutput lines:\n"
        << vkr::kTranscriptLines
        << "A failing act is named by its place: ACTS_FILE:LINE: bad act: ACT, or\n"
           "ACTS_FILE:LINE: expect failed: WHAT.\n"
           "\nExit status: 0 when the acts run out or the program ends, 1 when an expect act\n"
           "fails or the game met a script error (an error report, or a message about a\n"
           "script problem the game cannot go on from as written: a missing label, a\n"
           "number out of range, the end of the script), 2 for bad usage or a bad act, 3 at\n"
           "the step limit. When the acts run out while the game waits, the game window is\n"
           "closed, which autosaves the game (with --autosave).\n\n"
           "Script commands, in the order the step tests them:\n";
    for (const vkr::Command& command : vkr::commandTable()) {
        // A command with an empty name would leave a gap in the list, so it is shown by a word in
        // brackets.
        out << "  " << (command.name.empty() ? "(empty)" : std::string(command.name)) << "  "
            << command.meaning << '\n';
    }
    return out.str();
}

// Writes to standard error, so the transcript on standard output stays free of it, and returns the
// status so that a caller can report and leave in one statement.
int usageError(const std::string& what) {
    std::cerr << kProgram << ": " << what << " (vkr-walk --help tells the rest)\n";
    return kBadUsage;
}

// What the command line asked for. An empty optional means the option was not given, which main
// uses to choose the way of playing.
struct Request {
    vkr::WalkOptions walk;
    std::optional<std::string> manifest;
    std::optional<std::string> coverageReport;
    std::optional<vkr::ExploreOptions> explore;
    // At most one for a plain walk, at least one for --coverage and none for --explore; read()
    // sees to this.
    std::vector<std::string> actsFiles;
    std::optional<std::string> scenario;
};

// The value of an option that takes a number of at least `least`.
std::optional<long> numberOf(const vkr::CommandLine& line, std::string_view name,
                             const std::string& value, long least, std::string& problem) {
    // valueMissing() is asked about the option just taken, so this must run before the line moves
    // on. A missing value is reported ahead of a bad one. For example, --max-acts 0 with a least
    // of 1 gives: --max-acts: "0" is not a number of at least 1.
    const auto number = vkr::wholeNumber(value, least);
    if (line.valueMissing()) {
        problem = std::string(name) + " needs a number";
    } else if (!number) {
        problem = std::string(name) + ": \"" + value + "\" is not a number of at least " +
                  std::to_string(least);
    }
    return number;
}

// The request, or the problem with the command line.
std::string read(int argc, char** argv, Request& request) {
    vkr::CommandLine line(argc, argv);
    std::string problem;
    // Held back until the whole line is read, because --explore may come after them and creates
    // its options afresh. That way the order of the options does not matter.
    std::optional<long> seed;
    std::optional<long> maxActs;
    std::optional<long> jobs;
    // Stops at the first problem, so a later one cannot overwrite its message.
    while (!line.atEnd() && problem.empty()) {
        const std::string_view next = line.peek();
        if (next == "--autostart") {
            line.take();
            request.walk.autostart = true;
        } else if (next == "--continue") {
            line.take();
            request.walk.continueGame = true;
            // The game is continued from the autosave, so it goes on keeping one, as the help
            // promises.
            request.walk.autosave = true;
        } else if (next == "--autosave") {
            line.take();
            request.walk.autosave = true;
        } else if (auto manifest = line.takeOption("--media-manifest")) {
            if (line.valueMissing()) problem = "--media-manifest needs a file";
            request.manifest = *manifest;
        } else if (auto steps = line.takeOption("--max-steps")) {
            if (auto n = numberOf(line, "--max-steps", *steps, 0, problem)) {
                request.walk.maxSteps = *n;
            }
        } else if (auto report = line.takeOption("--coverage")) {
            if (line.valueMissing()) problem = "--coverage needs a report file";
            request.coverageReport = *report;
        } else if (auto games = line.takeOption("--explore")) {
            if (auto n = numberOf(line, "--explore", *games, 0, problem)) {
                // emplace() starts from the defaults, so a repeated --explore keeps only the last
                // count.
                request.explore.emplace().games = *n;
            }
        } else if (auto value = line.takeOption("--seed")) {
            seed = numberOf(line, "--seed", *value, 0, problem);
        } else if (auto value = line.takeOption("--max-acts")) {
            maxActs = numberOf(line, "--max-acts", *value, 1, problem);
        } else if (auto value = line.takeOption("--jobs")) {
            jobs = numberOf(line, "--jobs", *value, 1, problem);
        } else if (next.starts_with("-") && next != "-") {
            // Reached only after every known option has been tried. A lone "-" is not taken for an
            // option and counts as a name.
            problem = "unknown option " + std::string(next);
        } else if (!request.scenario) {
            // The first name is the scenario and each later one an acts file, wherever the options
            // stand between them.
            request.scenario = line.take();
        } else {
            request.actsFiles.push_back(line.take());
        }
    }
    if (!problem.empty()) return problem;
    // True when any of the three was given, whatever its value: an optional holding 0 counts as
    // given, so --seed 0 without --explore is refused too.
    const bool exploreOnly = seed || maxActs || jobs;
    if (exploreOnly && !request.explore) return "--seed, --max-acts and --jobs go with --explore";
    if (request.explore) {
        // Only values that were given are copied, so the defaults of ExploreOptions stand for the
        // rest.
        if (seed) request.explore->seed = static_cast<uint32_t>(*seed);
        if (maxActs) request.explore->maxActs = *maxActs;
        if (jobs) request.explore->jobs = static_cast<int>(*jobs);
    }
    if (!request.scenario) return "no scenario given";
    // This pair is refused first, so the checks on acts files below can treat the two ways of
    // playing one at a time.
    if (request.coverageReport && request.explore) return "--coverage and --explore do not mix";
    if (request.coverageReport && request.actsFiles.empty())
        return "--coverage needs at least one acts file";
    if (!request.coverageReport && request.explore && !request.actsFiles.empty())
        return "--explore plays no acts file";
    if (!request.coverageReport && request.actsFiles.size() > 1)
        return "one acts file at most (--coverage plays several)";
    if (request.walk.autostart && request.walk.continueGame)
        return "--autostart and --continue do not mix";
    // An empty string means that the request is complete, and in particular that scenario holds a
    // value, which main reads without asking again.
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before read(), so that a plain --help is not refused for naming no scenario.
    if (const auto answered = vkr::answerHelpOrVersion(argc, argv, kProgram, help()))
        return *answered;
    Request request;
    if (const std::string problem = read(argc, argv, request); !problem.empty()) {
        return usageError(problem);
    }
    // A reference, not a copy: what is set from here on lands in the request itself.
    vkr::WalkOptions& options = request.walk;
    options.scenarioDir = *request.scenario;
    // Checked before any media or acts file is opened, so a mistyped path is answered with one
    // clear message whichever way of playing was asked for.
    if (!vkr::locateScenario(options.scenarioDir)) {
        std::cerr << kProgram << ": " << *request.scenario
                  << " is neither a scenario folder nor its title file title.gmt\n";
        return kBadUsage;
    }
    // Lives to the end of main because the setUp function below refers to it, and the games are
    // played before main returns.
    std::optional<vkr::MediaManifest> manifest;
    if (request.manifest) {
        try {
            // A file that cannot be read ends the program here, before any game starts, with the
            // same status as bad usage.
            manifest = vkr::MediaManifest::read(*request.manifest);
        } catch (const vkr::FileError& error) {
            std::cerr << kProgram << ": " << error.what() << '\n';
            return kBadUsage;
        }
        // Captures the manifest by reference. runExplore copies the options for each thread, so
        // all those copies share this one object.
        options.setUp = [&manifest](vkr::TranscriptScreen& screen) {
            vkr::useMediaManifest(screen, *manifest);
        };
    }
#ifdef VKR_WALK_WITH_PROGRAM_MEDIA
    // Pictures are decoded as in the windows, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform when the application is built, so the variable has to be set before
    // this line. A value already in the environment is left alone. The application must also stay
    // alive while games decode pictures, hence a local of main rather than of a helper.
    QGuiApplication application(argc, argv);
    // A manifest takes precedence, as its setUp would otherwise be replaced here. Exploring uses
    // the checked media, so that random games make no sound.
    if (!manifest) options.setUp = request.explore ? vkr::useCheckedMedia : vkr::useProgramMedia;
#endif
    // The acts files are known to be present, since read() refuses --coverage without one.
    if (request.coverageReport) {
        std::vector<std::filesystem::path> walkthroughs(request.actsFiles.begin(),
                                                        request.actsFiles.end());
        return vkr::runCoverage(options, *request.coverageReport, walkthroughs, std::cout);
    }
    if (request.explore) return vkr::runExplore(options, *request.explore, std::cout);
    // With no file the acts come from standard input, so a walk can be typed by hand or fed
    // through a pipe.
    if (request.actsFiles.empty()) return vkr::walk(options, std::cin, std::cout);
    std::ifstream acts(request.actsFiles.front());
    if (!acts) {
        std::cerr << kProgram << ": cannot open " << request.actsFiles.front() << '\n';
        return kBadUsage;
    }
    // Gives walk the file's name for its messages, which place a failing act as ACTS_FILE:LINE.
    // Only the first file matters here, as read() lets a plain walk have no more than one.
    options.actsName = request.actsFiles.front();
    return vkr::walk(options, acts, std::cout);
}
