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

namespace vkr::ui {
namespace {

// The desktop's system colours, in their index order (a standard light scheme).
constexpr std::array<QRgb, 31> kSystemColors = {
    qRgb(200, 200, 200), qRgb(0, 0, 0),       qRgb(153, 180, 209), qRgb(191, 205, 219),
    qRgb(240, 240, 240), qRgb(255, 255, 255), qRgb(100, 100, 100), qRgb(0, 0, 0),
    qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(180, 180, 180), qRgb(244, 247, 252),
    qRgb(171, 171, 171), qRgb(0, 120, 215),   qRgb(255, 255, 255), qRgb(240, 240, 240),
    qRgb(160, 160, 160), qRgb(109, 109, 109), qRgb(0, 0, 0),       qRgb(0, 0, 0),
    qRgb(255, 255, 255), qRgb(105, 105, 105), qRgb(227, 227, 227), qRgb(0, 0, 0),
    qRgb(255, 255, 225), qRgb(0, 0, 0),       qRgb(0, 102, 204),   qRgb(185, 209, 234),
    qRgb(215, 228, 242), qRgb(0, 120, 215),   qRgb(240, 240, 240),
};

// The faces of Windows a scenario or the windows name, and the faces of the
// same widths that stand in for them.
struct FaceMapping {
    const char* windowsFace;
    const char* hostFace;
};
constexpr FaceMapping kFaces[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},  {"MS Shell Dlg 2", "Liberation Sans"},
    {"Arial", "Liberation Sans"},         {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},        {"MS Serif", "Liberation Serif"},
    {"Georgia", "Liberation Serif"},      {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},       {"Lucida Console", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
};

}  // namespace

QColor toQColor(uint32_t value) {
    if (value & 0x80000000u) {
        const uint32_t index = value & 0xFF;
        return index < kSystemColors.size() ? QColor(kSystemColors[index]) : QColor(Qt::black);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QString hostFontFamily(const QString& windowsFace) {
    const QString face = windowsFace.trimmed();
    for (const FaceMapping& mapping : kFaces) {
        if (face.compare(QLatin1String(mapping.windowsFace), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(mapping.hostFace);
    }
    return windowsFace;
}

void installFonts() {
    QApplication::setFont(windowFont(11));
}

// The program speaks Russian whatever the desktop's language: so do Qt's
// buttons and menus (OK, Cancel, the edit fields' menus).
void installQtTranslations() {
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

QFont windowFont(int pixelSize, bool bold, bool italic) {
    QFont font(hostFontFamily(QStringLiteral("MS Sans Serif")));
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
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!button || !button->isEnabled()) return false;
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
    if (!box) widget->setAutoFillBackground(true);
}

QColor background(const QWidget* widget) {
    const bool box = widget->inherits("QAbstractScrollArea") || widget->inherits("QLineEdit");
    return widget->palette().color(box ? QPalette::Base : QPalette::Window);
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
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
    window->move(std::max(area.left(), std::min(centred.x(), last.x())),
                 std::max(area.top(), std::min(centred.y(), last.y())));
}

}  // namespace vkr::ui
