// SPDX-License-Identifier: GPL-2.0-or-later
// The save/load window and the options window as modal windows: what Enter
// does in their fields, where their boxes sit, and the full-screen settings.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "game_menu.h"
#include "game_window.h"
#include "interpreter/load.h"
#include "look.h"
#include "options_window.h"
#include "slots_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// Runs `inside` once the modal window has opened, then closes it.
template <class Window, class Inside>
void whileOpen(Window& window, Inside inside) {
    // Call this before opening the window. The open call blocks in its own event loop, and the
    // zero timer fires there once the window is up. The callback is copied because it runs after
    // this function has returned; what it captures by reference lives in the test, which is still
    // blocked in the open call.
    QTimer::singleShot(0, &window, [&window, inside] {
        inside();
        // The callback may have closed the window itself. If it has not, this ends the modal loop,
        // without which the test would hang in the open call.
        if (window.isVisible()) window.reject();
    });
}

void writeConfig(const TestProgram& t, const QByteArray& text) {
    // Opened without text translation, so the \r\n in the test's string reaches the disk as it is.
    // An existing file is overwritten.
    QFile file(t.dir.path() + QStringLiteral("/config.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A missing file and an empty one both give an empty array, so comparing with QByteArray() checks
// that no settings were written.
QByteArray readConfig(const TestProgram& t) {
    QFile file(t.dir.path() + QStringLiteral("/config.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program whose current folder is its own, where config.ini lives.
struct InItsFolder {
    TestProgram t;
    // Initialised before the constructor's body changes the folder, so it holds the folder the
    // test started in.
    QString previous = QDir::currentPath();
    InItsFolder() { QDir::setCurrent(t.dir.path()); }
    // Runs before the member t is destroyed, so the process has left the program's folder by then.
    // It also runs when a failed check returns from the test early.
    ~InItsFolder() { QDir::setCurrent(previous); }
};

}  // namespace

// A QVERIFY within a callback leaves only that callback, not the test. What matters after the
// window closes is therefore carried out in variables such as stayedOpen and checked once the open
// call has returned.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { installFonts(); }

    // Enter in a dialog's field normally presses the default button, which here could start a
    // save. Key_Return is the main key and Key_Enter the one on the keypad; Qt tells them apart,
    // so both are sent.
    void enterInASlotNameFieldSavesNothing() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  x\n"));
        Program& program = t.start();
        // Set by hand because no scenario is loaded here. The saves folder looked for at the end
        // lies under this name.
        program.game.scenario.scenarioFolder = "game";
        SlotsWindow& slotsWindow = program.slotsWindow();
        bool stayedOpen = false;
        whileOpen(slotsWindow, [&] {
            auto* name = slotsWindow.findChild<QLineEdit*>("Edit1");
            name->setFocus();
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(name, Qt::Key_Enter);
            // Noted inside the callback, because whileOpen closes the window right afterwards.
            stayedOpen = slotsWindow.isVisible();
        });
        slotsWindow.open(vkr::SlotsWindowMode::Saving);
        QVERIFY(stayedOpen);
        QVERIFY(!program.timers().savegame.isActive());
        QCOMPARE(program.game.saves.szslot, 0);
        QVERIFY(!QFileInfo::exists(t.dir.path() + QStringLiteral("/scenaries/game/saves")));
    }

    void enterInAnOptionsFieldNeitherAppliesNorDiscards() {
        InItsFolder f;
        Program& program = f.t.start();
        OptionsWindow& options = program.optionsWindow();
        bool stayedOpen = false;
        whileOpen(options, [&] {
            // The change that gives Enter away: applied, it would write config.ini and set
            // playMusic to 0; discarded, it would tick the box again.
            options.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
            QLineEdit* field = options.findChild<QComboBox*>("ComboBox2")->lineEdit();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            stayedOpen = options.isVisible();
            QVERIFY(!options.findChild<QCheckBox*>("CheckBox1")->isChecked());
        });
        program.openOptionsWindow();
        QVERIFY(stayedOpen);
        QCOMPARE(readConfig(f.t), QByteArray());
        QCOMPARE(program.game.options.playMusic, 1);
    }

    // The zoom keys may have written the program's own section alone: the
    // options window then reads no file, as when there is none, and a box
    // cleared and closed stays cleared.
    void aConfigOfThePlayersSectionAloneIsNoneForTheOptions() {
        InItsFolder f;
        writeConfig(f.t, "[player]\r\nscale=1\r\n");
        Program& program = f.t.start();
        OptionsWindow& options = program.optionsWindow();
        whileOpen(options, [&] {
            options.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
            // Closes the window by its own handler, so whileOpen finds it hidden and does not
            // reject it. Closing does not apply: the box stays cleared while playMusic remains 1
            // and the file keeps its bytes.
            options.onCloseClicked();
        });
        program.openOptionsWindow();
        QVERIFY(!options.findChild<QCheckBox*>("CheckBox1")->isChecked());
        QCOMPARE(program.game.options.playMusic, 1);
        QCOMPARE(readConfig(f.t), QByteArray("[player]\r\nscale=1\r\n"));
    }

    // The Part's five check boxes, each where a click on it lands on it alone.
    void theOptionsCheckBoxesAreTheFiveAndNoneCoversAnother() {
        TestProgram t;
        Program& program = t.start();
        QStringList names;
        const QList<QCheckBox*> boxes = program.optionsWindow().findChildren<QCheckBox*>();
        for (QCheckBox* box : boxes) {
            names << box->objectName();
            for (QCheckBox* other : boxes) {
                // Each pair is compared in both directions and a box is skipped against itself.
                // The message names the two that overlap.
                QVERIFY2(box == other || !box->geometry().intersects(other->geometry()),
                         qPrintable(box->objectName() + QStringLiteral(" covers ") +
                                    other->objectName()));
            }
        }
        names.sort();
        QCOMPARE(names,
                 (QStringList{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"}));
    }

    // The save's folder cannot be made: the Save button says so over the
    // window, which stays open with nothing armed.
    void aSaveWhereAFileTakesTheSavesFolderIsReportedWhileTheWindowIsOpen() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  x\n"));
        // A plain file with the folder's name, so that the folder cannot be created.
        t.write(QStringLiteral("game"), QStringLiteral("saves"), QStringLiteral("не папка"));
        Program& program = t.start();
        program.game.scenario.scenarioFolder = "game";
        SlotsWindow& slotsWindow = program.slotsWindow();
        bool stayedOpen = false;
        whileOpen(slotsWindow, [&] {
            // Presses the real button, so its connection to the save is tested as well.
            slotsWindow.findChild<QPushButton*>("Button6")->click();
            stayedOpen = slotsWindow.isVisible();
        });
        slotsWindow.open(vkr::SlotsWindowMode::Saving);
        QVERIFY(stayedOpen);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QVERIFY2(t.dialogs.shown[0].startsWith(QStringLiteral("error: ")) &&
                     t.dialogs.shown[0].endsWith(
                         QStringLiteral("info.gmt\": на месте папки \"saves\" находится файл.")),
                 qPrintable(t.dialogs.shown[0]));
        QCOMPARE(t.dialogs.over, QStringList{"TForm4"});
        QVERIFY(!program.timers().savegame.isActive());
        QCOMPARE(program.game.saves.szslot, 0);
    }

    // A box of one word is as wide as its caption and the title bar's buttons.
    void aMessageBoxHasRoomForItsCaption() {
        MessageBoxes boxes;
        int width = 0;
        // Uses the real message boxes, not the recorder of the other tests. message() blocks until
        // the box is gone, so the timer has to be armed first; it measures the box and then closes
        // it.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            width = box->width();
            box->close();
        });
        boxes.message(nullptr, QStringLiteral("Сохраняю"));
        const QString caption = QStringLiteral("Zidozi Dezo Vevivizedez");
        // The text shown is a single short word, so the width has to come from the caption. The
        // 100 pixels stand for the title bar's buttons.
        QVERIFY2(width >= QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100,
                 qPrintable(QString::number(width)));
    }

    void aBoxAskedByAModalWindowSitsOverIt() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  x\n"));
        Program& program = t.start();
        program.game.scenario.scenarioFolder = "game";
        SlotsWindow& slotsWindow = program.slotsWindow();
        // Slot 1 has no save, so loading it brings up a message. Below, applying full screen
        // outside full screen brings up the second one. Each must be recorded over the window that
        // asked for it.
        whileOpen(slotsWindow, [&] { slotsWindow.onLoadClicked(1); });
        slotsWindow.open(vkr::SlotsWindowMode::Loading);
        OptionsWindow& options = program.optionsWindow();
        whileOpen(options, [&] { options.onApplyFullScreenClicked(); });
        program.openOptionsWindow();
        QCOMPARE(t.dialogs.shown.size(), 2);
        QCOMPARE(t.dialogs.over, (QStringList{"TForm4", "TForm5"}));
    }

    // Full screen entered from the game window, never applied: config.ini
    // still says fullscreen=0 when the options window reads it.
    void theFullScreenApplyInFullScreenStaysInFullScreen() {
        InItsFolder f;
        writeConfig(f.t, "[config]\r\nfullscreen=0\r\n");
        Program& program = f.t.start();
        program.gameWindow().show();
        program.gameWindow().popupMenu().onFullScreenChosen();
        OptionsWindow& options = program.optionsWindow();
        whileOpen(options, [&] {
            // Reads fullscreen=0 over the value the menu has just set, so the stored option and
            // the real state of the window disagree when Apply is clicked. The window's real state
            // must win: no message, and the full-screen layout stays.
            options.loadOptions();
            options.onApplyFullScreenClicked();
        });
        program.openOptionsWindow();
        QVERIFY(f.t.dialogs.shown.isEmpty());
        QVERIFY(program.gameWindow().isFullScreen());
        QCOMPARE(program.gameWindow().clientArea().findChild<QWidget*>("Image1")->pos(),
                 QPoint(196, 88));
        QCOMPARE(program.game.options.fullScreen, 0);  // read back from the file
    }

    void typedTextInADepthBoxSelectsNoItem() {
        InItsFolder f;
        writeConfig(f.t, "[config]\r\nbitperpixel=16\r\nfreqency=75\r\n");
        Program& program = f.t.start();
        OptionsWindow& options = program.optionsWindow();
        options.loadOptions();
        auto* depth = options.findChild<QComboBox*>("ComboBox1");
        QCOMPARE(depth->currentText(), QStringLiteral("16bpp"));
        // Selects the old text so that the typed one replaces it. The result spells a depth but is
        // not a choice from the list.
        depth->lineEdit()->selectAll();
        QTest::keyClicks(depth->lineEdit(), QStringLiteral("32bpp"));
        auto* rate = options.findChild<QComboBox*>("ComboBox2");
        rate->lineEdit()->selectAll();
        QTest::keyClicks(rate->lineEdit(), QStringLiteral("85 hz"));
        options.onApplyFullScreenClicked();
        // Were typed text taken as a choice, these would be 32 and 85. The 16 equals the value in
        // the file, but the rate shows that nothing was selected: it becomes 60, neither the 75
        // loaded nor the 85 typed.
        QCOMPARE(program.game.options.bitsPerPixel, 16);
        QCOMPARE(program.game.options.refreshRate, 60);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
