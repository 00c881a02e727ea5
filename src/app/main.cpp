// The player: one instance of everything, then the event loop.

#include <QApplication>

#include "dialogs.h"
#include "look.h"
#include "media_modules.h"
#include "program.h"
#include "scenario/messages.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(vkr::text::kApplicationTitle.data()));
    // The windows end the program themselves (the launcher, the title window
    // and the game window do; the other two do not).
    QApplication::setQuitOnLastWindowClosed(false);
    vkr::ui::installFonts();
    vkr::ui::installQtTranslations();

    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/");
    vkr::ui::MediaModules media(programFolder);
    vkr::ui::MessageBoxes boxes;
    vkr::ui::Program program(programFolder, boxes, media);
    program.start();
    return QApplication::exec();
}
