// SPDX-License-Identifier: GPL-2.0-or-later
// Playing with the keyboard alone: from the title window to the end of a
// scenario, the panels' keys, the item card and the list closed by Escape,
// full screen, and Tab and Enter in the launcher and the title window; the
// menu keys, the inventory's arrows, Enter in the dialogs.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "game_menu.h"
#include "game_window.h"
#include "history_window.h"
#include "interpreter/load.h"
#include "launcher_window.h"
#include "look.h"
#include "options_window.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// Four answers follow the question and one line of text follows for each of them, so the pick
// decides which of the four is told: 1 gives "Налево." and 2 would give "Направо.". The answers
// "-" are paired with the text "never", which no check expects to see.
const QString kScript = QStringLiteral(
    "текн Игра с клавиатуры.\n"
    "тек  Первая строка.\n"
    "имя  Гость\n"
    "скз  Меня зовут так.\n"
    "выб  Куда пойти?\n"
    "Налево\nНаправо\n-\n-\n"
    "тек  Налево.\nтек  Направо.\nтек  never\nтек  never\n"
    "тек  Строка продолжения.\n"
    "инвн 1\n"
    "тек  В кармане ключ.\n"
    "кон\n");

// The key, as the player presses it: to the control that has the focus.
void press(QWidget& window, Qt::Key key) {
    // QTest sends the key to exactly the widget it is given. The focus widget belongs to whichever
    // window is active, so a test activates its window and waits for that first; otherwise the key
    // could land in another window. With no focus anywhere the window itself gets the key.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, key);
}

// isHidden() reports the panel's own state, so the answer does not depend on its parents being on
// screen, as isVisible() would. The name must be that of an existing child, because the result of
// the search is dereferenced at once.
bool showsPanel(GameWindow& game, const char* name) {
    return !game.clientArea().findChild<QWidget*>(QString::fromLatin1(name))->isHidden();
}

}  // namespace

