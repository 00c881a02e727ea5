// The player: one instance of everything, then the event loop.
//   vkr [--record FILE] [SCENARIO_DIR] | vkr --help | vkr --version

#include <QApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility.h"
#include "dialogs.h"
#include "look.h"
#include "media_modules.h"
#include "program.h"
#include "scenario/messages.h"

namespace {

constexpr int kNoScenario = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "Использование: vkr [--record ФАЙЛ] [ПАПКА_СЦЕНАРИЯ]\n"
    "(vkr --help — подробнее)\n";

constexpr std::string_view kHelp =
    "Использование: vkr [--record ФАЙЛ] [ПАПКА_СЦЕНАРИЯ]\n"
    "\n"
    "Проигрыватель текстовых приключений — сценариев из текста, картинок, музыки\n"
    "и звуков. Без аргумента показывает окно выбора сценария: в нём папки из папки\n"
    "scenaries рядом с программой, а у установленной программы, чью папку изменить\n"
    "нельзя, ещё и свои сценарии пользователя из $XDG_DATA_HOME/vkr/scenaries\n"
    "(по умолчанию ~/.local/share/vkr/scenaries). С ПАПКОЙ_СЦЕНАРИЯ (любой папкой\n"
    "с файлом title.gmt) сразу открывает титульное окно этого сценария.\n"
    "\n"
    "Где программа хранит свои файлы:\n"
    "  сохранения (sv1.gms-sv3.gms, info.gmt) — в папке saves внутри папки\n"
    "    сценария; если эту папку изменить нельзя — в\n"
    "    $XDG_DATA_HOME/vkr/saves/СЦЕНАРИЙ (по умолчанию ~/.local/share/vkr/saves);\n"
    "  настройки (config.ini) — в текущей папке; у программы, чью папку изменить\n"
    "    нельзя, — в $XDG_CONFIG_HOME/vkr (по умолчанию ~/.config/vkr).\n"
    "\n"
    "  --record ФАЙЛ  записывать действия игрока в ФАЙЛ как прохождение для\n"
    "             vkr-walk: vkr-walk ПАПКА_СЦЕНАРИЯ ФАЙЛ повторит игру\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Код выхода: 0 — программа завершена, 1 — папку нельзя открыть как сценарий,\n"
    "2 — неверный вызов.\n";

// What the arguments Qt leaves ask for: the launcher, or one scenario folder;
// a recording of the play.
struct Arguments {
    bool valid = true;
    std::optional<std::filesystem::path> folder;
    std::optional<QString> recording;
};

Arguments readArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--record") {
            arguments.valid = arguments.valid && i + 1 < argc && !arguments.recording;
            if (i + 1 < argc) arguments.recording = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        arguments.valid =
            arguments.valid && !argument.empty() && argument[0] != '-' && !arguments.folder;
        arguments.folder = std::filesystem::path(argument);
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "vkr " << vkr::text::kProgramVersion << '\n';
            return 0;
        }
    }

    QApplication application(argc, argv);  // takes Qt's own options out of argv
    const Arguments arguments = readArguments(argc, argv);
    if (!arguments.valid) {
        std::cerr << kUsage;
        return kBadUsage;
    }
    QApplication::setApplicationName(QString::fromUtf8(vkr::text::kApplicationTitle.data()));
    // The windows end the program themselves (the launcher, the title window
    // and the game window do; the other two do not).
    QApplication::setQuitOnLastWindowClosed(false);
    vkr::ui::installFonts();
    vkr::ui::installQtTranslations();
    vkr::ui::installAccessibility();

    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/");
    vkr::ui::MediaModules media(programFolder + QStringLiteral("modules/"));
    vkr::ui::MessageBoxes boxes;
    vkr::ui::Program program(programFolder, boxes, media);
    if (arguments.recording && !program.recordInto(*arguments.recording)) {
        std::cerr << "vkr: " << qPrintable(QStringLiteral("%1").arg(*arguments.recording)) << ": "
                  << std::strerror(errno) << '\n';
        return kBadUsage;
    }
    if (!arguments.folder) {
        program.start();
    } else if (const auto problem = program.openScenario(*arguments.folder)) {
        std::cerr << "vkr: " << *problem << '\n';
        return kNoScenario;
    }
    return QApplication::exec();
}
