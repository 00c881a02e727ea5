// SPDX-License-Identifier: GPL-2.0-or-later
// How the windows show texts: a scenario's and the player's texts as they
// stand, the faces that stand in for the Windows ones, lines that fit their
// places, Qt's own texts in Russian, and no menus where none belong.

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "game_menu.h"
#include "game_window.h"
#include "interpreter/load.h"
#include "launcher_window.h"
#include "look.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// Whether a label shows its text character for character: rich text or an
// entity drawn as what it stands for takes less room.
bool showsLiterally(const QLabel* label) {
    // The size hint may add margins to the text's width, so the check is at least as wide, not
    // equal. With markup interpreted, "&lt;" would be measured as the single character "<" and
    // fall short of its four.
    return label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

// A button's text uses a lone "&" to mark a shortcut letter and "&&" for a real ampersand. The
// accessible name has those marks resolved, so it tells what the player reads rather than the
// escaped string.
QString accessibleName(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// The popup a context-menu request opens on a control, if any (closed again).
bool opensAMenu(QWidget* control) {
    bool opened = false;
    // Set before the event is sent, because a menu run with its own event loop would keep
    // sendEvent from returning until something closes it. A menu that opens without blocking is
    // caught by the same timer during the wait below.
    QTimer::singleShot(50, control, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    // A scroll area, such as a text edit, gets its mouse events through its viewport, so the
    // request goes there; other controls take it directly. Qt hands a request that a control
    // ignores on to its parents, so a menu of the window's own would be noticed too.
    QWidget* target = control;
    if (auto* box = qobject_cast<QAbstractScrollArea*>(control)) target = box->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
    // Must outlast the 50 ms timer: its lambda writes to the local flag by reference, and the
    // answer is known only once it has run.
    QTest::qWait(100);
    return opened;
}

}  // namespace

class TextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the tests. The font checks rely on the installed faces, and the button
    // texts on the loaded translation.
    void initTestCase() {
        installFonts();
        installQtTranslations();
    }

    // Puts tags, entities and bare ampersands into the title, the script and the slot names, then
    // checks each where it is displayed.
    void scenarioAndPlayerTextsAreShownAsTheyStand() {
        TestProgram t;
        t.write(QStringLiteral("game"), QStringLiteral("title.gmt"),
                QStringLiteral("<b>Заголовок</b>\nclRed\n&amp;1.0\nclBlue\n<i>А</i>\nБ &lt; В\n"
                               "В\nclSilver\nscript.txt\n1\n1\n1.1\n"));
        t.write(QStringLiteral("game"), QStringLiteral("script.txt"),
                QStringLiteral("кнпн A&B\nвыб  <b>Вопрос</b>\nTom & Jerry\n-\n-\n-\n"));
        t.write(QStringLiteral("game"), QStringLiteral("saves/info.gmt"),
                QStringLiteral("<b>Мой</b>\nСлот 2\nСлот 3\n"));
        Program& program = t.startWithScenario("game");
        for (const char* name : {"Label1", "Label2", "Label4", "Label5"}) {
            auto* label = t.find<QLabel>(program.titleWindow(), name);
            QVERIFY2(showsLiterally(label), name);
        }
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        GameWindow& g = program.gameWindow();
        QCOMPARE(t.find<QTextEdit>(g, "RichEdit1")->toPlainText(), QStringLiteral("<b>Вопрос</b>"));
        QCOMPARE(accessibleName(t.find<QRadioButton>(g, "RadioButton1")),
                 QStringLiteral("Tom & Jerry"));
        QCOMPARE(accessibleName(t.find<QToolButton>(g, "SpeedButton1")), QStringLiteral("A&B"));

        SlotsWindow& slotsWindow = program.slotsWindow();
        // Queued before open(), which is modal: the check runs inside the window's event loop, and
        // reject() then lets open() return.
        QTimer::singleShot(0, &slotsWindow, [&] {
            QVERIFY(showsLiterally(slotsWindow.findChild<QLabel*>("Label3")));
            slotsWindow.reject();
        });
        slotsWindow.open(vkr::SlotsWindowMode::Loading);
    }

    void aMessageBoxShowsItsTextAsItStands() {
        MessageBoxes boxes;
        // Starts at the value that must not come back: under AutoText Qt would guess this string
        // to be rich text. The format is copied out while the box is still open.
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            box->accept();
        });
        boxes.message(nullptr, QStringLiteral("<b>мес</b> &amp;"));
        QCOMPARE(format, Qt::PlainText);
    }

    // By its path in the scenario folder, never by the player's own folders.
    void aPictureThatCannotBeShownIsNamedAsTheScriptNamesIt() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("фонн pics\\лес.bmp\nтек  x\n"));
        // The file exists but holds plain text, so it is decoding that fails, not finding. The
        // message must keep the script's backslash, although the file is written here with a
        // forward slash.
        t.write(QStringLiteral("game"), QStringLiteral("pics/лес.bmp"),
                QStringLiteral("no picture"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QVERIFY(t.dialogs.shown.contains(
            QStringLiteral("error: Не удалось распознать рисунок «pics\\лес.bmp»: файл повреждён "
                           "или не соответствует своему расширению.")));
    }

    void windowsFacesBecomeTheirMetricTwins() {
        // QFontInfo reports the face actually used, whereas QFont::family() would only repeat the
        // one requested.
        QCOMPARE(QFontInfo(windowFont(11)).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(windowFont(11, true)).family(), QStringLiteral("Liberation Sans"));
        TestProgram t;
        t.scenario(QStringLiteral("game"),
                   QStringLiteral("шрфн Verdana\nтек  a\nшрфн Times New Roman\nтек  b\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        auto* narration = t.find<QPlainTextEdit>(program.gameWindow(), "Memo1");
        QCOMPARE(QFontInfo(narration->font()).family(), QStringLiteral("Liberation Sans"));
        // The script's second font change comes after the first pause, so the same text control
        // must switch from the sans face to the serif one on this step.
        program.gameWindow().onNextClicked();
        QCOMPARE(QFontInfo(narration->font()).family(), QStringLiteral("Liberation Serif"));
    }

    void theLauncherHintAndTheDebugStateLineFitTheirPlaces() {
        TestProgram t;
        Program& program = t.start();
        auto* hint = t.find<QPlainTextEdit>(program.launcher(), "Memo1");
        QVERIFY(hint->document()->size().height() <= hint->height());

        // Three-digit values make the state line long before it is rebuilt; the label's right edge
        // is then measured as its position plus its width.
        program.game.interp = {999, 999, 1, 2, 999, 0};
        program.game.saves.szslot = 3;
        program.gameWindow().refreshDebugPanel();
        auto* state = t.find<QLabel>(program.gameWindow(), "Label7");
        QVERIFY(state->x() + state->width() <= 313);
    }

    void theDemoTitleFitsTheTitleWindow() {
        TestProgram t;
        Program& program = t.start();
        // Loads the demo scenario straight from the source tree, without going through the
        // launcher. The folder name is converted to CP1251 before it is stored.
        program.game.scenario.baseDir = VKR_SOURCE_FOLDER "/";
        program.game.scenario.scenarioFolder = vkr::utf8ToCp1251("Маяк");
        vkr::loadScenario(program.game, program.screen());
        auto* title = t.find<QLabel>(program.titleWindow(), "Label1");
        // An empty title would pass the width check below without proving anything. That check
        // measures the text itself, since a label can be narrower than what it holds.
        QVERIFY(!title->text().isEmpty());
        QVERIFY(title->x() + title->fontMetrics().horizontalAdvance(title->text()) <= 298);
    }

    void qtsOwnButtonsSpeakRussian() {
        // Standard buttons take their texts from Qt's own translations, so this depends on
        // initTestCase(). The "&" in the second text is its shortcut mark.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    }

    // Qt Test pairs this with the test of the same name and runs that once per row; naming each
    // row after its control makes a failure point to it.
    void noMenuOpensWhereARightClickOpensNothing_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Edit1", "Memo2", "RichEdit1", "Memo3"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void noMenuOpensWhereARightClickOpensNothing() {
        QFETCH(QString, control);
        TestProgram t;
        Program& program = t.start();
        GameWindow& g = program.gameWindow();
        g.show();
        // A child of a hidden panel is not visible even when its window is, so the panels are
        // shown before the controls are tried.
        for (const char* panel : {"Panel1", "Panel2", "Panel5", "Panel6"})
            g.findChild<QWidget*>(panel)->show();
        QVERIFY(!opensAMenu(g.findChild<QWidget*>(control)));
        QVERIFY(!g.popupMenu().isVisible());
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TextsTest)
#include "texts_test.moc"
