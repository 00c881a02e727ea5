// SPDX-License-Identifier: GPL-2.0-or-later
// The game window at play: pictures and their transparency, the drawing
// layer, the inventory, styles, full screen, the slide show, the debug
// panel, web and mail links, saved games and the options.

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "game_menu.h"
#include "game_window.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/step.h"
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

// Writes a 24-bit bitmap of one colour with another bottom-left pixel.
QByteArray bitmap(int width, int height, QRgb fill, QRgb bottomLeft) {
    // Format_RGB32 has no alpha, so the file carries no transparency of its own. What the tests
    // see as transparent was made so by the program.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    // QImage counts rows from the top, so height - 1 is the bottom row. This pixel decides which
    // colour becomes see-through.
    image.setPixel(0, height - 1, bottomLeft);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore holds the whole file once save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A timer's tick, delivered now.
void fire(QTimer& timer) {
    // A direct call of the signal runs the connected slots before it returns, with no waiting and
    // no event loop. The timer itself is neither started nor stopped by it, so isActive()
    // afterwards shows what the slots decided.
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

// Records what is handed to the desktop instead of opening it.
class DesktopRecorder : public QObject {
    Q_OBJECT
  public:
    // In the order of the calls, so a test can compare the whole list at once.
    QStringList opened;
  public slots:
    // QDesktopServices finds this slot by its name, given as a string in the test, so renaming it
    // breaks the link without a compile error. toString() keeps letters such as Cyrillic readable
    // instead of percent-encoding them.
    void open(const QUrl& url) { opened << url.toString(); }
};

}  // namespace

class GameWindowTest : public QObject {
    Q_OBJECT

  private:
    // A scenario loaded and started in the real windows, run until it waits.
    struct Playing {
        TestProgram t;
        // Both pointers are null until start() and refer to what t made, so find() and next() may
        // be used only after start() and while this object lives.
        Program* program = nullptr;
        GameWindow* game = nullptr;

        // Writes the scenario's files but runs nothing, which leaves room to add pictures with
        // writeBytes() before start(). With no inventory text, no inventory file is written.
        explicit Playing(const QString& script, const QString& inventory = {}) {
            t.scenario(QStringLiteral("game"), script);
            if (!inventory.isEmpty())
                t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"), inventory);
        }
        // Puts a file beside the script, where the script's picture lines look for it. Call it
        // before start(), which already runs the script up to its first wait.
        void writeBytes(const QString& name, const QByteArray& bytes) {
            const QString path = t.dir.path() + QStringLiteral("/scenaries/game/") + name;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        void start() {
            program = &t.start();
            game = &program->gameWindow();
            // The folder must be set before loadScenario(), which is given no name of its own.
            // Starting from the title window comes after loading, as there is no script to run
            // before.
            program->game.scenario.scenarioFolder = "game";
            vkr::loadScenario(program->game, program->screen());
            program->titleWindow().onStartClicked();
            QVERIFY(vkr::ui::test::runUntilWaiting(*program));
        }
        // Looks below the client area by object name and class; a wrong name or class gives null.
        // The callers mostly use the result unchecked, so a renamed control shows up as a crash.
        template <class W>
        W* find(const char* name) {
            return game->clientArea().findChild<W*>(QString::fromLatin1(name));
        }
        // One press of the Next button, followed by whatever the script does up to its next wait.
        void next() {
            game->onNextClicked();
            QVERIFY(vkr::ui::test::runUntilWaiting(*program));
        }
    };

  private slots:
    void initTestCase() { installFonts(); }

    void aBitmapIsSeeThroughInItsBottomLeftColourAndAJpegIsOpaque() {
        Playing p(QStringLiteral("карн hero.bmp\nфонн back.jpg\nтек  x\n"));
        // Red with one green pixel at the bottom left. Green becomes the see-through colour, so
        // pixel (0, 9) must have alpha 0 and the red one at (5, 5) alpha 255.
        p.writeBytes(QStringLiteral("hero.bmp"), bitmap(20, 10, qRgb(200, 0, 0), qRgb(0, 255, 0)));
        QImage jpeg(40, 30, QImage::Format_RGB32);
        jpeg.fill(qRgb(0, 0, 255));
        QByteArray jpegBytes;
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        jpeg.save(&buffer, "JPG");
        p.writeBytes(QStringLiteral("back.jpg"), jpegBytes);
        p.start();
        const QImage foreground = p.find<PictureView>("Image2")->image();
        QCOMPARE(qAlpha(foreground.pixel(0, 9)), 0);
        QCOMPARE(qAlpha(foreground.pixel(5, 5)), 255);
        const QImage background = p.find<PictureView>("Image1")->image();
        QCOMPARE(background.size(), QSize(40, 30));
        // The bottom-left pixel again, at y = 29 of 30 rows. In a JPEG it must stay opaque,
        // although the same pixel decides the transparency of a bitmap.
        QCOMPARE(qAlpha(background.pixel(0, 29)), 255);
        // An empty list shows that neither picture was reported as unreadable.
        QCOMPARE(p.t.dialogs.shown, QStringList{});
    }

    void clearingTheForegroundLeavesNothingVisible() {
        Playing p(QStringLiteral("карн hero.bmp\nочк\n"));
        p.writeBytes(QStringLiteral("hero.bmp"), bitmap(20, 10, qRgb(200, 0, 0), qRgb(0, 255, 0)));
        p.start();
        const QImage blank = p.find<PictureView>("Image2")->image();
        // Clearing leaves a 5 x 5 picture, not an empty one. Its size is checked before the pixels
        // because the loops rely on it.
        QCOMPARE(blank.size(), QSize(5, 5));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x)
                QCOMPARE(qAlpha(blank.pixel(x, y)), 0);
        }
    }

    void aPictureThatCannotBeDecodedStopsTheScript() {
        Playing p(QStringLiteral("фонн broken.jpg\nтек  never\n"));
        // The name promises a JPEG but the bytes are no picture. The script has to stop at that
        // line: one error is shown, Next is disabled, and the text of the following line never
        // reaches the narration.
        p.writeBytes(QStringLiteral("broken.jpg"), "not a picture");
        p.start();
        QCOMPARE(p.t.dialogs.shown.size(), 1);
        QVERIFY(p.t.dialogs.shown[0].startsWith(QStringLiteral("error: ")));
        QVERIFY(!p.find<QToolButton>("SpeedButton1")->isEnabled());
        QVERIFY(p.find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    }

    void theDrawingLayerShowsOnlyWhatWasDrawn() {
        // The first line draws in red from (10, 10) to (20, 10). The last, run after Next, colours
        // the point (0, 299), which is the bottom-left pixel of a layer 300 rows high.
        Playing p(
            QStringLiteral("грфн 02 0010 0010 0020 0010 clRed\nтек  x\nгрф  01 0000 0299 clRed\n"));
        p.start();
        QImage layer = p.find<PictureView>("Image4")->image();
        QCOMPARE(layer.size(), QSize(401, 300));
        QCOMPARE(layer.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(layer.pixel(19, 10), qRgb(255, 0, 0));
        // The line's end point is not drawn: pixels 10 to 19 are red and 20 is still see-through.
        QCOMPARE(qAlpha(layer.pixel(20, 10)), 0);
        QCOMPARE(qAlpha(layer.pixel(200, 200)), 0);
        // A red bottom-left pixel makes red the see-through colour, white opaque.
        p.next();
        layer = p.find<PictureView>("Image4")->image();
        QCOMPARE(qAlpha(layer.pixel(10, 10)), 0);
        QCOMPARE(layer.pixel(200, 200), qRgb(255, 255, 255));
    }

    void theInventoryListsHeldItemsAndShowsTheirCards() {
        Playing p(QStringLiteral("тек  x\n"),
                  QStringLiteral(
                      " 01       2 Ключ\nСтарый ключ.\nkey.bmp\n\n 02       0 Спички\nПусто.\n\n\n"
                      " 03       5 Свеча\nПервая.\nnone.bmp\n\n 04       1 Свеча\nВторая.\n\n\n"));
        p.writeBytes(QStringLiteral("key.bmp"), bitmap(8, 8, qRgb(1, 2, 3), qRgb(1, 2, 3)));
        p.start();
        p.game->onInventoryClicked();
        auto* list = p.find<QListWidget>("ListBox1");
        QVERIFY(!p.find<QWidget>("Panel4")->isHidden());
        // Four items are defined, but "Спички" has a count of 0 and is left out. The rows are then
        // items 01, 03 and 04, so row 2 is the second "Свеча".
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), QStringLiteral("Свеча"));
        QVERIFY(p.find<QWidget>("Panel5")->isHidden());

        list->setCurrentRow(2);  // the second "Свеча" shows the first one's card
        QVERIFY(!p.find<QWidget>("Panel5")->isHidden());
        QCOMPARE(p.find<QLabel>("Label5")->text(), QStringLiteral("Кол: 5"));
        QCOMPARE(p.find<QLabel>("Label6")->text(), QStringLiteral("Свеча"));
        QCOMPARE(p.find<QPlainTextEdit>("Memo2")->toPlainText(), QStringLiteral("Первая."));
        // The first "Свеча" names none.bmp, which was never written, so its card must show the
        // placeholder.
        QCOMPARE(p.find<PictureView>("Image3")->image(), p.program->pictures().placeholder().image);

        // Items are numbered from 1 here, so index 1 is item 01, "Ключ". Its row stays in the open
        // list, and the card takes the count at the moment the row is chosen, hence "Кол: 0".
        p.program->game.scenario.items[1].count = 0;  // lowered while the list is open
        list->setCurrentRow(0);
        QCOMPARE(p.find<QLabel>("Label5")->text(), QStringLiteral("Кол: 0"));
        QCOMPARE(p.find<PictureView>("Image3")->image().size(), QSize(8, 8));

        p.game->onInventoryClicked();
        QVERIFY(p.find<QWidget>("Panel4")->isHidden());
        QVERIFY(p.find<QWidget>("Panel5")->isHidden());
        p.game->onInventoryClicked();
        // Opening the panel again rebuilds the list. "Ключ" has dropped out with its count of 0,
        // which leaves the two entries named "Свеча".
        QCOMPARE(list->count(), 2);
    }

    void bothStylesSetEveryControlOfTheTable_data() {
        // The value is the digit placed after the style command, so each row runs a script of that
        // single line.
        QTest::addColumn<QString>("style");
        QTest::newRow("light") << QStringLiteral("0");
        QTest::newRow("dark") << QStringLiteral("1");
    }

    void bothStylesSetEveryControlOfTheTable() {
        QFETCH(QString, style);
        Playing p(QStringLiteral("стл  ") + style + QLatin1Char('\n'));
        p.start();
        // Walks the program's own table, so a row added there is tested without any change here.
        for (const vkr::StyleRow& row : vkr::styleTable()) {
            auto* control = p.find<QWidget>(std::string(row.control).c_str());
            QVERIFY2(control, row.control.data());
            const uint32_t value = style == QStringLiteral("0") ? row.light : row.dark;
            // Where a colour lives depends on the row's role and the control's class: backgrounds
            // are read through a helper, the text of buttons from ButtonText and that of other
            // controls from WindowText.
            const QColor actual = row.role == vkr::ColorRole::Background
                                      ? background(control)
                                      : control->palette().color(
                                            QPalette::Active, control->inherits("QAbstractButton")
                                                                  ? QPalette::ButtonText
                                                                  : QPalette::WindowText);
            // Edit fields and lists draw their text with this palette role instead, so a match in
            // either place is accepted.
            const QColor text = control->palette().color(QPalette::Active, QPalette::Text);
            QVERIFY2(actual == toQColor(value) || text == toQColor(value), row.control.data());
        }
        // Neither style touches the name panel's prompt.
        QCOMPARE(p.find<QLabel>("Label4")->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::WindowText));
    }

    void fullScreenAndBackRestoresTheLayoutAndTheWindow() {
        Playing p(QStringLiteral("тек  x\n"));
        p.start();
        QMap<QString, QPoint> before;
        // Positions are relative to the parent, so only the client area's direct children are
        // recorded; whatever sits on a panel moves along with it. The object name is the key for
        // the comparison after the return.
        for (QWidget* child :
             p.game->clientArea().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            before[child->objectName()] = child->pos();
        }
        p.game->popupMenu().onFullScreenChosen();
        QVERIFY(p.game->isFullScreen());
        QCOMPARE(p.program->game.options.fullScreen, 1);
        QCOMPARE(p.game->clientArea().size(), QSize(800, 600));
        QCOMPARE(p.find<QWidget>("Image1")->pos(), QPoint(196, 88));
        QCOMPARE(p.find<QWidget>("SpeedButton1")->pos(), QPoint(516, 366));
        QCOMPARE(p.find<QWidget>("Panel6")->pos(), QPoint(8, 80));
        QVERIFY(p.game->findChild<QAction*>("N6")->isChecked());

        // The same menu entry leads back: it turns full screen off when it is on.
        p.game->popupMenu().onFullScreenChosen();
        QVERIFY(!p.game->isFullScreen());
        QCOMPARE(p.program->game.options.fullScreen, 0);
        QCOMPARE(p.game->size(), QSize(400, 390));
        for (QWidget* child :
             p.game->clientArea().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QCOMPARE(child->pos(), before[child->objectName()]);
        }
    }

    void aShakeInFullScreenEndsAtTheHomePosition() {
        Playing p(QStringLiteral("тря  05 03\n"));
        p.start();
        // Chosen while the shake is still running. The picture must therefore come to rest at its
        // full-screen place, (196, 88), not at the one it had when the shake began.
        p.game->popupMenu().onFullScreenChosen();
        QVERIFY(p.program->timers().quake.isActive());
        for (int tick = 0; tick < 3; ++tick)
            fire(p.program->timers().quake);
        // Three ticks use up the shake, and the timer has stopped by itself.
        QVERIFY(!p.program->timers().quake.isActive());
        QCOMPARE(p.find<QWidget>("Image1")->pos(), QPoint(196, 88));
    }

    void theSlideShowPausesForAQuestionAndGoesOnAfterIt() {
        Playing p(QStringLiteral("тек  Слайд 1\nвыб  Вопрос\nДа\n-\n-\n-\nтек  Ответ\n"));
        p.start();
        p.game->show();
        p.game->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.game));
        p.game->popupMenu().onSlideShowChosen();
        QVERIFY(p.program->timers().slideshower.isActive());
        QVERIFY(!p.find<QWidget>("Image5")->isHidden());
        const auto tick = [&] { fire(p.program->timers().slideshower); };
        // The first tick does what Next would do and brings up the question.
        tick();
        QVERIFY(vkr::ui::test::runUntilWaiting(*p.program));
        QVERIFY(!p.find<QWidget>("Panel1")->isHidden());
        // The second tick finds the question open. It must not answer it or go past it; the
        // running sign, Image5, gives way to the paused sign, Image6.
        tick();
        QVERIFY(p.find<QWidget>("Image5")->isHidden());
        QVERIFY(!p.find<QWidget>("Image6")->isHidden());
        p.find<QRadioButton>("RadioButton1")->setChecked(true);
        p.game->onChoiceOkClicked();
        // Read without running the event loop: the script has gone on to the next text by the time
        // the answer's handler returns.
        QCOMPARE(p.find<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Ответ"));
        // Chosen a second time, the entry ends the slide show, which stops the timer and hides
        // both signs.
        p.game->popupMenu().onSlideShowChosen();
        QVERIFY(!p.program->timers().slideshower.isActive());
        QVERIFY(p.find<QWidget>("Image5")->isHidden());
        QVERIFY(p.find<QWidget>("Image6")->isHidden());
    }

    // A scenario's slide-show lines leave the timer running with the slide
    // show off; switching the slide show on keeps the countdown.
    void switchingTheSlideShowOnKeepsARunningCountdown() {
        TestProgram t;
        // The last two lines are the ones that count here: the slide show is off (0) and its
        // interval is 3 seconds. The timer is started all the same.
        t.write(QStringLiteral("game"), QStringLiteral("title.gmt"),
                QStringLiteral("Тест\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n"
                               "1.1\n0\n3\n"));
        t.write(QStringLiteral("game"), QStringLiteral("script.txt"), QStringLiteral("тек  x\n"));
        Program& program = t.startWithScenario("game");
        QTimer& slideshower = program.timers().slideshower;
        QVERIFY(slideshower.isActive());
        // Qt's default coarse timer may be off by 5 percent, which is 150 ms of 3000 and too much
        // for the bound checked below.
        QCOMPARE(slideshower.timerType(), Qt::PreciseTimer);
        QTest::qWait(300);
        program.gameWindow().popupMenu().onSlideShowChosen();
        QCOMPARE(program.game.slides.slideShow, 1);
        QVERIFY(slideshower.isActive());
        // After a wait of 300 ms at most 2750 may be left, which allows 50 ms of slack. Had the
        // menu entry restarted the timer, nearly the full 3000 would remain.
        QVERIFY(slideshower.remainingTime() <= 3000 - 250);
    }

    void leavingFullScreenPutsTheWindowBackWhereItStood() {
        Playing p(QStringLiteral("тек  x\n"));
        p.start();
        p.game->move(123, 77);
        // Read back instead of assumed to be (123, 77), as the window system may have placed the
        // window elsewhere.
        const QPoint before = p.game->pos();
        p.game->popupMenu().onFullScreenChosen();
        p.game->popupMenu().onFullScreenChosen();
        QCOMPARE(p.game->pos(), before);
    }

    // A line longer than the panel is wide keeps its whole text, ends in
    // "…" at the panel's edge and shows the rest as its tooltip.
    void aLongLineOfTheDebugPanelEndsAtItsEdge() {
        const QString line = QStringLiteral("тек  ") + QString(150, QChar(u'ж'));
        Playing p(line + QLatin1Char('\n'));
        p.start();
        p.game->toggleDebugPanel();
        // The labels are filled by this timer's tick, so one is delivered by hand instead of
        // waiting for it.
        fire(p.program->timers().shower);
        auto* shown = p.find<QLabel>("Label2");
        // The label keeps the whole line as its text; the shortening affects only what is drawn.
        QCOMPARE(shown->text(), QStringLiteral("Строка: ") + line);
        QVERIFY(shown->geometry().right() <= p.find<QWidget>("Panel3")->contentsRect().right());
        QCOMPARE(shown->toolTip(), shown->text());
        // The step label fits its place and so has no tooltip.
        QCOMPARE(p.find<QLabel>("Label1")->toolTip(), QString());
    }

    void theDebugPanelShowsStepLineAndState() {
        Playing p(QStringLiteral("тек  Первая\nтек  Вторая\n"));
        p.start();
        p.game->toggleDebugPanel();
        fire(p.program->timers().shower);
        QCOMPARE(p.find<QLabel>("Label1")->text(), QStringLiteral("Шаг: 0"));
        QCOMPARE(p.find<QLabel>("Label2")->text(), QStringLiteral("Строка: тек  Первая"));
        QCOMPARE(p.find<QLabel>("Label7")->text(),
                 QStringLiteral("tpos-0, nextp-0, nextpok-0, szslot-0, uslznach-0, uslnextpos-0"));
        p.game->onListingClicked();
        QVERIFY(!p.find<QWidget>("Panel6")->isHidden());
        QCOMPARE(p.find<QPlainTextEdit>("Memo3")->toPlainText(),
                 QStringLiteral("тек  Первая\nтек  Вторая"));
        // Replaces the listing with other text, so that the next check proves a refresh loads the
        // script's lines again and does not merely leave the box alone.
        p.find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("typed"));
        p.game->onRefreshListingClicked();
        QCOMPARE(p.find<QPlainTextEdit>("Memo3")->toPlainText(),
                 QStringLiteral("тек  Первая\nтек  Вторая"));
        p.game->onCloseListingClicked();
        QVERIFY(p.find<QWidget>("Panel6")->isHidden());
    }

    void onlyWebAndMailAddressesReachTheDesktop() {
        DesktopRecorder recorder;
        // "file" is caught as well, although nothing should arrive there: an address let through
        // by mistake is then recorded instead of being opened on the machine running the test.
        for (const char* scheme : {"http", "https", "mailto", "file"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
        }
        Playing p(QStringLiteral(
            "сйтн www.example.org\nсйтн file:///etc/passwd\nсйтн /usr/bin/xterm\n"
            "сйтн example.org/игра\nпчтн team@vkr-player.example.org\n"
            "пчтн a@b.ru?bcc=c@d.ru\nпчтн a@b.ru?subject=Из игры&body=Да\nтек  x\n"));
        p.start();
        // The recorder is a local object, so its handlers must be removed before it goes out of
        // scope.
        for (const char* scheme : {"http", "https", "mailto", "file"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
        QCOMPARE(recorder.opened, (QStringList{"http://www.example.org", "http://example.org/игра",
                                               "mailto:team@vkr-player.example.org",
                                               "mailto:a@b.ru?subject=Из игры&body=Да"}));
    }

    void aSaveCreatesTheFolderAndTheSlotAndStoresTheNames() {
        Playing p(QStringLiteral("тек  Перед сохранением\nсхр\nтек  После\n"));
        p.start();
        const QString saves = p.t.dir.path() + QStringLiteral("/scenaries/game/saves");
        QVERIFY(!QFileInfo::exists(saves));
        SlotsWindow& slotsWindow = p.program->slotsWindow();
        // Pressing Next runs the save command, which opens the slots window and blocks there, so
        // the callback has to be queued beforehand.
        QTimer::singleShot(0, &slotsWindow, [&] {
            slotsWindow.findChild<QLineEdit*>("Edit2")->setText(QString(35, QLatin1Char('n')));
            slotsWindow.onSaveClicked(2);
        });
        p.game->onNextClicked();
        // The save is not finished when the window closes: the file is written a little later from
        // the event loop, so the test waits up to two seconds for it.
        QVERIFY(QTest::qWaitFor(
            [&] { return QFileInfo::exists(saves + QStringLiteral("/sv2.gms")); }, 2000));
        QCOMPARE(slotsWindow.windowTitle(), QStringLiteral(" Сохранение"));
        QCOMPARE(p.program->game.saves.szslot, 2);
        // The slot names are indexed from 0 while szslot counts from 1, so slot 2 is index 1. Of
        // the 35 letters typed, 30 are kept.
        QCOMPARE(p.program->game.saves.slotNames[1].str(), std::string(30, 'n'));
        QVERIFY(p.t.dialogs.shown.contains(QStringLiteral("confirm: Сохранить игру.")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return p.t.dialogs.shown.contains(
                    QStringLiteral("message: Игра успешно сохранена"));
            },
            2000));

        // The load panel shows the stored names; an empty slot says so.
        QTimer::singleShot(0, &slotsWindow, [&] {
            QCOMPARE(slotsWindow.findChild<QLabel*>("Label4")->text(),
                     QString(30, QLatin1Char('n')));
            QCOMPARE(slotsWindow.findChild<QLabel*>("Label3")->text(), QStringLiteral("Слот 1"));
            // Slot 3 holds no save: a message says so and the window stays open, which is why slot
            // 2 can be loaded straight after it.
            slotsWindow.onLoadClicked(3);
            slotsWindow.onLoadClicked(2);
        });
        slotsWindow.open(vkr::SlotsWindowMode::Loading);
        QVERIFY(p.t.dialogs.shown.contains(
            QStringLiteral("message: Файл сохранения в этом слоте отсутствует.")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return p.t.dialogs.shown.contains(
                    QStringLiteral("message: Игра успешно загружена"));
            },
            2000));
        QCOMPARE(p.find<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Текст вопроса"));
    }

    void optionsAreWrittenInKeyOrderAndReadBack() {
        TestProgram t;
        const QString previous = QDir::currentPath();
        // config.ini is written to the current folder, so the program gets its own for this test,
        // and the old one is restored at the end.
        QDir::setCurrent(t.dir.path());
        Program& program = t.start();
        OptionsWindow& options = program.optionsWindow();
        options.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        options.findChild<QCheckBox*>("CheckBox4")->setChecked(true);
        options.onApplyClicked();
        QFile file(t.dir.path() + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An exact comparison, covering the order of the keys and the \r\n endings. The keys' odd
        // spellings belong to the file format: changing one would make existing files unreadable
        // for that setting. Only playmusic and transparendbuttond come from the two boxes changed
        // above.
        QCOMPARE(QString::fromLatin1(file.readAll()),
                 QStringLiteral("[config]\r\nplaymusic=0\r\nplaysound=1\r\nvalidatevers="
                                "0\r\ntransparendbuttond=1\r\n"
                                "fullscreen=0\r\nbitperpixel=32\r\nfreqency=85\r\n"));
        QVERIFY(
            program.gameWindow().clientArea().findChild<QToolButton*>("SpeedButton1")->autoRaise());
        QDir::setCurrent(previous);
    }

    void anUnknownDepthSelectsNothingAndTheFullScreenApplyOutsideFullScreenWritesNothing() {
        TestProgram t;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(t.dir.path());
        QFile file(t.dir.path() + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[config]\r\nbitperpixel=24\r\nfreqency=75\r\n");
        // Closed so that the bytes are on disk before the program reads them, and so that the same
        // object can be opened again for reading below.
        file.close();
        Program& program = t.start();
        OptionsWindow& options = program.optionsWindow();
        options.loadOptions();
        // The list has no entry for 24 bits, so nothing is selected, and Apply then falls back to
        // 16. The rate of 75 is in the list and is kept.
        QCOMPARE(options.findChild<QComboBox*>("ComboBox1")->currentText(), QString());
        QCOMPARE(options.findChild<QComboBox*>("ComboBox2")->currentText(),
                 QStringLiteral("75 hz"));
        options.onApplyFullScreenClicked();
        QCOMPARE(program.game.options.bitsPerPixel, 16);
        QCOMPARE(program.game.options.refreshRate, 75);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QVERIFY(t.dialogs.shown[0].startsWith(
            QStringLiteral("message: Для перехода в полноэкранный режим")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The settings in memory have changed but the file has not: outside full screen this
        // button only shows its message.
        QCOMPARE(file.readAll(), QByteArray("[config]\r\nbitperpixel=24\r\nfreqency=75\r\n"));
        QDir::setCurrent(previous);
    }

    void safeSoundWarnsOnEveryClick() {
        TestProgram t;
        Program& program = t.start();
        auto* box = program.optionsWindow().findChild<QCheckBox*>("CheckBox5");
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(program.game.options.safeSound, 1);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(program.game.options.safeSound, 0);
        QCOMPARE(t.dialogs.shown.size(), 2);
        // The second message belongs to the click that switches the option off, so the warning is
        // not limited to switching it on.
        QVERIFY(t.dialogs.shown[1].startsWith(
            QStringLiteral("message: ВНИМАНИЕ: Включайте эту опцию")));
    }
};

// The moc file included after it covers both Q_OBJECT classes declared here, the test and the
// desktop recorder.
QTEST_MAIN(GameWindowTest)
#include "game_window_test.moc"
