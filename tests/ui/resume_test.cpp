// SPDX-License-Identifier: GPL-2.0-or-later
// Never losing one's place in the windows: «Продолжить» on the title window,
// the window «История», back to the last question, the slots' dates and the
// question before one is overwritten, and the autosave's check box.

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "game_menu.h"
#include "game_window.h"
#include "history_window.h"
#include "interpreter/load.h"
#include "look.h"
#include "options_window.h"
#include "picture_view.h"
#include "slots_window.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

const QString kScript = QStringLiteral(
    "тек  На берегу стоит маяк.\n"
    "выб  Куда пойти?\n"
    "К маяку\n"
    "Домой\n"
    "-\n"
    "-\n"
    "тек  Вы у двери маяка.\n"
    "тек  Вы дома.\n"
    "-\n"
    "-\n"
    "мет  продолжение\n"
    "выб  Постучать?\n"
    "Да\n"
    "Нет\n"
    "-\n"
    "-\n"
    "тек  Дверь открывает смотритель.\n"
    "тек  Никто не открывает.\n"
    "-\n"
    "-\n"
    "мет  продолжение\n"
    "доб  Он зовёт вас внутрь.\n"
    "кон\n");

QPlainTextEdit* narration(Program& program) {
    return program.gameWindow().clientArea().findChild<QPlainTextEdit*>("Memo1");
}

void next(Program& program) {
    program.gameWindow().onNextClicked();
    QVERIFY(vkr::ui::test::runUntilWaiting(program));
}

void answer(Program& program, const char* button) {
    program.gameWindow().clientArea().findChild<QRadioButton*>(button)->setChecked(true);
    program.gameWindow().onChoiceOkClicked();
    QVERIFY(vkr::ui::test::runUntilWaiting(program));
}

// Started and played to the second question, answered.
void playToTheSecondAnswer(Program& program) {
    program.titleWindow().onStartClicked();
    QVERIFY(vkr::ui::test::runUntilWaiting(program));
    next(program);
    answer(program, "RadioButton1");
    next(program);
    answer(program, "RadioButton1");
}

void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A scenario whose title hides the inventory button (line 10) and whose
// script gives the window a look of its own, clears the picture it showed
// and asks a question; its second scene asks another in the dark style.
void writeLookingScenario(TestProgram& t) {
    t.write(QStringLiteral("game"), QStringLiteral("title.gmt"),
            QStringLiteral("Тест\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n1\n1.1\n"));
    QImage hero(40, 30, QImage::Format_RGB32);
    hero.fill(Qt::red);
    hero.save(t.dir.path() + QStringLiteral("/scenaries/game/hero.bmp"));
    t.write(QStringLiteral("game"), QStringLiteral("script.txt"),
            QStringLiteral("кнпн Далее >>\nшрфн Times New Roman\nцвфн clNavy\nинвн 1\n"
                           "карн hero.bmp\nочкн\nтек  Первая сцена.\nвыб  Куда?\nСюда\nТуда\n-\n-\n"
                           "сцн  second.txt\nсцн  second.txt\n-\n-\n"));
    t.write(QStringLiteral("game"), QStringLiteral("second.txt"),
            QStringLiteral("стлн 1\nтек  Вторая сцена.\nвыб  Дальше?\nДа\nНет\n-\n-\n"
                           "тек  Да.\nтек  Нет.\n-\n-\n"));
}

QString readUtf8(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs `inside` once the modal window has opened, then closes it.
template <class Inside>
void whileOpen(SlotsWindow& window, Inside inside) {
    QTimer::singleShot(0, &window, [&window, inside] {
        inside();
        if (window.isVisible()) window.reject();
    });
}

}  // namespace

class ResumeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { installFonts(); }

    // Played to the second answer, the game window closed; a new program
    // shows «Продолжить», which brings the game back as it was left, and a
    // recording of the new program says how it started.
    void continueResumesWhereTheGameWindowWasClosed() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        Program& first = t.startWithScenario("game");
        playToTheSecondAnswer(first);
        QCOMPARE(narration(first)->toPlainText(), QStringLiteral("Дверь открывает смотритель."));
        first.gameWindow().close();
        QVERIFY(first.ending());

        Program& program = t.startWithScenario("game");
        TitleWindow& title = program.titleWindow();
        activate(title);
        auto* button = t.find<QPushButton>(title, "ContinueButton");
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Продолжить"));
        QVERIFY(button->geometry().intersected({80, 64, 129, 89}).isEmpty());
        const QString recording = t.dir.path() + QStringLiteral("/continued.acts");
        QVERIFY(program.recordInto(recording));
        t.dialogs.shown.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!title.isVisible());
        QVERIFY(program.gameWindow().isVisible());
        QCOMPARE(background(&program.gameWindow()), QColor(Qt::black));
        QCOMPARE(t.dialogs.shown, QStringList());  // none of a slot's load boxes
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("Дверь открывает смотритель."));
        QVERIFY(!program.timers().obrab.isActive());
        next(program);
        QCOMPARE(narration(program)->toPlainText(),
                 QStringLiteral("Дверь открывает смотритель.\nОн зовёт вас внутрь."));
        // The note, then the first act (after its time, when a millisecond passed).
        QVERIFY(readUtf8(recording).contains(QRegularExpression(
            QStringLiteral("# Игра продолжена с автозаписи: её действия повторит только\n"
                           "# vkr-walk --continue ПАПКА_СЦЕНАРИЯ ЭТОТ_ФАЙЛ с той же автозаписью.\n"
                           "(time \\d+\n)?next\n"))));
    }

    // Everything the player saw comes back, not the look of a fresh window:
    // the caption, the font and colours, the inventory button the script
    // showed, the picture it cleared, the dark style of the second scene.
    void continueBringsBackTheLookThePlayerSaw() {
        TestProgram t;
        writeLookingScenario(t);
        Program& first = t.startWithScenario("game");
        first.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(first));
        next(first);
        answer(first, "RadioButton1");
        QCOMPARE(narration(first)->toPlainText(), QStringLiteral("Вторая сцена."));
        first.gameWindow().close();

        Program& program = t.startWithScenario("game");
        TitleWindow& title = program.titleWindow();
        activate(title);
        t.dialogs.shown.clear();
        QTest::mouseClick(t.find<QPushButton>(title, "ContinueButton"), Qt::LeftButton);
        QCOMPARE(t.dialogs.shown, QStringList());
        QWidget& area = program.gameWindow().clientArea();
        QCOMPARE(area.findChild<QToolButton*>("SpeedButton1")->text(), QStringLiteral("Далее >>"));
        QCOMPARE(narration(program)->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(background(narration(program)), QColor(Qt::black));
        QCOMPARE(background(area.findChild<QWidget*>("Panel1")), QColor(Qt::black));
        QVERIFY(!area.findChild<QWidget*>("SpeedButton2")->isHidden());
        QCOMPARE(area.findChild<PictureView*>("Image2")->image().size(), QSize(5, 5));
    }

    // Back across the scene switch: the first scene's look, not the second's.
    void backToTheQuestionBringsBackItsLook() {
        TestProgram t;
        writeLookingScenario(t);
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        next(program);
        answer(program, "RadioButton1");
        QWidget& area = program.gameWindow().clientArea();
        QCOMPARE(background(area.findChild<QWidget*>("Panel1")), QColor(Qt::black));
        program.gameWindow().popupMenu().onBackChosen();
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("Первая сцена."));
        QCOMPARE(background(area.findChild<QWidget*>("Panel1")), toQColor(14668501));
        QCOMPARE(background(area.findChild<QWidget*>("Panel2")), toQColor(14668501));
        QCOMPARE(background(narration(program)), toQColor(0x800000));  // clNavy
        QCOMPARE(area.findChild<QToolButton*>("SpeedButton1")->text(), QStringLiteral("Далее >>"));
        QVERIFY(!area.findChild<QWidget*>("SpeedButton2")->isHidden());
    }

    void continueIsHiddenWithoutAnAutosaveOrWithItSwitchedOff() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        Program& program = t.startWithScenario("game");
        activate(program.titleWindow());
        QVERIFY(!t.find<QPushButton>(program.titleWindow(), "ContinueButton")->isVisible());
        t.write(QStringLiteral("game"), QStringLiteral("saves/auto.gms"), QStringLiteral("0\n"));
        program.game.player.autosave = false;
        program.titleWindow().hide();
        activate(program.titleWindow());
        QVERIFY(!t.find<QPushButton>(program.titleWindow(), "ContinueButton")->isVisible());
    }

    void anAutosaveThatDoesNotReadLeavesTheTitleWindow() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        t.write(QStringLiteral("game"), QStringLiteral("saves/auto.gms"), QStringLiteral("x\n"));
        Program& program = t.startWithScenario("game");
        activate(program.titleWindow());
        t.dialogs.shown.clear();
        QTest::mouseClick(t.find<QPushButton>(program.titleWindow(), "ContinueButton"),
                          Qt::LeftButton);
        QCOMPARE(t.dialogs.shown, QStringList{"error: Invalid numeric input"});
        QVERIFY(program.titleWindow().isVisible());
        QVERIFY(!program.gameWindow().isVisible());
    }

    // Ctrl+H opens the story, read-only and selectable, at its end;
    // "Сохранить…" writes it where the file dialog says, in UTF-8.
    void theHistoryWindowShowsTheStoryAndSavesIt() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        Program& program = t.startWithScenario("game");
        playToTheSecondAnswer(program);
        for (int i = 0; i < 40; ++i)
            program.game.history.narrationAppended("строка " + std::to_string(i));
        activate(program.gameWindow());
        QTest::keyClick(&program.gameWindow(), Qt::Key_H, Qt::ControlModifier);
        HistoryWindow& history = program.historyWindow();
        QVERIFY(history.isVisible());
        QCOMPARE(history.windowTitle(), QStringLiteral("История"));
        auto* story = history.findChild<QPlainTextEdit*>("Story");
        QVERIFY(story->isReadOnly());
        QVERIFY(story->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(story->toPlainText().startsWith(
            QStringLiteral("На берегу стоит маяк.\n\nКуда пойти?\n> К маяку\n\nВы у двери маяка."
                           "\n\nПостучать?\n> Да\n\nДверь открывает смотритель.\nстрока 0\n")));
        QVERIFY(story->verticalScrollBar()->maximum() > 0);
        QCOMPARE(story->verticalScrollBar()->value(), story->verticalScrollBar()->maximum());

        const QString file = t.dir.path() + QStringLiteral("/история.txt");
        t.dialogs.shown.clear();
        t.dialogs.chosenFiles << file;
        QTest::mouseClick(history.findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QVERIFY(t.dialogs.shown[0].startsWith(QStringLiteral("save file: Сохранить историю, ")));
        QCOMPARE(t.dialogs.over, QStringList{"HistoryWindow"});
        QCOMPARE(readUtf8(file), story->toPlainText() + QLatin1Char('\n'));
        // Cancelled, the dialog writes nothing.
        QFile::remove(file);
        QTest::mouseClick(history.findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
        QVERIFY(!QFile::exists(file));
        QTest::keyClick(story, Qt::Key_Escape);
        QVERIFY(!history.isVisible());
    }

    // A failed autosave shows no box: the debug panel tells it, and the
    // play goes on.
    void aFailedAutosaveIsToldQuietly() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        t.write(QStringLiteral("game"), QStringLiteral("saves"), QStringLiteral("not a folder"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        next(program);
        answer(program, "RadioButton1");
        QVERIFY(t.dialogs.shown.isEmpty());
        auto* status = program.gameWindow().findChild<QLabel*>("AutosaveStatus");
        QCOMPARE(status->parentWidget()->objectName(), QStringLiteral("Panel3"));
        QVERIFY(status->toolTip().startsWith(QStringLiteral("Не удалось записать файл")));
        QVERIFY(!status->text().isEmpty());
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("Вы у двери маяка."));
    }

    // Ctrl+Z (and the menu entry) goes back to the question, enabled only
    // while there is one to go back to.
    void backReturnsToTheLastQuestion() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        Program& program = t.startWithScenario("game");
        GameWindow& g = program.gameWindow();
        auto* back = g.findChild<QAction*>("BackToQuestion");
        QCOMPARE(back->text(), QStringLiteral("Назад к вопросу"));
        QCOMPARE(back->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(g.findChild<QAction*>("History")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QVERIFY(!back->isEnabled());
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        next(program);
        QVERIFY(!back->isEnabled());
        answer(program, "RadioButton2");
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("Вы дома."));
        QVERIFY(back->isEnabled());
        activate(g);
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(g.isChoiceShown());
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("На берегу стоит маяк."));
        QVERIFY(!g.clientArea().findChild<QWidget*>("SpeedButton1")->isEnabled());
        QVERIFY(!program.timers().obrab.isActive());
        QVERIFY(!back->isEnabled());
        answer(program, "RadioButton1");
        QCOMPARE(narration(program)->toPlainText(), QStringLiteral("Вы у двери маяка."));
        // In full screen the key works where the focus is, inside the stage.
        g.popupMenu().onFullScreenChosen();
        activate(g);
        narration(program)->setFocus();
        QTest::keyClick(narration(program), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(g.isChoiceShown());
        g.popupMenu().onFullScreenChosen();
    }

    // Saving into a slot that holds a game asks first; Cancel arms nothing
    // and leaves the window open.
    void overwritingASlotAsksFirst() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        t.write(QStringLiteral("game"), QStringLiteral("saves/sv2.gms"), QStringLiteral("0\n"));
        t.write(QStringLiteral("game"), QStringLiteral("saves/info.gmt"),
                QStringLiteral("Первый\nУтро\nТретий\n"));
        Program& program = t.startWithScenario("game");
        SlotsWindow& slotsWindow = program.slotsWindow();
        bool stayedOpen = false;
        t.dialogs.answers << false;
        whileOpen(slotsWindow, [&] {
            slotsWindow.onSaveClicked(2);
            stayedOpen = slotsWindow.isVisible();
        });
        slotsWindow.open(vkr::SlotsWindowMode::Saving);
        QCOMPARE(t.dialogs.shown, QStringList{"confirm: Перезаписать сохранение «Утро»?"});
        QCOMPARE(t.dialogs.over, QStringList{"TForm4"});
        QVERIFY(stayedOpen);
        QVERIFY(!program.timers().savegame.isActive());
        QCOMPARE(program.game.saves.szslot, 0);
        // OK goes on as the Save button always did.
        whileOpen(slotsWindow, [&] { slotsWindow.onSaveClicked(2); });
        slotsWindow.open(vkr::SlotsWindowMode::Saving);
        QCOMPARE(program.game.saves.szslot, 2);
        QVERIFY(program.timers().savegame.isActive());
        program.timers().savegame.stop();
    }

    // Each slot that holds a game tells when it was saved: in the load panel
    // in a line under its name in the windows' font, in the save panel by its
    // button and its field; the Part's controls stay where they are.
    void theSlotsSayWhenTheyWereSaved() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), kScript);
        t.write(QStringLiteral("game"), QStringLiteral("saves/sv2.gms"), QStringLiteral("0\n"));
        QFile saved(t.dir.path() + QStringLiteral("/scenaries/game/saves/sv2.gms"));
        QVERIFY(saved.open(QIODevice::ReadWrite));
        QVERIFY(saved.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                  QFileDevice::FileModificationTime));
        saved.close();
        Program& program = t.startWithScenario("game");
        SlotsWindow& slotsWindow = program.slotsWindow();
        for (const auto mode : {vkr::SlotsWindowMode::Loading, vkr::SlotsWindowMode::Saving}) {
            QStringList times;
            whileOpen(slotsWindow, [&] {
                for (const char* row : {"Panel3", "Panel4", "Panel5"}) {
                    auto* line =
                        slotsWindow.findChild<QWidget*>(row)->findChild<QLabel*>("SavedAt");
                    times << line->text();
                    QCOMPARE(line->font().pixelSize(), 11);
                }
                for (const char* button : {"Button5", "Button6", "Button7"})
                    times << slotsWindow.findChild<QPushButton*>(button)->toolTip();
                times << slotsWindow.findChild<QLineEdit*>("Edit2")->toolTip();
            });
            slotsWindow.open(mode);
            QCOMPARE(times,
                     (QStringList{"", "05.03.2024 14:07", "", "", "Сохранено 05.03.2024 14:07", "",
                                  "Сохранено 05.03.2024 14:07"}));
        }
        QWidget* row = slotsWindow.findChild<QWidget*>("Panel4");
        QCOMPARE(row->findChild<QLabel*>("Label4")->geometry(), QRect(8, 8, 170, 16));
        QCOMPARE(row->findChild<QPushButton*>("Button3")->geometry(), QRect(184, 8, 65, 17));
        QWidget* saveRow = slotsWindow.findChild<QWidget*>("Panel7");
        QCOMPARE(saveRow->geometry(), QRect(8, 64, 257, 33));
        QCOMPARE(saveRow->findChild<QWidget*>("Edit2")->geometry(), QRect(8, 5, 153, 21));
        QCOMPARE(saveRow->findChild<QPushButton*>("Button6")->geometry(), QRect(184, 8, 65, 17));
    }

    // The menu's «Автозапись», ticked at start; cleared, it goes to
    // config.ini's own section, and the Part's section is not written.
    void theAutosaveEntryGoesToItsOwnSection() {
        TestProgram t;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(t.dir.path());
        Program& program = t.start();
        GameMenu& menu = program.gameWindow().popupMenu();
        auto* entry = menu.findChild<QAction*>("Autosave");
        QVERIFY(entry->isChecked());
        QCOMPARE(entry->text(), QStringLiteral("Автозапись"));
        entry->trigger();
        QCOMPARE(program.game.player.autosave, std::optional<bool>(false));
        QFile file(t.dir.path() + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()), QStringLiteral("[player]\r\nautosave=0\r\n"));
        QVERIFY(!entry->isChecked());
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(ResumeTest)
#include "resume_test.moc"
