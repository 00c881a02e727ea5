// vkr-export --manifest SCENARIO_DIR FILE
// Writes what the desktop's decoders say of a scenario's pictures, music and
// sounds, for a front end that has no such decoders.

#include <QGuiApplication>
#include <iostream>
#include <string>

#include "manifest_writer.h"
#include "persistence/atomic_file.h"
#include "scenario/errors.h"
#include "walk.h"

namespace {

void usage(std::ostream& out) {
    out << "Usage: vkr-export --manifest SCENARIO_DIR FILE\n"
           "Asks the program's own picture decoders and media players about every file of\n"
           "the scenario in SCENARIO_DIR (a folder inside a folder named \"scenaries\") as a\n"
           "picture, as music and as a sound, and writes to FILE each answer that is a\n"
           "problem, with the message the player sees: vkr-walk --media-manifest FILE then\n"
           "stops at the same lines with the same messages without any decoder.\n"
           "Exit status: 0 when FILE is written, 1 when it cannot be, 2 for bad usage.\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        usage(std::cout);
        return 0;
    }
    if (argc != 4 || first != "--manifest") {
        usage(std::cerr);
        return 2;
    }
    const auto location = vkr::locateScenario(argv[2]);
    if (!location) {
        std::cerr << "vkr-export: " << argv[2]
                  << " is not a folder inside a folder named \"scenaries\"\n";
        return 2;
    }
    // Pictures are decoded as in the windows, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        vkr::writeFileAtomically(argv[3], vkr::manifestOf(location->folder).text());
    } catch (const vkr::Error& error) {
        std::cerr << "vkr-export: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
