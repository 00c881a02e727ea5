// SPDX-License-Identifier: GPL-2.0-or-later
// The player: one instance of everything, then the event loop.
//   vkr [--record FILE] [SCENARIO] | vkr --help | vkr --version

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "accessibility.h"
#include "command_line.h"
#include "dialogs.h"
#include "look.h"
#include "media_modules.h"
#include "program.h"
#include "scenario/messages.h"

namespace {

constexpr int kNoScenario = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kHelp =
    "Использование: vkr [--record ФАЙЛ] [СЦЕНАРИЙ]\n"
    "\n"
    "Проигрыватель текстовых приключений — сценариев из текста, картинок, музыки\n"
    "и звуков. Без аргумента показывает окно выбора сценария: в нём папки и архивы\n"
    "ZIP из папки scenaries рядом с программой, а у установленной программы, чью\n"
    "папку изменить нельзя, ещё и свои сценарии пользователя из\n"
    "$XDG_DATA_HOME/vkr/scenaries (по умолчанию ~/.local/share/vkr/scenaries).\n"
    "СЦЕНАРИЙ — папка сценария (любая папка с файлом title.gmt), сам файл title.gmt\n"
    "или архив ZIP со сценарием: тогда программа сразу открывает титульное окно\n"
    "этого сценария.\n"
    "\n"
    "  --record ФАЙЛ  записывать действия игрока в ФАЙЛ как прохождение для\n"
    "             vkr-walk: vkr-walk ПАПКА_СЦЕНАРИЯ ФАЙЛ повторит игру\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Принимаются и параметры Qt (-platform, -style, -reverse и другие). Где программа\n"
    "хранит сохранения и настройки, сказано в man 6 vkr.\n"
    "\n"
    "Код выхода: 0 — программа завершена, 1 — сценарий нельзя открыть или окна\n"
    "негде показать (нет дисплея), 2 — неверный вызов.\n";

// --help and --version: status 1 when the text could not be written.
int printed(std::string_view text) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    const int error = errno;
    std::cerr << "vkr: стандартный вывод: " << std::strerror(error) << '\n';
    return kNoScenario;
}

// Qt ends the program with abort() when it finds no display. While the
// application starts, Qt's messages wait: the player then says in one line
// why it cannot start, with Qt's first word on it, and ends as when it cannot
// open a scenario; once started, they are shown as usual.
struct QtMessage {
    QtMsgType type;
    QString category;
    QString text;
};
QtMessageHandler shownAsUsual = nullptr;
std::vector<QtMessage> startMessages;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        startMessages.push_back({type, QString::fromUtf8(context.category), text});
        return;
    }
    const QString reason = startMessages.empty() ? text : startMessages.front().text;
    std::cerr << "vkr: окна программы негде показать: "
              << qPrintable(reason.section(QLatin1Char('\n'), 0, 0).trimmed()) << '\n';
    std::fflush(nullptr);
    std::_Exit(kNoScenario);
}

void showStartMessages() {
    qInstallMessageHandler(shownAsUsual);
    for (const QtMessage& message : startMessages) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        shownAsUsual(message.type, context, message.text);
    }
    startMessages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    using Request = vkr::app::CommandLine::Request;
    const vkr::app::CommandLine line = vkr::app::readCommandLine(argc, argv);
    switch (line.request) {
        case Request::Help:
            return printed(kHelp);
        case Request::Version:
            return printed("vkr " + std::string(vkr::text::kProgramVersion) + '\n');
        case Request::BadUsage:
            std::cerr << "vkr: " << line.problem << " (справка: vkr --help)\n";
            return kBadUsage;
        case Request::Play:
            break;
    }

    shownAsUsual = qInstallMessageHandler(holdStartMessage);
    QApplication application(argc, argv);
    showStartMessages();
    QApplication::setApplicationName(QString::fromUtf8(vkr::text::kApplicationTitle.data()));
    // The desktop entry the windows belong to (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(VKR_APP_ID));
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
    if (line.recording) {
        const QString file = QString::fromLocal8Bit(line.recording->c_str());
        if (!program.recordInto(file)) {
            std::cerr << "vkr: " << *line.recording << ": " << std::strerror(errno) << '\n';
            return kBadUsage;
        }
    }
    if (!line.scenario) {
        program.start();
    } else if (const auto problem = program.openScenario(*line.scenario)) {
        std::cerr << "vkr: " << *problem << '\n';
        return kNoScenario;
    }
    return QApplication::exec();
}
