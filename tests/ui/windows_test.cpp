// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher, the title window and the game window: layout, start-up, the
// road from the list into a running game, menus, keys, restart and closing.

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "game_menu.h"
#include "game_window.h"
#include "launcher_window.h"
#include "look.h"
#include "options_window.h"
#include "persistence/places.h"
#include "scenario/paths.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"
#include "zip_writer.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

// Starts the whole program in a throwaway folder and compares its windows, timers and recorded
// boxes with fixed expectations. A typical test writes scenarios into a TestProgram and only then
// calls start(), because the launcher reads the folders when it is created. It then clicks
// controls or calls slots directly, and lets the event loop run until a timer has stopped before
// it looks at the next window. Qt Test runs a slot with a partner named _data once for every row
// of that partner. No program is shared between tests, and those that change the environment or
// folder permissions undo that through scope guards.
class WindowsTest : public QObject {
    Q_OBJECT

  private:
    // The numbers 0 to 4 stand for the launcher, title, game, save/load and options windows, in
    // this order. Data rows store these numbers and two tests loop over all five, so a new window
    // or a new order has to be carried into them. The index is not range checked.
    static QWidget& window(Program& program, int index) {
        QWidget* windows[] = {&program.launcher(), &program.titleWindow(), &program.gameWindow(),
                              &program.slotsWindow(), &program.optionsWindow()};
        return *windows[index];
    }

    // A scenario folder written by its very bytes, texts from UTF-8.
    static void writeScenario(const std::filesystem::path& folder, const std::string& title,
                              const std::string& script) {
        // An ofstream creates no folders, so the whole path has to exist before title.gmt is
        // opened.
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a program is started that reads it.
        std::ofstream(folder / "title.gmt", std::ios::binary) << vkr::utf8ToCp1251(
            title + "\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n1.1\n");
        std::ofstream(folder / "script.txt", std::ios::binary) << vkr::utf8ToCp1251(script);
    }
    // Uses Qt's own file name encoding, so the path holds the same bytes that Qt uses for this
    // name on disk.
    static std::filesystem::path hostPath(const QString& path) {
        return QFile::encodeName(path).toStdString();
    }
    // Reads the rows from top to bottom, so comparing the result checks the order of the entries
    // as well as their names.
    static QStringList listed(TestProgram& t, Program& program) {
        auto* list = t.find<QListWidget>(program.launcher(), "ListBox1");
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

  private slots:
    // Qt Test calls this once before the first test, so the fonts are installed before any window
    // is built.
    void initTestCase() { installFonts(); }

    // Each row gives the window's index, the control, its direct parent and the rectangle relative
    // to that parent.
    void layout_data() {
        QTest::addColumn<int>("windowIndex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // The tag counts windows from one: Button1 of window 0 becomes "1 Button1". The number
        // keeps the tags apart, as Button1 also exists in windows 1 and 2.
        const auto row = [](int window, const char* name, const char* parent, QRect geometry) {
            QTest::addRow("%d %s", window + 1, name)
                << window << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry;
        };
        // The launcher.
        row(0, "ListBox1", "TForm1", {8, 8, 145, 153});
        row(0, "Memo1", "TForm1", {8, 168, 145, 41});
        row(0, "Button1", "TForm1", {160, 128, 153, 33});
        row(0, "Button5", "TForm1", {160, 168, 153, 33});
        row(0, "Panel1", "TForm1", {160, 8, 153, 113});
        // Measured from the panel's corner: with Panel1 at (160, 8), this label stands at (168,
        // 16) in the window.
        row(0, "Label7", "Panel1", {8, 8, 139, 13});
        row(0, "Edit1", "Panel1", {8, 32, 137, 17});
        row(0, "Edit2", "Panel1", {8, 56, 137, 17});
        row(0, "Bevel1", "Panel1", {8, 80, 137, 9});
        row(0, "Button3", "Panel1", {8, 88, 25, 17});
        row(0, "Button2", "Panel1", {120, 88, 25, 17});
        // The title window.
        row(1, "Image1", "TForm2", {0, 0, 298, 226});
        row(1, "Label1", "TForm2", {8, 8, 294, 29});
        row(1, "Button1", "TForm2", {80, 64, 129, 25});
        // Has the same rectangle as Button2 in the next row, so a change to one position normally
        // means changing both rows.
        row(1, "Bevel1", "TForm2", {80, 96, 129, 25});
        row(1, "Button2", "TForm2", {80, 96, 129, 25});
        row(1, "Button4", "TForm2", {80, 128, 129, 25});
        row(1, "Image2", "TForm2", {264, 40, 25, 25});
        row(1, "Image3", "TForm2", {264, 64, 25, 25});
        // The game window.
        row(2, "Image1", "ClientArea", {0, 0, 400, 300});
        // One pixel wider than Image1 below it: 401 against 400.
        row(2, "Image4", "ClientArea", {0, 0, 401, 300});
        row(2, "Image2", "ClientArea", {96, 100, 200, 200});
        // This button and SpeedButton1 end at 278 + 23 = 301, one pixel into Memo1, which begins
        // at 300. The stacking order checked further down decides which of them is seen there.
        row(2, "SpeedButton2", "ClientArea", {288, 278, 25, 23});
        row(2, "SpeedButton1", "ClientArea", {320, 278, 80, 23});
        row(2, "Image5", "ClientArea", {360, 8, 33, 33});
        row(2, "Image6", "ClientArea", {360, 8, 33, 33});
        // Begins where the 300 pixel high picture ends, and 300 + 90 gives the window height of
        // 390 that windowSizesAndCaptions expects.
        row(2, "Memo1", "ClientArea", {0, 300, 400, 90});
        row(2, "Panel1", "ClientArea", {24, 208, 217, 169});
        row(2, "Panel2", "ClientArea", {8, 234, 217, 57});
        row(2, "Panel4", "ClientArea", {276, 72, 121, 201});
        row(2, "Panel5", "ClientArea", {48, 72, 225, 129});
        row(2, "Panel3", "ClientArea", {8, 8, 313, 65});
        row(2, "Panel6", "ClientArea", {8, 80, 385, 209});
        row(2, "RichEdit1", "Panel1", {1, 1, 215, 65});
        row(2, "RadioButton1", "Panel1", {8, 72, 201, 17});
        row(2, "RadioButton2", "Panel1", {8, 88, 201, 17});
        row(2, "RadioButton3", "Panel1", {8, 104, 201, 17});
        row(2, "RadioButton4", "Panel1", {8, 120, 201, 17});
        row(2, "Button1", "Panel1", {160, 136, 49, 25});
        row(2, "Label4", "Panel2", {16, 8, 81, 13});
        row(2, "Edit1", "Panel2", {8, 24, 169, 21});
        row(2, "Button2", "Panel2", {184, 24, 25, 21});
        row(2, "ListBox1", "Panel4", {8, 8, 105, 185});
        row(2, "Image3", "Panel5", {136, 16, 81, 81});
        row(2, "Label5", "Panel5", {136, 110, 52, 13});
        row(2, "Label6", "Panel5", {8, 6, 120, 13});
        row(2, "Bevel1", "Panel5", {136, 8, 81, 9});
        row(2, "Bevel2", "Panel5", {136, 104, 81, 9});
        row(2, "Memo2", "Panel5", {8, 24, 121, 97});
        row(2, "Label3", "Panel3", {5, 0, 76, 20});
        row(2, "Label1", "Panel3", {8, 18, 44, 13});
        row(2, "Label2", "Panel3", {8, 32, 66, 13});
        row(2, "Label7", "Panel3", {8, 48, 32, 13});
        row(2, "Button4", "Panel3", {248, 8, 59, 17});
        row(2, "Memo3", "Panel6", {8, 8, 369, 193});
        row(2, "Button3", "Panel6", {368, 0, 17, 17});
        row(2, "Button5", "Panel6", {0, 0, 57, 17});
    }

    // Runs once for each row of layout_data with a new program each time. No scenario is written,
    // so the positions are those that the windows have straight after creation.
    void layout() {
        QFETCH(int, windowIndex);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        TestProgram t;
        Program& program = t.start();
        QWidget& w = window(program, windowIndex);
        // findChild looks only at descendants and never at the object it is called on, so a parent
        // that is the window itself has to be recognised by name first.
        QWidget* parentWidget = w.objectName() == parent ? &w : w.findChild<QWidget*>(parent);
        QVERIFY(parentWidget);
        // Only direct children count: a control moved into another panel has to fail here, since
        // its geometry would be relative to a different corner.
        auto* control = parentWidget->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), geometry);
    }