// QtTest runs the private slots in order, and a slot ending in _data supplies the rows for the
// test of the same name. Each test builds its own TestProgram, so no game state passes from one to
// the next. The usual round is to press a key, let runUntilWaiting() carry the script to its next
// stop, and then read the panels or the narration box; a panel that the key opens directly is
// checked without that run.
class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test, so the fonts are in place before a window is made.
    void initTestCase() { installFonts(); }

    void aScenarioIsPlayedToItsEndWithTheKeyboardAlone() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        // One item is enough: it becomes row 0 of the inventory list that the test opens later.
        t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"),
                QStringLiteral(" 01       1 Ключ\nСтарый ключ.\n\n\n"));
        Program& program = t.startWithScenario("game");
        TitleWindow& title = program.titleWindow();
        title.show();
        title.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&title));
        // Puts the focus where Tab would have brought it, so that the Return below goes to this
        // button and not to the window.
        title.findChild<QPushButton*>("Button1")->setFocus(Qt::TabFocusReason);
        press(title, Qt::Key_Return);
        // Polls instead of checking once, since the game window need not be up by the time the key
        // click returns.
        QTRY_VERIFY(program.gameWindow().isVisible());
        GameWindow& game = program.gameWindow();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        // The pointer is kept for the whole test, so every later comparison reads this same box; a
        // game window that rebuilt it midway would break them.
        auto* narration = game.clientArea().findChild<QPlainTextEdit*>("Memo1");
        QCOMPARE(narration->toPlainText(), QStringLiteral("Первая строка."));

        press(game, Qt::Key_Space);  // the name panel
        QVERIFY(showsPanel(game, "Panel2"));
        press(game, Qt::Key_Return);  // its "ок", with the name it offers
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(narration->toPlainText(), QStringLiteral("Гость: Меня зовут так."));
        press(game, Qt::Key_Return);  // "ДАЛЕЕ>>>": the question
        QVERIFY(showsPanel(game, "Panel1"));
        // A digit marks the answer with that number and does not confirm it. Pressing 2 and then 1
        // shows that the mark can still move, and Return then takes the marked one: "Налево."
        // proves that 1 was in force, as 2 would have told "Направо.".
        press(game, Qt::Key_2);
        QVERIFY(game.clientArea().findChild<QRadioButton*>("RadioButton2")->isChecked());
        press(game, Qt::Key_1);
        QVERIFY(game.clientArea().findChild<QRadioButton*>("RadioButton1")->isChecked());
        press(game, Qt::Key_Return);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(narration->toPlainText(), QStringLiteral("Налево."));
        // One Space is expected to lead from "Налево." to "В кармане ключ."; the line between them
        // in the script is not compared.
        press(game, Qt::Key_Space);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(narration->toPlainText(), QStringLiteral("В кармане ключ."));

        press(game, Qt::Key_I);
        QVERIFY(showsPanel(game, "Panel4"));
        auto* items = game.clientArea().findChild<QListWidget*>("ListBox1");
        // Sets the row directly; making it current is what opens the item card, Panel5. The real
        // arrow key is tried in theInventoryListTakesTheArrowsAtOnce().
        items->setCurrentRow(0);  // the arrow keys of the list
        QVERIFY(showsPanel(game, "Panel5"));
        // Escape closes one layer at a time: the first press takes away the card and must leave
        // the list open, the second takes away the list.
        press(game, Qt::Key_Escape);
        QVERIFY(!showsPanel(game, "Panel5"));
        QVERIFY(showsPanel(game, "Panel4"));
        press(game, Qt::Key_Escape);
        QVERIFY(!showsPanel(game, "Panel4"));

        // Full screen is tried after both panels are closed, because Escape is shared: with no
        // card or list left to close, it leaves full screen.
        press(game, Qt::Key_F11);
        QVERIFY(game.isFullScreen());
        press(game, Qt::Key_Escape);
        QVERIFY(!game.isFullScreen());

        // Carries the script to its last command. The closing message is looked up in the dialogs'
        // record of shown texts, so nobody has to dismiss it.
        press(game, Qt::Key_Space);
        QVERIFY(t.dialogs.shown.contains(
            QStringLiteral("message: Разработка игры еще не завершена... Пока это конец.")));
        QVERIFY(program.ending());
    }

    // A button the player moved the focus to is pressed by Space and Enter,
    // and Next is not.
    void spaceAndEnterPressTheFocusedButtonFirst_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* button : {"Button5", "Button3", "SpeedButton2"}) {
            QTest::newRow((QByteArray(button) + " Space").constData())
                << QString::fromLatin1(button) << int(Qt::Key_Space);
            QTest::newRow((QByteArray(button) + " Enter").constData())
                << QString::fromLatin1(button) << int(Qt::Key_Return);
        }
    }

    void spaceAndEnterPressTheFocusedButtonFirst() {
        QFETCH(QString, button);
        QFETCH(int, key);
        TestProgram t;
        // The second text is the detector: if the key also worked as Next, the box would go on to
        // "Вторая." and the last comparison would fail.
        t.scenario(QStringLiteral("game"), QStringLiteral("инвн 1\nтек  Первая.\nтек  Вторая.\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        GameWindow& game = program.gameWindow();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        // Both are opened before the focus is set, since Qt gives the focus only to a control that
        // is visible and enabled. The comparison of focusWidget() stops the test here if the
        // button could not take it; the key would otherwise go elsewhere.
        game.toggleDebugPanel();
        game.onListingClicked();
        auto* pressed = game.clientArea().findChild<QAbstractButton*>(button);
        pressed->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pressed);
        // Made just before the key is sent, so it counts only the clicks that the key causes.
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        press(game, Qt::Key(key));
        QTRY_COMPARE(clicks.count(), 1);
        QCOMPARE(game.clientArea().findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
                 QStringLiteral("Первая."));
    }

    void typingInTheNameFieldTypesAndEnterIsItsOk() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("имя  \nскз  Привет.\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        GameWindow& game = program.gameWindow();
        auto* field = game.clientArea().findChild<QLineEdit*>("Edit1");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Ira 1 2 I"));
        QCOMPARE(field->text(), QStringLiteral("Ira 1 2 I"));
        // Return in the field confirms the name, and the next spoken line carries it in front:
        // "Ira 1 2 I: Привет.".
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(game.clientArea().findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
                 QStringLiteral("Ira 1 2 I: Привет."));
    }

    void tabReachesEveryButtonAndEnterPressesIt() {
        TestProgram t;
        Program& program = t.start();
        LauncherWindow& launcher = program.launcher();
        launcher.show();
        launcher.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&launcher));
        QStringList reached;
        // Eight steps for four expected buttons leave room for other controls in the Tab order.
        // Those are skipped by the cast, and neither the order nor a button met twice matters to
        // the check below.
        for (int i = 0; i < 8; ++i) {
            press(launcher, Qt::Key_Tab);
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
                reached << button->objectName();
        }
        for (const char* name : {"Button1", "Button5", "Button3", "Button2"})
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
        launcher.findChild<QPushButton*>("Button3")->setFocus(Qt::TabFocusReason);
        press(launcher, Qt::Key_Return);
        QTRY_COMPARE(t.dialogs.shown.size(), 3);  // the about box's three messages
        // Escape must not close the launcher, although it closes panels in the game window.
        press(launcher, Qt::Key_Escape);
        QVERIFY(launcher.isVisible());
    }

    // Menu and Shift+F10 open the pop-up menu wherever the focus is, and the
    // arrows reach its disabled entries too.
    void theMenuKeysOpenThePopupMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void theMenuKeysOpenThePopupMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestProgram t;
        Program& program = t.start();
        GameWindow& game = program.gameWindow();
        game.show();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        game.clientArea().findChild<QWidget*>("SpeedButton1")->setFocus();  // no menu of its own
        // Sent without press(), which has no way to pass the Shift that F10 needs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(game.popupMenu().isVisible());
        // The hint is asked for this very menu, so a style set on the menu itself is the one that
        // answers. When it is true, the arrows stop at disabled entries instead of skipping them.
        QVERIFY(game.popupMenu().style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr,
                                                    &game.popupMenu()));
        game.popupMenu().hide();
    }

    // The list opened by the key takes the arrows at once: the first arrow
    // chooses the first entry.
    void theInventoryListTakesTheArrowsAtOnce() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("инвн 1\nтек  Вещи с собой.\n"));
        // Two items make a wrong first step visible: if row 0 were already current when the list
        // opens, Down would go to row 1 and the card would read "Спички".
        t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"),
                QStringLiteral(
                    " 01       1 Ключ\nСтарый ключ.\n\n\n 02       1 Спички\nКоробок.\n\n\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        GameWindow& game = program.gameWindow();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        press(game, Qt::Key_I);
        auto* items = game.clientArea().findChild<QListWidget*>("ListBox1");
        // The list must have the focus with no card open yet, so that the card seen after Down
        // comes from the arrow.
        QCOMPARE(QApplication::focusWidget(), items);
        QVERIFY(!showsPanel(game, "Panel5"));
        press(game, Qt::Key_Down);
        QCOMPARE(items->currentRow(), 0);
        QVERIFY(showsPanel(game, "Panel5"));
        QCOMPARE(game.clientArea().findChild<QLabel*>("Label6")->text(), QStringLiteral("Ключ"));
    }

    // Enter presses the focused button of the slots, options and history
    // windows, as Space does.
    void enterPressesTheFocusedButtonOfTheDialogs_data() {
        // The number is an index into the windows array of the test: 0 slots, 1 options, 2
        // history. The rows and the array must keep the same order.
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("slots") << 0 << QStringLiteral("Button1");
        QTest::newRow("options") << 1 << QStringLiteral("Button1");
        QTest::newRow("history") << 2 << QStringLiteral("CloseButton");
    }

    void enterPressesTheFocusedButtonOfTheDialogs() {
        QFETCH(int, window);
        QFETCH(QString, button);
        TestProgram t;
        Program& program = t.start();
        QWidget* const windows[] = {&program.slotsWindow(), &program.optionsWindow(),
                                    &program.historyWindow()};
        QWidget& dialog = *windows[window];
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QPushButton*>(button)->setFocus(Qt::TabFocusReason);
        press(dialog, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());  // "Закрыть" pressed
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because a Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
