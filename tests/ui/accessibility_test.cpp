// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader finds in the game window: every control's name and
// role, the notifications that tell a new narration, a question with its
// answers, an item card and the name asked, and the focus that follows them.

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "accessibility.h"
#include "game_window.h"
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

// What goes out to screen readers, as "control: text": the alerts of the
// controls that show something new, and the notifications, as they show.
QStringList told;

// Installed as Qt's accessibility update handler by the story test below. It appends to told in
// the order the events arrive, so one list comparison checks both the texts and their sequence.
// Alerts are logged by object name, notifications by the name a reader would speak, and other
// events are dropped.
void recordTold(QAccessibleEvent* event) {
    QAccessibleInterface* control = event->accessibleInterface();
    if (event->type() == QAccessible::Alert) {
        told << control->object()->objectName() + QStringLiteral(": alert");
    } else if (event->type() == QAccessible::ObjectShow &&
               control->role() == QAccessible::Notification) {
        told << QStringLiteral("notification: ") + control->text(QAccessible::Name);
    }
}

}  // namespace

// Each test builds its own TestProgram, so none leans on windows another one left behind. The one
// thing shared is told, which the test that reads it clears first.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this once before the first test, so the fonts and the accessibility support are
    // in place before a window is created.
    void initTestCase() {
        installFonts();
        installAccessibility();
    }

    // QtTest runs this first and then calls the test of the same name once per row.
    void everyControlHasANameAndARole_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        // The control's object name doubles as the row's tag, so a failure names the control. The
        // role travels as an int, which QFETCH and QCOMPARE handle without registering the enum.
        const auto row = [](const char* control, const char* name, QAccessible::Role role) {
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name)
                                   << static_cast<int>(role);
        };
        row("Image1", "Фоновый рисунок", QAccessible::Graphic);
        row("Image4", "Рисунок поверх фона", QAccessible::Graphic);
        row("Image2", "Рисунок переднего плана", QAccessible::Graphic);
        row("SpeedButton2", "Вещи", QAccessible::Button);
        row("SpeedButton1", "ДАЛЕЕ", QAccessible::Button);  // the arrows are not spelled out
        row("Image5", "Слайд-шоу идёт", QAccessible::Graphic);
        row("Image6", "Слайд-шоу на паузе", QAccessible::Graphic);
        row("Memo1", "Повествование", QAccessible::EditableText);
        row("Panel1", "Вопрос", QAccessible::Grouping);
        row("RichEdit1", "Текст вопроса", QAccessible::EditableText);
        // This test writes no scenario, so no question has given the answer a text, and the name
        // expected is still the control's own.
        row("RadioButton1", "RadioButton1", QAccessible::RadioButton);
        row("Button1", "Ответить", QAccessible::Button);
        row("Panel2", "Ввод имени", QAccessible::Grouping);
        row("Label4", "Введите имя:", QAccessible::StaticText);
        row("Edit1", "Имя", QAccessible::EditableText);
        row("Button2", "Подтвердить имя", QAccessible::Button);
        row("Panel4", "Вещи", QAccessible::Grouping);
        row("ListBox1", "Список вещей", QAccessible::List);
        row("Panel5", "Карточка вещи", QAccessible::Grouping);
        row("Image3", "Рисунок вещи", QAccessible::Graphic);
        row("Label5", "Количество", QAccessible::StaticText);
        row("Label6", "Название вещи", QAccessible::StaticText);
        row("Memo2", "Описание вещи", QAccessible::EditableText);
        row("Bevel1", "Рамка над рисунком вещи", QAccessible::Border);
        row("Bevel2", "Рамка под рисунком вещи", QAccessible::Border);
        row("Panel3", "Отладка", QAccessible::Grouping);
        row("Button4", "Листинг", QAccessible::Button);
        row("Panel6", "Листинг сценария", QAccessible::Grouping);
        row("Memo3", "Текст сценария", QAccessible::EditableText);
        row("Button3", "Закрыть листинг", QAccessible::Button);
        row("Button5", "Обновить листинг", QAccessible::Button);
    }

    void everyControlHasANameAndARole() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        // A fresh program for every row, so the names are those of a game window where nothing has
        // been played yet.
        TestProgram t;
        Program& program = t.start();
        QWidget* widget = program.gameWindow().clientArea().findChild<QWidget*>(control);
        // QVERIFY returns from the test on failure, so a control that was renamed or removed is
        // reported here and the null pointer is not used below.
        QVERIFY(widget);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(spoken->role()), role);
    }

    // The other windows: the combo boxes labelled by what they choose, the
    // slots' rows and time lines by their slots, the version by its text;
    // a hidden launcher leaves no entry of its list that says it is focused.
    void theOtherWindowsNameTheirControls() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  Начало.\n"));
        Program& program = t.startWithScenario("game");
        // Qt keeps the interface it returns in its own cache, so the tests must not delete it.
        const auto spoken = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget);
        };
        // A combo box is tied to its caption by a relation instead of carrying the name itself.
        // Each relation is a pair whose first half is the labelling control. Without a relation
        // the result is an empty string, so the comparison fails with both texts printed instead
        // of reading from an empty list.
        const auto labelOf = [&](QWidget* widget) {
            const auto labels = spoken(widget)->relations(QAccessible::Label);
            return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
        };
        QWidget& options = program.optionsWindow();
        QCOMPARE(labelOf(options.findChild<QWidget*>("ComboBox1")),
                 QStringLiteral("Глубина цвета"));
        QCOMPARE(labelOf(options.findChild<QWidget*>("ComboBox2")),
                 QStringLiteral("Частота обновления"));
        QWidget& slotsWindow = program.slotsWindow();
        QCOMPARE(spoken(slotsWindow.findChild<QWidget*>("Panel4"))->text(QAccessible::Name),
                 QStringLiteral("Слот 2"));
        slotsWindow.show();
        // Several labels share this object name. findChildren returns them in child order, and the
        // first is expected to speak for slot 1.
        const QList<QLabel*> times = slotsWindow.findChildren<QLabel*>("SavedAt");
        QCOMPARE(spoken(times.first())->text(QAccessible::Name), QStringLiteral("Слот 1 пуст"));
        QCOMPARE(spoken(slotsWindow.findChild<QWidget*>("Button2"))->text(QAccessible::Description),
                 QStringLiteral("Слот 1 пуст"));
        slotsWindow.hide();
        LauncherWindow& launcher = program.launcher();
        QCOMPARE(spoken(launcher.findChild<QWidget*>("Label3"))->text(QAccessible::Name),
                 QStringLiteral("Версия (VKR v1.1)"));
        auto* list = launcher.findChild<QListWidget*>("ListBox1");
        launcher.show();
        // Gives the list a current entry while it is on screen, so that hiding the launcher has
        // something to take the focused state from.
        list->setCurrentRow(0);
        launcher.hide();
        QAccessibleInterface* entries = spoken(list);
        for (int i = 0; i < entries->childCount(); ++i)
            QVERIFY(!entries->child(i)->state().focused);
        launcher.show();
        QCOMPARE(list->currentRow(), 0);  // back as it was
    }

    // The caption is "Листать >>" and the name expected is "Листать": the arrows at the end are
    // left out, as in the row for "ДАЛЕЕ" above.
    void theNextButtonIsNamedByTheCaptionTheScenarioGivesIt() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("кнпн Листать >>\nтек  Дальше.\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        // The script has to run up to its first wait before the name is read, since it is the
        // script's first line that sets the caption.
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QWidget* next = program.gameWindow().clientArea().findChild<QWidget*>("SpeedButton1");
        QCOMPARE(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Name),
                 QStringLiteral("Листать"));
    }

    void theMainWindowsAreWindowsNamedByTheirCaptions() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("тек  Начало.\n"));
        Program& program = t.startWithScenario("game");
        QWidget* const windows[] = {&program.launcher(), &program.titleWindow(),
                                    &program.gameWindow()};
        for (QWidget* window : windows) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(window);
            QCOMPARE(static_cast<int>(spoken->role()), static_cast<int>(QAccessible::Window));
            // Checked before the names are compared, because an empty title and an empty name
            // would count as equal.
            QVERIFY(!window->windowTitle().isEmpty());
            QCOMPARE(spoken->text(QAccessible::Name), window->windowTitle());
        }
    }

    // The key is expected in the description, not in the name, so the name stays free for the
    // answer's text. All four answers are listed even though no question has been asked.
    void theAnswersAreOneGroupWithTheirKeysSaid() {
        TestProgram t;
        Program& program = t.start();
        QWidget& panel = *program.gameWindow().clientArea().findChild<QWidget*>("Panel1");
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&panel);
        QStringList answers;
        for (int i = 0; i < group->childCount(); ++i) {
            // The panel has children other than the answers, so they are picked by role. Their
            // order is kept, because it is the order in which a reader walks through them.
            if (group->child(i)->role() == QAccessible::RadioButton)
                answers << group->child(i)->text(QAccessible::Description);
        }
        QCOMPARE(answers, (QStringList{"Ответ 1, клавиша 1", "Ответ 2, клавиша 2",
                                       "Ответ 3, клавиша 3", "Ответ 4, клавиша 4"}));
    }

    // The texts of a run of script lines go out as one notification once the
    // window is active; the focus follows the story to the question and the
    // name field, and back to the narration.
    void theStoryIsToldAsItGoesAndTheFocusFollowsIt() {
        // The script shows two lines of text and waits, asks a question with two answers (the
        // dashes fill the unused places), asks for a name offering "Гость", and then shows
        // "Дальше.". The test stops there, so "Ещё." must not appear in told.
        TestProgram t;
        t.scenario(QStringLiteral("game"),
                   QStringLiteral("текн Над морем буря.\nдоб  Маяк не горит.\n"
                                  "выб  Куда пойти?\nНалево\nНаправо\n-\n-\n"
                                  "икм  дальше\nикм  дальше\nтек\nтек\n"
                                  "мет  дальше\nимя  Гость\nтек  Дальше.\nтек  Ещё.\n"));
        // One item: number 01, two held, named "Ключ". The card's notification at the end is put
        // together from this name, count and description.
        t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"),
                QStringLiteral(" 01       2 Ключ\nСтарый ключ.\n\n\n"));
        Program& program = t.startWithScenario("game");
        told.clear();
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);  // the bus has answered
        // The handler is process-wide and replaces the one before it. The old one is therefore
        // kept and put back as soon as the last notification has been counted.
        const auto previous = QAccessible::installUpdateHandler(recordTold);
        program.titleWindow().onStartClicked();
        GameWindow& game = program.gameWindow();
        // focusWidget() gives the child that has the focus within this window, whether or not the
        // window itself is the active one.
        const auto focused = [&game] { return game.focusWidget()->objectName(); };
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        // Shows that something does not happen, so it needs real time: a notification sent too
        // early gets a tenth of a second to arrive before the list is checked.
        QTest::qWait(100);
        QVERIFY(told.filter(QStringLiteral("notification")).isEmpty());  // not yet active
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        // Both lines of text were shown while the window was inactive, yet one notification is
        // expected, not two. The counts below go up by one with each step of the story, and
        // QTRY_COMPARE waits because the notifications need not be out when the calls return.
        QTRY_COMPARE(told.filter(QStringLiteral("notification")).size(), 1);
        game.onNextClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(focused(), QStringLiteral("RichEdit1"));
        QTRY_COMPARE(told.filter(QStringLiteral("notification")).size(), 2);
        // Opening the inventory over a pending question moves the focus to the list. Closing it
        // must give the focus back to the question, not to the narration.
        game.onInventoryClicked();
        QCOMPARE(focused(), QStringLiteral("ListBox1"));
        game.clientArea().findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
        QTRY_COMPARE(told.filter(QStringLiteral("notification")).size(), 3);
        game.onInventoryClicked();
        QCOMPARE(focused(), QStringLiteral("RichEdit1"));
        game.clientArea().findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        game.onChoiceOkClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(focused(), QStringLiteral("Edit1"));
        QTRY_COMPARE(told.filter(QStringLiteral("notification")).size(), 4);
        // The name is confirmed as it was offered, without typing, so the notification for the
        // field ends in "Гость".
        game.onNameOkClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        QCOMPARE(focused(), QStringLiteral("Memo1"));
        QTRY_COMPARE(told.filter(QStringLiteral("notification")).size(), 5);
        QAccessible::installUpdateHandler(previous);
        // Eleven entries, six alerts and five notifications. The narration alerts twice at the
        // start, once for each line, before the single notification that joins both texts; after
        // that, each alert is followed by its own notification.
        QCOMPARE(told, (QStringList{
                           "Memo1: alert",
                           "Memo1: alert",
                           "notification: Над морем буря. Маяк не горит.",
                           "Panel1: alert",
                           "notification: Вопрос: Куда пойти? Ответ 1: Налево. Ответ 2: "
                           "Направо.",
                           "Panel5: alert",
                           "notification: Ключ. Кол: 2. Старый ключ.",
                           "Panel2: alert",
                           "notification: Введите имя: Гость",
                           "Memo1: alert",
                           "notification: Дальше.",
                       }));
    }
};

// Provides main() with a QApplication. The moc file included after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