    // Checks the windows as they are after start(), before a scenario has been loaded.
    void windowSizesAndCaptions() {
        TestProgram t;
        Program& program = t.start();
        QCOMPARE(program.launcher().size(), QSize(321, 212));
        QCOMPARE(program.titleWindow().size(), QSize(298, 226));
        QCOMPARE(program.gameWindow().size(), QSize(400, 390));
        QCOMPARE(program.slotsWindow().size(), QSize(289, 193));
        QCOMPARE(program.optionsWindow().size(), QSize(216, 257));
        // The leading space belongs to the expected text. Once a scenario is loaded, its title
        // stands before this same ending, as in "Проверка (VKR v1.1)".
        QCOMPARE(program.launcher().windowTitle(), QStringLiteral(" (VKR v1.1)"));
        QCOMPARE(program.titleWindow().windowTitle(), QStringLiteral("Velko's Dezo Vevivizedez"));
        QCOMPARE(program.slotsWindow().windowTitle(), QStringLiteral("Сохранение / Загрузка"));
        QCOMPARE(program.optionsWindow().windowTitle(), QStringLiteral("Опции"));
        QCOMPARE(t.find<QLabel>(program.launcher(), "Label3")->text(),
                 QStringLiteral("(VKR v1.1)"));
        // A braced list in a range-for needs a single element type, hence the casts to QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(&program.launcher()),
                           static_cast<QWidget*>(&program.titleWindow()),
                           static_cast<QWidget*>(&program.gameWindow())}) {
            // Creating the program shows none of these windows; the tests that need one visible
            // call show() or open a scenario.
            QVERIFY(!w->isVisible());
            QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        }
    }

    // Checks the game window before any game has run; starting a game changes part of this, such
    // as the background, which turns from grey to black.
    void gameWindowInitialState() {
        TestProgram t;
        Program& program = t.start();
        GameWindow& g = program.gameWindow();
        for (const char* hidden : {"SpeedButton2", "Image5", "Image6", "Panel1", "Panel2", "Panel3",
                                   "Panel4", "Panel5", "Panel6"}) {
            // isHidden() is used because the window itself is not shown: isVisible() would be
            // false for every child here and would prove nothing.
            QVERIFY2(g.findChild<QWidget*>(hidden)->isHidden(), hidden);
        }
        QCOMPARE(t.find<QToolButton>(g, "SpeedButton1")->text(), QStringLiteral("ДАЛЕЕ>>>"));
        QCOMPARE(t.find<QToolButton>(g, "SpeedButton2")->text(), QStringLiteral("inv"));
        QCOMPARE(t.find<QPushButton>(g, "Button2")->text(), QStringLiteral("ок"));
        QCOMPARE(t.find<QLabel>(g, "Label4")->text(), QStringLiteral("Введите имя:"));
        QCOMPARE(t.find<QLabel>(g, "Label3")->text(), QStringLiteral("Отладка"));
        QCOMPARE(t.find<QLabel>(g, "Label1")->text(), QStringLiteral("Шаг: 000"));
        QCOMPARE(t.find<QLabel>(g, "Label2")->text(), QStringLiteral("Строка: йййй"));
        auto* memo1 = t.find<QPlainTextEdit>(g, "Memo1");
        QVERIFY(memo1->isReadOnly());
        QCOMPARE(memo1->font().pixelSize(), 13);
        QVERIFY(memo1->font().bold());
        QCOMPARE(background(memo1), QColor(213, 210, 223));
        QCOMPARE(background(g.findChild<QWidget*>("Edit1")), QColor(236, 235, 241));
        QCOMPARE(background(g.findChild<QWidget*>("Memo2")), QColor(220, 218, 228));
        QCOMPARE(background(&g), QColor(192, 192, 192));
        // Intervals are in milliseconds. The 3000 of slideshower agrees with the entry of 3
        // seconds that popupMenuEntries expects to be checked.
        QCOMPARE(program.timers().obrab.interval(), 3);
        // Qt's precise timers aim at millisecond accuracy, which counts when the interval is only
        // 3 ms.
        QCOMPARE(program.timers().obrab.timerType(), Qt::PreciseTimer);
        QCOMPARE(program.timers().quake.interval(), 100);
        QCOMPARE(program.timers().slideshower.interval(), 3000);
        QCOMPARE(program.timers().shower.interval(), 100);
        // No timer may run before a game does; runUntilWaiting takes a stopped step timer to mean
        // that the script is waiting.
        for (QTimer* timer : {&program.timers().obrab, &program.timers().quake,
                              &program.timers().slideshower, &program.timers().shower})
            QVERIFY(!timer->isActive());
        QCOMPARE(program.timers().zagrscnr.isActive(), false);
    }

    void popupMenuEntries() {
        TestProgram t;
        Program& program = t.start();
        // The entries of the Part come first; the program's own follow them.
        QStringList captions;
        for (QAction* action : program.gameWindow().popupMenu().actions())
            captions << action->text();
        // Only the first five entries are compared, so entries may be added after them without
        // touching this test. A separator among the five would show up as an empty caption.
        QCOMPARE(captions.mid(0, 5), (QStringList{"Полный экран", "Слайд шоу", "Интервал слайд шоу",
                                                  "Опции", "Перезагрузить программу"}));
        // The submenu is found by its object name, so renaming N4 in the window breaks this test
        // even when the captions stay the same.
        auto* intervals = program.gameWindow().findChild<QMenu*>("N4");
        QStringList entries;
        // Name and caption are joined, as in "N11=1 сек", so one comparison covers both and also
        // their order.
        for (QAction* action : intervals->actions())
            entries << action->objectName() + QLatin1Char('=') + action->text();
        QCOMPARE(entries, (QStringList{"N11=1 сек", "N21=2 сек", "N31=3 сек", "N51=5 сек",
                                       "N71=7 сек", "N101=10 сек", "N151=15 сек", "N5=Другое"}));
        QVERIFY(program.gameWindow().findChild<QAction*>("N31")->isChecked());
    }

    // The stacking order: later pictures and buttons above earlier ones, boxes
    // and panels above every picture, the listing panel above all.
    void stackingOrder() {
        TestProgram t;
        Program& program = t.start();
        QStringList order;
        // Qt keeps sibling widgets in children() from bottom to top, and raise() or lower() moves
        // them within that list, so its order is the stacking order. Objects that are not widgets
        // are skipped, and so are menus, which open as windows of their own.
        for (QObject* child : program.gameWindow().clientArea().children()) {
            if (child->isWidgetType() && !child->inherits("QMenu")) order << child->objectName();
        }
        QCOMPARE(order, (QStringList{"Image1", "Image4", "Image2", "SpeedButton2", "SpeedButton1",
                                     "Image5", "Image6", "Memo1", "Panel1", "Panel2", "Panel4",
                                     "Panel5", "Panel3", "Panel6"}));
    }

    // The folders are written out of order so that the sorting shows. The avtostart folder is
    // listed like the others; the event loop does not run here, so nothing is started from it.
    void launcherListsFoldersByName() {
        TestProgram t;
        for (const char* folder : {"zeta", "Alpha", "avtostart", "beta"})
            t.scenario(QString::fromLatin1(folder), {});
        // With an empty folder name the path becomes scenaries//readme.txt, so the file lies
        // directly beside the scenario folders and must not be listed.
        t.write(QString(), QStringLiteral("readme.txt"), QStringLiteral("a file, not a folder"));
        Program& program = t.start();
        auto* list = t.find<QListWidget>(program.launcher(), "ListBox1");
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QCOMPARE(names, (QStringList{"Alpha", "avtostart", "beta", "zeta"}));
    }

    // The list draws no entry as chosen while none is: taking the focus
    // marks nothing, and the first arrow key goes to the first entry.
    void theLauncherMarksNoEntryBeforeOneIsChosen() {
        TestProgram t;
        for (const char* folder : {"alpha", "beta"})
            t.scenario(QString::fromLatin1(folder), {});
        Program& program = t.start();
        program.launcher().show();
        program.launcher().activateWindow();
        // Focus and key presses depend on the window being active, and activation arrives through
        // the event loop, so the test has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&program.launcher()));
        auto* list = t.find<QListWidget>(program.launcher(), "ListBox1");
        list->setFocus(Qt::TabFocusReason);
        const QImage drawn = list->viewport()->grab().toImage();
        const int rowHeight = list->visualItemRect(list->item(0)).height();
        for (int x = 0; x < drawn.width(); ++x)
            QCOMPARE(drawn.pixel(x, 1), drawn.pixel(x, rowHeight + 1));
        // With no current entry, Down has to land on row 0. Had the focus silently made row 0
        // current, the key would have gone on to row 1.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
    }

    // Calls the load slot with nothing chosen. The launcher has to stay open and the loading timer
    // has to stay off, so the message is the only effect.
    void loadWithoutSelectionSaysSo() {
        TestProgram t;
        Program& program = t.start();
        program.launcher().show();
        program.launcher().onLoadClicked();
        QCOMPARE(t.dialogs.shown, QStringList{"message: Не выбран сценарий!"});
        QVERIFY(program.launcher().isVisible());
        QVERIFY(!program.timers().zagrscnr.isActive());
    }

    void aboutBoxShowsThreeMessagesInOrder() {
        TestProgram t;
        Program& program = t.start();
        QTest::mouseClick(t.find<QPushButton>(program.launcher(), "Button3"), Qt::LeftButton);
        // The count is checked first because QCOMPARE leaves the test on failure; indexing the
        // list below needs all three entries. The first two texts are compared only by their
        // beginnings, the third in full.
        QCOMPARE(t.dialogs.shown.size(), 3);
        QVERIFY(
            t.dialogs.shown[0].startsWith("message: Zidozi dezo vevivizedez - это новый мощный"));
        QVERIFY(t.dialogs.shown[1].startsWith("message: Теперь любой желающий"));
        QCOMPARE(t.dialogs.shown[2],
                 QStringLiteral("message: По всем вопросам обращаться на "
                                "team@vkr-player.example.org или посетите официальный сайт "
                                "https://vkr-player.example.org"));
    }

    // Follows one scenario from the list through the title window into the game, checking at each
    // stage that the previous window has closed and the next one has opened.
    void fromTheListIntoARunningGame() {
        TestProgram t;
        t.scenario(QStringLiteral("Игра"),
                   QStringLiteral("текн Первая строка\nдоб  Вторая строка\nтек  Третья\n"),
                   QStringLiteral("Проверка"));
        Program& program = t.start();
        program.launcher().show();
        auto* list = t.find<QListWidget>(program.launcher(), "ListBox1");
        // Chosen in code, without a mouse click on the entry; loading takes the current row, and
        // without one it only shows a message.
        list->setCurrentRow(0);
        QTest::mouseClick(t.find<QPushButton>(program.launcher(), "Button1"), Qt::LeftButton);
        QVERIFY(!program.launcher().isVisible());
        QVERIFY(program.titleWindow().isVisible());
        // The click opens the title window at once, while this 25 ms timer is still running. The
        // texts of the scenario are checked only after it has stopped.
        QCOMPARE(program.timers().zagrscnr.interval(), 25);
        QVERIFY(program.timers().zagrscnr.isActive());
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().zagrscnr.isActive(); }, 2000));

        QCOMPARE(program.titleWindow().windowTitle(), QStringLiteral("Проверка (VKR v1.1)"));
        QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label1")->text(),
                 QStringLiteral("Проверка"));
        // The 1.0 comes from the third line of title.gmt. The autostart test expects this label
        // without the "for VKR" part.
        QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label2")->text(),
                 QStringLiteral("Game version: 1.0   for VKR v1.1x"));
        // clSilver, the eighth line of title.gmt, is the grey with 192 in all three channels.
        QCOMPARE(
            t.find<QLabel>(program.titleWindow(), "Label4")->palette().color(QPalette::WindowText),
            QColor(192, 192, 192));
        QVERIFY(t.find<QPushButton>(program.titleWindow(), "Button2")
                    ->isVisibleTo(&program.titleWindow()));
        // The scenario has no saved game yet, so the button can be seen but not pressed;
        // aSavedGameEnablesTheLoadButton covers the other case.
        QVERIFY(!t.find<QPushButton>(program.titleWindow(), "Button2")->isEnabled());

        QTest::mouseClick(t.find<QPushButton>(program.titleWindow(), "Button1"), Qt::LeftButton);
        QVERIFY(!program.titleWindow().isVisible());
        QVERIFY(program.gameWindow().isVisible());
        QCOMPARE(program.gameWindow().windowTitle(), QStringLiteral("Проверка (VKR v1.1)"));
        QCOMPARE(background(&program.gameWindow()), QColor(Qt::black));
        // The result is also true when the program is ending, so the memo's text below is what
        // proves that the script ran as far as its second line.
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        auto* memo1 = t.find<QPlainTextEdit>(program.gameWindow(), "Memo1");
        // The script did not stop after its first line: both lines stand in the memo before the
        // first click on the button.
        QCOMPARE(memo1->toPlainText(), QStringLiteral("Первая строка\nВторая строка"));
        auto* next = t.find<QToolButton>(program.gameWindow(), "SpeedButton1");
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        // Read straight after the click, without running the event loop again, so the click itself
        // has to bring the next text. It replaces the two earlier lines and is not added to them.
        QCOMPARE(memo1->toPlainText(), QStringLiteral("Третья"));
    }

    void aSavedGameEnablesTheLoadButton() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  x\n"));
        // write() creates the folders of the path it is given, so saves/ comes into being along
        // with the file.
        t.write(QStringLiteral("game"), QStringLiteral("saves/sv3.gms"), QStringLiteral("0\n"));
        Program& program = t.start();
        // Sets the folder directly and loads no scenario, which is enough for the button. It has
        // to be set before the window is shown and activated.
        program.game.scenario.scenarioFolder = "game";
        program.titleWindow().show();
        program.titleWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.titleWindow()));
        QVERIFY(t.find<QPushButton>(program.titleWindow(), "Button2")->isEnabled());
    }

    // Lists the controls on which the context menu opens, then those on which it must not. Panel3
    // and its labels belong to the first group, the other five panels to the second.
    void popupMenuOpensOnExactlyItsControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("opens");
        for (const char* name :
             {"Image4", "Image2", "Image5", "Image6", "Memo1", "Panel3", "Label1", "Label3"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        }
        for (const char* name : {"SpeedButton1", "SpeedButton2", "Panel1", "RadioButton1", "Panel2",
                                 "Panel4", "ListBox1", "Panel5", "Panel6"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        }
    }

    void popupMenuOpensOnExactlyItsControls() {
        QFETCH(QString, control);
        QFETCH(bool, opens);
        TestProgram t;
        Program& program = t.start();
        GameWindow& g = program.gameWindow();
        g.show();
        // These nine controls start hidden, as gameWindowInitialState checks, and are shown so
        // that the event goes to a visible control.
        for (const char* shown : {"Image5", "Image6", "Panel1", "Panel2", "Panel3", "Panel4",
                                  "Panel5", "Panel6", "SpeedButton2"}) {
            g.findChild<QWidget*>(shown)->show();
        }
        QWidget* target = g.findChild<QWidget*>(control);
        // Scroll areas such as Memo1 and ListBox1 receive mouse and context menu events at their
        // viewport, so the event is sent where a real click would arrive.
        if (auto* box = qobject_cast<QAbstractScrollArea*>(target)) target = box->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
        // sendEvent delivers before it returns, so the menu can be checked on the next line. Qt
        // passes an ignored context menu event on to the parent, so the rows with false also prove
        // that no parent opens the menu instead.
        QApplication::sendEvent(target, &event);
        QCOMPARE(g.popupMenu().isVisible(), opens);
        // Closes the popup so that it does not stay open while the window is taken down.
        g.popupMenu().hide();
    }

    void starTogglesTheDebugPanelAndReachesTheNameField() {
        TestProgram t;
        Program& program = t.start();
        GameWindow& g = program.gameWindow();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Fills the field with "Гость", so the star typed afterwards can be seen next to existing
        // text.
        g.showNameEntry("Гость");
        auto* edit = t.find<QLineEdit>(g, "Edit1");
        edit->setFocus();
        // One key press has two effects: the star is added to the name, giving "Гость*", and the
        // debug panel appears. A shortcut that swallowed the key would fail the first check.
        QTest::keyClicks(edit, "*");
        QCOMPARE(edit->text(), QStringLiteral("Гость*"));
        QVERIFY(g.findChild<QWidget*>("Panel3")->isVisible());
        // The shower timer runs only while the debug panel is open, so it is checked after each
        // star.
        QVERIFY(program.timers().shower.isActive());
        QTest::keyClicks(edit, "*");
        QVERIFY(!g.findChild<QWidget*>("Panel3")->isVisible());
        QVERIFY(!program.timers().shower.isActive());
    }

    void restartAnsweredNoLeavesTheGameAlone() {
        TestProgram t;
        Program& program = t.start();
        // Started by hand so that there is something to lose: an accepted restart or an ending
        // program would show in this timer.
        program.timers().obrab.start();
        // Without a queued answer the scripted dialogs say yes, so the refusal has to be queued
        // before the question is asked.
        t.dialogs.answers << false;
        program.gameWindow().popupMenu().onRestartChosen();
        QCOMPARE(t.dialogs.shown,
                 QStringList{"question: Вы действительно хотите перезапустить программу? "
                             "(Весь несохраненный прогресс будет потерян)"});
        QVERIFY(!program.ending());
        QVERIFY(program.timers().obrab.isActive());
    }

    // The first three windows end the program when closed; the save/load and options windows only
    // close themselves.
    void closingAMainWindowEndsTheProgram_data() {
        QTest::addColumn<int>("windowIndex");
        QTest::addColumn<bool>("ends");
        QTest::newRow("launcher") << 0 << true;
        QTest::newRow("title window") << 1 << true;
        QTest::newRow("game window") << 2 << true;
        QTest::newRow("save/load window") << 3 << false;
        QTest::newRow("options window") << 4 << false;
    }

    void closingAMainWindowEndsTheProgram() {
        QFETCH(int, windowIndex);
        QFETCH(bool, ends);
        TestProgram t;
        Program& program = t.start();
        // The step timer runs from the start so that both outcomes show: it must have stopped if
        // the program ends, and must still be running if not.
        program.timers().obrab.start();
        QWidget& w = window(program, windowIndex);
        w.show();
        w.close();
        QCOMPARE(program.ending(), ends);
        QCOMPARE(program.timers().obrab.isActive(), !ends);
    }

    void autostart_data() {
        QTest::addColumn<QString>("colours");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("report");
        // These are lines two to eight of title.gmt. Colours are numbers with red in the lowest
        // byte: 255 is pure red, and 12632256 is 192 × 65536 + 192 × 256 + 192, a grey with 192 in
        // each channel.
        QTest::newRow("numbers") << QStringLiteral("255\n1.0\n65280\nА\nБ\nВ\n12632256\n") << true
                                 << QString();
        // Colour names are accepted when a scenario is chosen from the list, as
        // fromTheListIntoARunningGame shows, but on autostart they are reported as an error.
        QTest::newRow("colour names") << QStringLiteral("clRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\n")
                                      << false << QStringLiteral("error: Invalid numeric input");
    }

    void autostart() {
        QFETCH(QString, colours);
        QFETCH(bool, started);
        QFETCH(QString, report);
        TestProgram t;
        // The rows supply only the middle of the file; the title before it and the script name and
        // closing lines after it are the same for both.
        t.write(
            QStringLiteral("avtostart"), QStringLiteral("title.gmt"),
            QStringLiteral("Сам\n") + colours + QStringLiteral("script.txt\n1\n1\n1.1\n1\n5\n"));
        t.write(QStringLiteral("avtostart"), QStringLiteral("script.txt"),
                QStringLiteral("тек  x\n"));
        Program& program = t.start();
        program.launcher().show();
        // The autostart timer fires only while the event loop runs. The limit of two seconds keeps
        // a timer that never stops from hanging the test.
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().avtostartload.isActive(); }, 2000));
        // One of the two windows is visible and never both: the launcher gives way on success and
        // stays after an error.
        QCOMPARE(program.titleWindow().isVisible(), started);
        QCOMPARE(program.launcher().isVisible(), !started);
        // With no box shown, the joined list is an empty string, which equals the empty report of
        // the first row. A second, unexpected box would add a '|' and fail.
        QCOMPARE(t.dialogs.shown.join('|'), report);
        QVERIFY(!program.timers().slideshower.isActive());
        if (started) {
            QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label2")->text(),
                     QStringLiteral("Game version: 1.0"));
            // The label has the first colour of the file: 255 read as red 255, green 0, blue 0.
            QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label1")
                         ->palette()
                         .color(QPalette::WindowText),
                     QColor(255, 0, 0));
        }
    }

    // The avtostart folder exists here but has no title.gmt. That counts as no autostart at all:
    // the launcher stays and no error is shown.
    void noAutostartFolderLeavesTheLauncher() {
        TestProgram t;
        t.write(QStringLiteral("avtostart"), QStringLiteral("script.txt"),
                QStringLiteral("тек  x\n"));
        Program& program = t.start();
        program.launcher().show();
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().avtostartload.isActive(); }, 2000));
        QVERIFY(program.launcher().isVisible());
        QVERIFY(!program.titleWindow().isVisible());
        QVERIFY(t.dialogs.shown.isEmpty());
    }
    void aFolderNamedInWindows1251IsListedInRussianAndPlays() {
        TestProgram t;
        const auto folder = hostPath(t.dir.path()) / "scenaries" / "\xCC\xE0\xFF\xEA";  // «Маяк»
        // TestProgram::write builds its path from a QString and could not produce these four bytes
        // as a name. The guard below is declared after t, so it removes the folder before t clears
        // its own directory.
        writeScenario(folder, "Маяк", "тек  Свет на мысу\n");
        // QTemporaryDir cannot remove a name that is not UTF-8.
        const auto removeFolder = qScopeGuard([&] { std::filesystem::remove_all(folder); });
        t.scenario(QStringLiteral("Alpha"), {});
        Program& program = t.start();
        // Alpha sorts before the Cyrillic name, so the folder under test is row 1 in the selection
        // below.
        QCOMPARE(listed(t, program), (QStringList{"Alpha", "Маяк"}));
        program.launcher().show();
        t.find<QListWidget>(program.launcher(), "ListBox1")->setCurrentRow(1);
        QTest::mouseClick(t.find<QPushButton>(program.launcher(), "Button1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().zagrscnr.isActive(); }, 2000));
        QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label1")->text(), QStringLiteral("Маяк"));
        QTest::mouseClick(t.find<QPushButton>(program.titleWindow(), "Button1"), Qt::LeftButton);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        // The text coming out intact shows that the script file was also found and read under the
        // folder's non-UTF-8 name.
        QCOMPARE(t.find<QPlainTextEdit>(program.gameWindow(), "Memo1")->toPlainText(),
                 QStringLiteral("Свет на мысу"));
        QVERIFY(t.dialogs.shown.isEmpty());
    }

    void theUsersOwnScenariosAreListedBesideAReadOnlyProgram() {
        TestProgram t;
        t.scenario(QStringLiteral("Маяк"), {});
        QTemporaryDir user;
        // The user's scenarios lie in vkr/scenaries under the folder that XDG_DATA_HOME names.
        writeScenario(hostPath(user.path()) / "vkr" / "scenaries" / "Мой", "Мой сценарий", {});
        writeScenario(hostPath(user.path()) / "vkr" / "scenaries" / "Alpha", "Своя Alpha", {});
        // Has to be set before start(), because the list is filled while the program is created.
        qputenv("XDG_DATA_HOME", user.path().toLocal8Bit());
        const auto allowed = QFile::permissions(t.dir.path());
        // Takes away the write bits of the top folder only; the folders inside it keep theirs.
        QFile::setPermissions(t.dir.path(), allowed & ~(QFile::WriteOwner | QFile::WriteUser |
                                                        QFile::WriteGroup | QFile::WriteOther));
        // Declared after t and user, so it runs before their destructors. The program folder has
        // to be writable again by then, or its contents could not be removed.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(t.dir.path(), allowed);
            qunsetenv("XDG_DATA_HOME");
        });
        Program& program = t.start();
        // Both places are merged into one sorted list: "Маяк" from the program folder stands
        // between the two entries of the user.
        QCOMPARE(listed(t, program), (QStringList{"Alpha", "Маяк", "Мой"}));
        program.launcher().show();
        // Row 2 is "Мой", which exists only in the user's folder, so the title checked below can
        // have come only from there.
        t.find<QListWidget>(program.launcher(), "ListBox1")->setCurrentRow(2);
        QTest::mouseClick(t.find<QPushButton>(program.launcher(), "Button1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().zagrscnr.isActive(); }, 2000));
        QCOMPARE(t.find<QLabel>(program.titleWindow(), "Label1")->text(),
                 QStringLiteral("Мой сценарий"));
    }

    void aFolderGivenToTheProgramOpensAtItsTitleWindow() {
        TestProgram t;
        QTemporaryDir elsewhere;
        writeScenario(hostPath(elsewhere.path()) / "Игра", "Издалека", "тек  x\n");
        Program& program = t.start();
        // openScenario returns an empty optional on success and the text of the problem on
        // failure.
        QCOMPARE(program.openScenario(hostPath(elsewhere.path()) / "Игра"), std::nullopt);
        QVERIFY(!program.launcher().isVisible());
        QVERIFY(program.titleWindow().isVisible());
        // The same 25 ms timer as on the way through the list, so the title window is again
        // checked only after it has stopped.
        QCOMPARE(program.timers().zagrscnr.interval(), 25);
        QVERIFY(program.timers().zagrscnr.isActive());
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().zagrscnr.isActive(); }, 2000));
        QCOMPARE(program.titleWindow().windowTitle(), QStringLiteral("Издалека (VKR v1.1)"));
        // A scenario opened directly must not be followed by the autostart, which could put
        // another one in its place.
        QVERIFY(!program.timers().avtostartload.isActive());
        QVERIFY(t.dialogs.shown.isEmpty());
    }

    // The unpacked archives, read-only, go with the test's cache folder.
    static void forgetCache(QTemporaryDir& cache) {
        // Runs from a scope guard declared after the QTemporaryDir, and so before that directory
        // is deleted.
        qunsetenv("XDG_CACHE_HOME");
        std::error_code ignored;
        // The iterator visits a folder before it enters it, so the owner's rights are added to the
        // folder first and the increment can then step inside. Errors are ignored because this is
        // only tidying up.
        for (std::filesystem::recursive_directory_iterator it(hostPath(cache.path()), ignored), end;
             it != end; it.increment(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }

    // A ZIP of a scenario made on Windows: its names in Windows-1251 bytes.
    static void writeScenarioZip(const std::filesystem::path& file, const std::string& title) {
        const std::string folder = vkr::utf8ToCp1251("Игра") + "/";
        // title.gmt asks for "сценарий.txt" while the archive holds "Сценарий.TXT", so the script
        // is found only if case is ignored, for Cyrillic letters too.
        vkr::test::writeZip(
            file,
            {{folder + "title.gmt",
              vkr::utf8ToCp1251(title + "\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\n" +
                                "сценарий.txt\n1\n1\n1.1\n")},
             {folder + vkr::utf8ToCp1251("Сценарий.TXT"), vkr::utf8ToCp1251("тек  Из архива\n")}});
    }

    // The same archive is opened once through openScenario and once through the launcher's list;
    // everything after that has to be the same.
    void aZipWithWindowsNamesOpensAtItsTitleWindowAndPlays_data() {
        QTest::addColumn<bool>("fromTheLauncher");
        QTest::newRow("vkr FILE.zip") << false;
        QTest::newRow("the launcher") << true;
    }

    void aZipWithWindowsNamesOpensAtItsTitleWindowAndPlays() {
        QFETCH(bool, fromTheLauncher);
        TestProgram t;
        QTemporaryDir cache;
        // Points the cache at a temporary folder before the program starts, so the archive is not
        // unpacked into the real cache of whoever runs the tests.
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { forgetCache(cache); });
        // «Архив.zip» in Windows-1251, as a Windows archiver names it.
        const std::filesystem::path zip =
            hostPath(t.dir.path()) / "scenaries" / (vkr::utf8ToCp1251("Архив") + ".ZIP");
        // The name ends in capital .ZIP, yet the archive has to be recognised, and the launcher
        // has to list it as "Архив", without the ending.
        writeScenarioZip(zip, "Из архива");
        // (Qt cannot remove a file whose name is no UTF-8.)
        const auto removeZip = qScopeGuard([&] { std::filesystem::remove(zip); });
        Program& program = t.start();
        if (fromTheLauncher) {
            QCOMPARE(listed(t, program), QStringList{"Архив"});
            program.launcher().show();
            t.find<QListWidget>(program.launcher(), "ListBox1")->setCurrentRow(0);
            QTest::mouseClick(t.find<QPushButton>(program.launcher(), "Button1"), Qt::LeftButton);
        } else {
            QCOMPARE(program.openScenario(zip), std::nullopt);
        }
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().zagrscnr.isActive(); }, 2000));
        QVERIFY(program.titleWindow().isVisible());
        QCOMPARE(program.titleWindow().windowTitle(), QStringLiteral("Из архива (VKR v1.1)"));
        QTest::mouseClick(t.find<QPushButton>(program.titleWindow(), "Button1"), Qt::LeftButton);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(t.find<QPlainTextEdit>(program.gameWindow(), "Memo1")->toPlainText(),
                 QStringLiteral("Из архива"));
        QVERIFY(t.dialogs.shown.isEmpty());
        // The game now runs from the unpacked copy, which has to be read-only. This is also why
        // forgetCache must add rights before the cache can be deleted.
        QVERIFY(!vkr::canWrite(vkr::scenarioFolderPath(program.game.scenario)));
    }

    // The archive itself is valid and holds one file, but no title.gmt, so opening has to fail
    // with a message and leave all windows closed.
    void anArchiveThatHoldsNoScenarioIsReported() {
        TestProgram t;
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { forgetCache(cache); });
        const std::filesystem::path zip = hostPath(t.dir.path()) / "scenaries" / "a.zip";
        vkr::test::writeZip(zip, {{"readme.txt", "x"}});
        Program& program = t.start();
        const auto problem = program.openScenario(zip);
        QVERIFY(problem.has_value());
        // The returned text and the text in the box have to be the same; "error: " is only the
        // prefix that ScriptedDialogs records for errorReport.
        QCOMPARE(t.dialogs.shown,
                 QStringList{QStringLiteral("error: ") + QString::fromStdString(*problem)});
        // Searches for a part of the message, so the words around it may change.
        QVERIFY(problem->find("нет титульного файла сценария title.gmt") != std::string::npos);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!window(program, i).isVisible());
    }

    // %1 stands for the full path of the folder, which is known only once the temporary directory
    // exists, so the test fills it in.
    void aFolderGivenWithoutTitleFileIsReportedAndShowsNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("report");
        QTest::newRow("no title.gmt") << QStringLiteral("пусто")
                                      << QStringLiteral(
                                             "error: В папке «%1» нет титульного файла сценария "
                                             "title.gmt: это не папка сценария.");
        QTest::newRow("no folder")
            << QStringLiteral("нет") << QStringLiteral("error: Нет папки «%1».");
    }

    void aFolderGivenWithoutTitleFileIsReportedAndShowsNothing() {
        QFETCH(QString, name);
        QFETCH(QString, report);
        TestProgram t;
        // Creates "пусто" as an empty folder beside scenaries. "нет" is never created, so the
        // second row meets a missing path.
        QDir(t.dir.path()).mkpath(QStringLiteral("пусто"));
        Program& program = t.start();
        const QString folder = t.dir.path() + QLatin1Char('/') + name;
        const auto problem = program.openScenario(hostPath(folder));
        QVERIFY(problem.has_value());
        QCOMPARE(t.dialogs.shown, QStringList{report.arg(folder)});
        // The caller gets the same text as the user, so both the box and the returned value are
        // compared.
        QCOMPARE(QStringLiteral("error: ") + QString::fromStdString(*problem), report.arg(folder));
        for (int i = 0; i < 5; ++i)
            QVERIFY(!window(program, i).isVisible());
        // A failed opening must not leave the loading timer running, or it could go on with a
        // scenario that is not there.
        QVERIFY(!program.timers().zagrscnr.isActive());
    }
};

// Supplies main() with a QApplication and runs the slots above. The moc output is included
// afterwards because a class with Q_OBJECT that is declared in a .cpp file needs its generated
// code in the same file.
QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
