// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_screen.h"

#include <QDesktopServices>
#include <QUrl>

#include "game_window.h"
#include "interpreter/acts.h"
#include "launcher_window.h"
#include "program.h"
#include "qt_media.h"
#include "slots_window.h"
#include "title_window.h"

namespace vkr::ui {
namespace {

// Passes the core's requests on to the program's windows, timers and media. The game window serves
// four of the ports, and a window that is not there yet is built by the accessor that first asks
// for it. Text arrives as UTF-8 and is converted on the way to Qt. Boxes are placed over the
// window that boxParent() picks.
QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

GamePanels& QtScreen::panels() {
    return program_.gameWindow();
}
InventoryPanels& QtScreen::inventory() {
    return program_.gameWindow();
}
GameStage& QtScreen::stage() {
    return program_.gameWindow();
}
ShowModes& QtScreen::modes() {
    return program_.gameWindow();
}
TitlePanel& QtScreen::title() {
    return program_.titleWindow();
}
SlotsPanel& QtScreen::saveSlots() {
    return program_.slotsWindow();
}
Clock& QtScreen::clock() {
    return program_.timers();
}
Media& QtScreen::media() {
    return program_.media();
}

void QtScreen::setCaptions(const std::string& caption) {
    // The accessors build the title and game windows if need be, so a first call here creates
    // both, still hidden.
    for (QWidget* window : {static_cast<QWidget*>(&program_.launcher()),
                            static_cast<QWidget*>(&program_.titleWindow()),
                            static_cast<QWidget*>(&program_.gameWindow())}) {
        window->setWindowTitle(utf8(caption));
    }
}

// A scenario is on its way: the sound can get ready meanwhile.
void QtScreen::showTitleScreen() {
    program_.launcher().hide();
    program_.titleWindow().show();
    program_.audio().prepareInBackground();
}

void QtScreen::leaveTitleScreen() {
    program_.titleWindow().hide();
    program_.gameWindow().showOnBlack();
}

void QtScreen::showGameWindow() {
    if (!program_.gameWindow().isVisible()) program_.gameWindow().show();
}

bool QtScreen::askOkCancel(const std::string& text) {
    const bool ok = program_.dialogs.confirmOkCancel(program_.boxParent(), utf8(text));
    // Recorded after the box has closed, since the answer is the act. The false leaves out the
    // time, which vkr-walk does not take inside a modal window.
    program_.recordAct(QString::fromStdString(actLine(ok ? ActKind::Ok : ActKind::Cancel)), false);
    return ok;
}

void QtScreen::showMessage(const std::string& text) {
    program_.dialogs.message(program_.boxParent(), utf8(text));
}

void QtScreen::showErrorDialog(const std::string& text) {
    program_.dialogs.errorDialog(program_.boxParent(), utf8(text));
}

// The core hands over only web and plain mail addresses; the scheme is
// checked once more here, where the desktop is reached.
void QtScreen::openWebAddress(const std::string& address) {
    const QUrl url(utf8(address), QUrl::TolerantMode);
    // QUrl keeps schemes in lower case, so capitals in the address still match. An address without
    // a scheme has an empty one and opens nothing.
    if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) {
        QDesktopServices::openUrl(url);
    }
}

void QtScreen::openMailLink(const std::string& link) {
    const QUrl url(utf8(link), QUrl::TolerantMode);
    if (url.scheme() == QStringLiteral("mailto")) QDesktopServices::openUrl(url);
}

void QtScreen::endProgram() {
    // May be called more than once: the program returns early when it is already ending.
    program_.endProgram();
}

}  // namespace vkr::ui
