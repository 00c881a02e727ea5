// SPDX-License-Identifier: GPL-2.0-or-later
// A game played in the real windows and recorded: vkr-walk plays the
// recording again and shows the same story.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "game_window.h"
#include "interpreter/load.h"
#include "look.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// The play below takes the second answer, so "Направо." is the branch told. The script also passes
// a save and an item card, which the transcript is searched for at the end.
const QString kScript = QStringLiteral(
    "текн Начало.\n"
    "доб  Вторая строка.\n"
    "имя  Гость\n"
    "скз  Зовут меня так.\n"
    "выб  Куда пойти?\n"
    "Налево\nНаправо\n-\n-\n"
    "тек  Налево.\nтек  Направо.\nтек  never\nтек  never\n"
    "тек  Продолжение.\n"
    "схр\n"
    "инвн 1\n"
    "тек  В кармане ключ.\n"
    "кон\n");

// Every text the narration box showed, in order, as vkr-walk prints them.
QStringList narrations(const QString& transcript) {
    QStringList shown;
    for (const QString& line : transcript.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("narration: "))) shown << line.mid(11);
    }
    return shown;
}

// The key, as the player presses it: to the control that has the focus.
void press(QWidget& window, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, key);
}

}  // namespace

// One long test plays a game by keys and direct slot calls, collecting the narration as it
// changes, and then hands the recording to vkr-walk as a separate process. The two lists of texts
// must agree in order and number.
class RecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { installFonts(); }

    void aRecordedGameReplaysToTheSameStory() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"),
                QStringLiteral(" 01       1 Ключ\nСтарый ключ.\n\n\n"));
        Program& program = t.start();
        const QString recording = t.dir.path() + QStringLiteral("/game.acts");
        // The file name is queued before the menu entry is triggered, because starting the
        // recording asks for a file.
        t.dialogs.chosenFiles << recording;
        // The scenario is loaded but not yet started, which leaves time to attach the listener and
        // switch recording on before the first text.
        program.game.scenario.scenarioFolder = "game";
        vkr::loadScenario(program.game, program.screen());
        GameWindow& game = program.gameWindow();
        QStringList shown;
        auto* narration = game.clientArea().findChild<QPlainTextEdit*>("Memo1");
        // Notes the box at every change. Line breaks are turned into the two characters \n to
        // match the transcript's form. The lambda holds shown by reference, so the list must live
        // as long as the box can change.
        connect(narration, &QPlainTextEdit::textChanged, narration, [&] {
            shown << narration->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        });
        game.findChild<QAction*>("RecordPlay")->trigger();  // the menu's entry
        program.titleWindow().onStartClicked();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QVERIFY(vkr::ui::test::runUntilWaiting(program));

        press(game, Qt::Key_Space);
        auto* name = game.clientArea().findChild<QLineEdit*>("Edit1");
        // Replaces the name offered by the script, so the replay can agree only if the typed name
        // was recorded.
        name->setText(QStringLiteral("Ира"));
        game.onNameOkClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        game.onNextClicked();
        game.clientArea().findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        press(game, Qt::Key_Return);
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        SlotsWindow& slotsWindow = program.slotsWindow();
        // Queued before Next is pressed, because that press brings up the save window. The zero
        // timer fires once events are processed, then names the second slot through Edit2 and
        // saves into slot 2.
        QTimer::singleShot(0, &slotsWindow, [&] {
            slotsWindow.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("У развилки"));
            slotsWindow.onSaveClicked(2);
        });
        game.onNextClicked();  // the save offered, and made
        // The save is finished by a timer, so the script is run further only when that timer has
        // stopped, within two seconds.
        QVERIFY(QTest::qWaitFor([&] { return !program.timers().savegame.isActive(); }, 2000));
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        game.activateWindow();  // back from the save/load window
        QVERIFY(QTest::qWaitForWindowActive(&game));
        game.onNextClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        game.onInventoryClicked();
        game.clientArea().findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
        // The first Escape closes the item card, the second the list, so Next is pressed with
        // neither in the way.
        press(game, Qt::Key_Escape);
        press(game, Qt::Key_Escape);
        game.onNextClicked();
        QVERIFY(program.ending());
        // Clearing the box also counts as a change and leaves empty entries; they are no part of
        // the story and would upset the comparison.
        shown.removeAll(QString());

        // The replay finds the slots as the recorded game did: empty.
        QVERIFY(QDir(t.dir.path() + QStringLiteral("/scenaries/game/saves")).removeRecursively());
        QProcess walk;
        walk.setWorkingDirectory(t.dir.path());
        walk.start(QStringLiteral(VKR_WALK),
                   {t.dir.path() + QStringLiteral("/scenaries/game"), recording});
        // False both when the program could not be started and when it is still running after 20
        // seconds, so the exit code below is read only from a finished run.
        QVERIFY(walk.waitForFinished(20000));
        const QString transcript = QString::fromUtf8(walk.readAllStandardOutput());
        QCOMPARE(walk.exitCode(), 0);
        QCOMPARE(narrations(transcript), shown);
        // Either the list of slot names or the success message is accepted as proof that the save
        // was replayed.
        QVERIFY(transcript.contains(QStringLiteral("slot names: Слот 1 | У развилки | Слот 3")) ||
                transcript.contains(QStringLiteral("message: Игра успешно сохранена")));
        QVERIFY(transcript.contains(QStringLiteral("item card: Ключ")));
        // The last line must be "end", so a replay that stopped early cannot pass.
        QVERIFY(transcript.endsWith(QStringLiteral("end\n")));
    }
};

QTEST_MAIN(RecordingTest)
#include "recording_test.moc"
