// SPDX-License-Identifier: GPL-2.0-or-later
// Every window at a zoom: sizes, controls, text and pictures scaled, clicks
// landing where the controls are drawn, full screen, and the zoom kept in
// config.ini's own section.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include "game_menu.h"
#include "game_window.h"
#include "history_window.h"
#include "interpreter/load.h"
#include "launcher_window.h"
#include "look.h"
#include "options_window.h"
#include "picture_view.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// A program in its own folder, where config.ini lives.
struct InItsFolder {
    // The destructor body runs before the members are destroyed, so the working directory has
    // already moved out of t.dir when t goes.
    TestProgram t;
    // Its initializer runs before the constructor body changes the working directory, so it keeps
    // the directory the test came from.
    QString previous = QDir::currentPath();
    // Must run before the program is started, so that the settings are there to be read. The bytes
    // go out unchanged because the file is not opened as text, and the QFile closes itself when
    // the body ends, so nothing stays buffered.
    explicit InItsFolder(const QByteArray& config) {
        QDir::setCurrent(t.dir.path());
        QFile file(t.dir.path() + QStringLiteral("/config.ini"));
        file.open(QIODevice::WriteOnly);
        file.write(config);
    }
    ~InItsFolder() { QDir::setCurrent(previous); }
    // Gives the raw bytes, line ends included, so a test can compare the whole file exactly. A
    // file that cannot be opened reads the same as an empty one.
    QByteArray config() const {
        QFile file(t.dir.path() + QStringLiteral("/config.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Loaded and started in the real windows, run until the script waits.
    Program& playing(const QString& script) {
        // The script has to exist before the program starts with it, and the start click has to
        // come before the wait, which would otherwise have nothing to wait for.
        t.scenario(QStringLiteral("game"), script);
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        // Keeps the event loop running until stepping() turns false, for at most five seconds. On
        // a timeout qFatal ends the whole test process, not just the one test.
        if (!QTest::qWaitFor([&] { return !program.timers().stepping(); }, 5000))
            qFatal("the script never came to a wait");
        return program;
    }
};

// Every window the program has, by its object name, shown and active.
QWidget& shownActive(Program& program, const QString& name) {
    // The name must match one of these six branches, the same six as in kWindows; for another name
    // there is no window to show.
    QWidget* window = nullptr;
    if (name == QLatin1String("TForm1")) window = &program.launcher();
    if (name == QLatin1String("TForm2")) window = &program.titleWindow();
    if (name == QLatin1String("TForm3")) window = &program.gameWindow();
    if (name == QLatin1String("TForm4")) window = &program.slotsWindow();
    if (name == QLatin1String("TForm5")) window = &program.optionsWindow();
    if (name == QLatin1String("HistoryWindow")) window = &program.historyWindow();
    window->show();
    window->activateWindow();
    // Without activation a key could go to the wrong window, so this waits for it. If it does not
    // come, the test goes on after a warning.
    if (!QTest::qWaitForWindowActive(window)) qWarning("%s never became active", qPrintable(name));
    return *window;
}

// Feeds the key test, one row per name, and the loop in the screen test. A name added here needs
// its branch in shownActive too.
const QStringList kWindows = {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5", "HistoryWindow"};

// A key as the player presses it: to the control that has the focus.
void pressZoomKey(QWidget& window, Qt::Key key) {
    // When no widget has the focus, the key goes to the window itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, key, Qt::ControlModifier);
}

// Compares the whole caption, so callers write it as the menu does, with the × sign and a decimal
// comma. Null means no such entry; callers use the result directly and so must name one that
// exists, even if hidden.
QAction* zoomEntry(GameWindow& game, const QString& caption) {
    for (QAction* entry : game.findChild<QMenu*>("ZoomMenu")->actions()) {
        if (entry->text() == caption) return entry;
    }
    return nullptr;
}

}  // namespace

// Qt Test runs the private slots as tests, except initTestCase and the _data slots, which prepare
// them. Each test makes its own InItsFolder, so settings saved by one do not reach the next.
class ZoomTest : public QObject {
    Q_OBJECT

  private slots:
    // Called once before the first test, so the fonts are installed before a test builds its
    // windows.
    void initTestCase() { installFonts(); }

    void atTwoEveryWindowIsTwiceItsSize() {
        InItsFolder f("[player]\r\nscale=2\r\n");
        Program& program = f.t.start();
        // The sizes are written out instead of computed from the zoom: 642 x 424 is twice 321 x
        // 212, and the game window's 800 x 780 is twice the 400 x 390 that the menu test finds at
        // 1x.
        QCOMPARE(program.launcher().size(), QSize(642, 424));
        QCOMPARE(program.titleWindow().size(), QSize(596, 452));
        QCOMPARE(program.gameWindow().size(), QSize(800, 780));
        QCOMPARE(program.slotsWindow().size(), QSize(578, 386));
        QCOMPARE(program.optionsWindow().size(), QSize(432, 514));
        GameWindow& game = program.gameWindow();
        QCOMPARE(game.findChild<QWidget*>("SpeedButton1")->geometry(), QRect(640, 556, 160, 46));
        QCOMPARE(game.findChild<QWidget*>("RadioButton2")->geometry(), QRect(16, 176, 402, 34));
        // Font sizes are compared in pixels: 26 and 22 are twice 13 and 11.
        QCOMPARE(game.findChild<QPlainTextEdit*>("Memo1")->font().pixelSize(), 26);
        QCOMPARE(program.launcher().findChild<QWidget*>("Label7")->font().pixelSize(), 22);
    }

    void atTwoAClickOnNextPressesItAndPicturesAreDrawnScaled() {
        InItsFolder f("[player]\r\nscale=2\r\n");
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Comes before the save because QImage::save creates no folders. playing() later puts the
        // real script under the same name.
        f.t.scenario(QStringLiteral("game"), {});
        red.save(f.t.dir.path() + QStringLiteral("/scenaries/game/red.bmp"));
        Program& program = f.playing(QStringLiteral("фонн red.bmp\nтек  Первая\nтек  Вторая\n"));
        GameWindow& game = program.gameWindow();
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        // Where "ДАЛЕЕ>>>" is drawn at 2x (640, 556, 160 x 46) lies the button.
        QWidget* under = game.childAt(QPoint(720, 579));
        QCOMPARE(under, game.findChild<QWidget*>("SpeedButton1"));
        // mouseClick wants a position inside the button, so the window's point is mapped: 720 -
        // 640 = 80 and 579 - 556 = 23, the middle of 160 x 46.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&game, QPoint(720, 579)));
        auto* narration = game.findChild<QPlainTextEdit*>("Memo1");
        // playing() returned at the wait after the first text, so the second one can only be here
        // because the click was taken as "next".
        QCOMPARE(narration->toPlainText(), QStringLiteral("Вторая"));
        const QImage drawn = game.findChild<PictureView*>("Image1")->grab().toImage();
        // The 40 x 30 picture covers 80 x 60 at 2x. Pixel (78, 58) comes from its last column and
        // row, while (82, 62) lies just past it and must not be red.
        QCOMPARE(QColor(drawn.pixel(78, 58)), QColor(Qt::red));
        QVERIFY(QColor(drawn.pixel(82, 62)) != QColor(Qt::red));
    }

    void theMenuChangesEveryWindowAndKeepsTheZoomInItsOwnSection() {
        InItsFolder f("[config]\r\nplaymusic=0\r\n");
        Program& program = f.t.start();
        GameWindow& game = program.gameWindow();
        QCOMPARE(game.size(), QSize(400, 390));
        // 400 x 390 becomes 600 x 585. The launcher's 321 is odd, so 481.5 is rounded up to 482.
        zoomEntry(game, QStringLiteral("1,5×"))->trigger();
        QCOMPARE(game.size(), QSize(600, 585));
        QCOMPARE(program.launcher().size(), QSize(482, 318));
        QVERIFY(zoomEntry(game, QStringLiteral("1,5×"))->isChecked());
        // The new section follows the existing one, which keeps its bytes. The number is saved
        // with a point, although the caption has a comma.
        QCOMPARE(f.config(), QByteArray("[config]\r\nplaymusic=0\r\n[player]\r\nscale=1.5\r\n"));
        zoomEntry(game, QStringLiteral("1×"))->trigger();
        QCOMPARE(game.size(), QSize(400, 390));
        // Back at 1x the geometry must be exactly the first one, so rounding at 1.5 may not carry
        // over into the next zoom.
        QCOMPARE(game.findChild<QWidget*>("SpeedButton1")->geometry(), QRect(320, 278, 80, 23));
    }

    // In whichever window is active, the launcher never shown among them
    // (as with vkr FOLDER).
    void theZoomKeysWorkInEveryWindow_data() {
        QTest::addColumn<QString>("window");
        for (const QString& window : kWindows)
            QTest::newRow(qPrintable(window)) << window;
    }

    void theZoomKeysWorkInEveryWindow() {
        QFETCH(QString, window);
        InItsFolder f("[player]\r\nscale=1\r\n");
        f.t.scenario(QStringLiteral("game"), QStringLiteral("тек  x\n"));
        Program& program = f.t.startWithScenario("game");
        QWidget& shown = shownActive(program, window);
        pressZoomKey(shown, Qt::Key_Plus);
        QCOMPARE(program.zoom(), 1.5);
        // The expected size comes from the unscaled geometry kept in the window's property. QSize
        // rounds the product to whole pixels, so the window has to round the same way.
        QCOMPARE(shown.size(), shown.property("vkrBaseGeometry").toRect().size() * 1.5);
        pressZoomKey(shown, Qt::Key_Minus);
        QCOMPARE(program.zoom(), 1.0);
        // The = key stands in for plus where plus needs Shift; Ctrl+0 then goes back to 1x from
        // wherever the zoom is.
        pressZoomKey(shown, Qt::Key_Equal);
        pressZoomKey(shown, Qt::Key_0);
        QCOMPARE(program.zoom(), 1.0);
        QCOMPARE(f.config(), QByteArray("[player]\r\nscale=1\r\n"));
        // Changing the zoom resizes the launcher too, but must not bring it up when another window
        // is being tested.
        QVERIFY(!program.launcher().isVisible() || window == QLatin1String("TForm1"));
    }

    // 3x does not fit 1080 lines: a zoom of 3 chosen on a larger screen
    // gives 2x here, every window lies inside the screen, and neither the
    // menu nor Ctrl+plus offers 3x.
    void onAScreenOf1080LinesOnlyTheStepsThatFitAreOffered() {
        InItsFolder f("[player]\r\nscale=3\r\n");
        Program& program = f.t.start();
        // At 3x the game window alone would need 390 x 3 = 1170 lines, while at 2x it takes 780.
        QCOMPARE(program.zoom(), 2.0);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QString& name : kWindows) {
            QWidget& window = shownActive(program, name);
            // frameGeometry includes the title bar and borders, so these have to fit as well as
            // the contents.
            QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(name));
        }
        GameWindow& game = program.gameWindow();
        QCOMPARE(game.size(), QSize(800, 780));
        QVERIFY(!zoomEntry(game, QStringLiteral("3×"))->isVisible());
        QVERIFY(zoomEntry(game, QStringLiteral("2×"))->isVisible());
        QVERIFY(zoomEntry(game, QStringLiteral("2×"))->isChecked());
        QVERIFY(zoomEntry(game, QStringLiteral("По размеру экрана"))->isVisible());
        zoomEntry(game, QStringLiteral("2×"))->trigger();
        pressZoomKey(shownActive(program, "TForm3"), Qt::Key_Plus);
        QCOMPARE(program.zoom(), 2.0);
        // The file started with 3; after choosing 2× and pressing a plus that has no further step,
        // it holds 2.
        QCOMPARE(f.config(), QByteArray("[player]\r\nscale=2\r\n"));
    }

    // What the style draws beside a text grows with it: 14 pixels at 1x.
    void checkMarksRadioButtonsAndScrollBarsGrowWithTheText_data() {
        // The scale is text because it is pasted into config.ini as it stands. The size is 14
        // times the scale, so 1.5 gives 21.
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<int>("size");
        QTest::newRow("1x") << QByteArray("1") << 14;
        QTest::newRow("1,5x") << QByteArray("1.5") << 21;
        QTest::newRow("2x") << QByteArray("2") << 28;
    }

    void checkMarksRadioButtonsAndScrollBarsGrowWithTheText() {
        QFETCH(QByteArray, scale);
        QFETCH(int, size);
        InItsFolder f("[player]\r\nscale=" + scale + "\r\n");
        Program& program = f.t.start();
        // Asks the style for the indicator's size instead of measuring pixels. The button is
        // passed along so that a style can take its size from the widget, and this works before
        // the window is shown.
        const auto indicator = [](QAbstractButton* button, QStyle::SubElement element) {
            QStyleOptionButton option;
            option.initFrom(button);
            return button->style()->subElementRect(element, &option, button).size();
        };
        auto* box = program.optionsWindow().findChild<QCheckBox*>("CheckBox1");
        QCOMPARE(indicator(box, QStyle::SE_CheckBoxIndicator), QSize(size, size));
        GameWindow& game = program.gameWindow();
        auto* answer = game.findChild<QRadioButton*>("RadioButton1");
        QCOMPARE(indicator(answer, QStyle::SE_RadioButtonIndicator), QSize(size, size));
        game.show();
        // The scroll bar gets its width from the layout of a shown window, so it is measured only
        // after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        QCOMPARE(game.findChild<QPlainTextEdit*>("Memo1")->verticalScrollBar()->width(), size);
    }

    void fullScreenWorksAtAnyZoom() {
        InItsFolder f("[player]\r\nscale=2\r\n");
        Program& program = f.playing(QStringLiteral("тря  05 03\n"));
        GameWindow& game = program.gameWindow();
        // The same entry switches both ways: the first call enters full screen, where the button
        // has a place of its own, and the second must restore the 2x window and the button's place
        // in it.
        game.popupMenu().onFullScreenChosen();
        QCOMPARE(game.clientArea().size(), QSize(800, 600));
        QCOMPARE(game.clientArea().findChild<QWidget*>("SpeedButton1")->pos(), QPoint(516, 366));
        game.popupMenu().onFullScreenChosen();
        QCOMPARE(game.size(), QSize(800, 780));
        QCOMPARE(game.findChild<QWidget*>("SpeedButton1")->pos(), QPoint(640, 556));
        // QTimer's timeout is a private signal, so it is invoked by name. The direct connection
        // runs each tick at once, without waiting for the clock, and afterwards the picture must
        // be back at its origin.
        for (int tick = 0; tick < 3; ++tick)
            QMetaObject::invokeMethod(&program.timers().quake, "timeout", Qt::DirectConnection);
        QCOMPARE(game.findChild<QWidget*>("Image1")->pos(), QPoint(0, 0));
    }
};

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
