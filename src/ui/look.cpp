// SPDX-License-Identifier: GPL-2.0-or-later
#include "look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QTranslator>
#include <algorithm>
#include <array>

#include "scenario/appearance.h"

namespace vkr::ui {

// Turns scenario colour values and Windows face names into Qt colours and fonts, and gives windows
// and controls their frames, palettes and places. Apart from one translator kept for the whole
// process, the results live in the widget or the application, not here. A window's frame and size
// are set before it is centred, because the centring measures them. setBackground and background
// choose the palette role by the same test, so the two have to change together.
QColor toQColor(uint32_t value) {
    return QColor(QRgb(rgbOfColor(value)));
}

QString hostFontFamily(const QString& windowsFace) {
    const std::string face = windowsFace.trimmed().toStdString();
    const std::string_view standIn = standInFace(face);
    // Compares addresses, not text: a view that starts at face's own characters means no other
    // face was chosen, and the name goes back as it came, spaces included.
    if (standIn.data() == face.data()) return windowsFace;
    return QString::fromUtf8(standIn.data(), static_cast<qsizetype>(standIn.size()));
}

void installFonts() {
    QApplication::setFont(windowFont(11));
}

// The program speaks Russian whatever the desktop's language: so do Qt's
// buttons and menus (OK, Cancel, the edit fields' menus).
void installQtTranslations() {
    // The application keeps only a pointer to the translator, hence static: a local one would be
    // gone again on return.
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

QFont windowFont(int pixelSize, bool bold, bool italic) {
    QFont font(hostFontFamily(QStringLiteral("MS Sans Serif")));
    // Pixels, not points: the controls have fixed pixel geometry, and a size in points would vary
    // with the screen's DPI.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {

class EnterPressesFocusedButton : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Installed on the window, this sees an Enter that the focused control left unhandled and
    // passed up to its parents.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!button || !button->isEnabled()) return false;
        // The click follows a short visible press, so the button's handler runs after this filter
        // has returned.
        button->animateClick();
        return true;
    }
};

}  // namespace

QPushButton* placeButton(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& caption) {
    auto* button = place<QPushButton>(parent, name, geometry);
    button->setText(caption);
    return button;
}

QPushButton* placeDialogButton(QWidget* parent, const char* name, const QRect& geometry,
                               const QString& caption) {
    QPushButton* button = placeButton(parent, name, geometry, caption);
    button->setAutoDefault(false);
    return button;
}

void setMainWindowFrame(QWidget* window, QSize clientSize) {
    // Changing the flags hides a visible window, so this belongs before show(). With
    // CustomizeWindowHint only the listed decorations are asked for, which leaves out the maximise
    // button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
}

void setToolWindowFrame(QWidget* window, QSize clientSize) {
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
}

void enterPressesFocusedButton(QWidget& window) {
    window.installEventFilter(new EnterPressesFocusedButton(&window));
}

void setBackground(QWidget* widget, const QColor& color) {
    // Text boxes paint their Base; windows and panels their Window, which
    // their children must not take for their own boxes or buttons.
    const bool box = widget->inherits("QAbstractScrollArea") || widget->inherits("QLineEdit");
    QPalette palette = widget->palette();
    palette.setColor(box ? QPalette::Base : QPalette::Window, color);
    widget->setPalette(palette);
    // Without this a child panel would let its parent's background show through.
    if (!box) widget->setAutoFillBackground(true);
}

QColor background(const QWidget* widget) {
    const bool box = widget->inherits("QAbstractScrollArea") || widget->inherits("QLineEdit");
    return widget->palette().color(box ? QPalette::Base : QPalette::Window);
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // The Disabled group is left out, so disabled controls keep their greyed text.
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(palette);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint centred = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // Inside the free area, the title bar first where the window is larger.
    const QPoint last = area.bottomRight() - QPoint(frame.width(), frame.height()) + QPoint(1, 1);
    // With a free area of 1920 by 1040 at 0,0 and a frame of 400 by 300, centred is 759,369 and
    // last is 1520,740, so the window goes to 759,369. A frame 2000 wide gives -41 and -80, and
    // the max puts its left edge at 0.
    window->move(std::max(area.left(), std::min(centred.x(), last.x())),
                 std::max(area.top(), std::min(centred.y(), last.y())));
}

}  // namespace vkr::ui
