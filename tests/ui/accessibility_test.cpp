// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader finds in the game window: every control's name and
// role, and the alerts that announce a new narration, a question with its
// answers and an item card.

#include <QAccessible>
#include <QListWidget>
#include <QTest>

#include "accessibility.h"
#include "game_window.h"
#include "interpreter/load.h"
#include "launcher_window.h"
#include "look.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// The alerts sent, as "control: what it says".
QStringList alerts;

void recordAlert(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Alert) return;
    QAccessibleInterface* control = event->accessibleInterface();
    alerts << control->object()->objectName() + QStringLiteral(": ") +
                  control->text(QAccessible::Description);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        installFonts();
        installAccessibility();
    }

    void everyControlHasANameAndARole_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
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
        TestProgram t;
        Program& program = t.start();
        QWidget* widget = program.gameWindow().clientArea().findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(spoken->role()), role);
    }

    void theNextButtonIsNamedByTheCaptionTheScenarioGivesIt() {
        TestProgram t;
        t.scenario(QStringLiteral("game"), QStringLiteral("кнпн Листать >>\nтек  Дальше.\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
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
            QVERIFY(!window->windowTitle().isEmpty());
            QCOMPARE(spoken->text(QAccessible::Name), window->windowTitle());
        }
    }

    void theAnswersAreOneGroupWithTheirKeysSaid() {
        TestProgram t;
        Program& program = t.start();
        QWidget& panel = *program.gameWindow().clientArea().findChild<QWidget*>("Panel1");
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&panel);
        QStringList answers;
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->role() == QAccessible::RadioButton)
                answers << group->child(i)->text(QAccessible::Description);
        }
        QCOMPARE(answers, (QStringList{"Ответ 1, клавиша 1", "Ответ 2, клавиша 2",
                                       "Ответ 3, клавиша 3", "Ответ 4, клавиша 4"}));
    }

    // The question takes the focus, as the name field does, so that a screen
    // reader, which reads what has the focus, reads it.
    void aNarrationAQuestionAndAnItemCardAreAnnounced() {
        TestProgram t;
        t.scenario(QStringLiteral("game"),
                   QStringLiteral("текн Над морем буря.\nдоб  Маяк не горит.\n"
                                  "выб  Куда пойти?\nНалево\nНаправо\n-\n-\n"));
        t.write(QStringLiteral("game"), QStringLiteral("inventory.gmt"),
                QStringLiteral(" 01       2 Ключ\nСтарый ключ.\n\n\n"));
        Program& program = t.startWithScenario("game");
        alerts.clear();
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);  // the bus has answered
        const auto previous = QAccessible::installUpdateHandler(recordAlert);
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        program.gameWindow().onNextClicked();
        QCOMPARE(program.gameWindow().focusWidget(),
                 program.gameWindow().clientArea().findChild<QWidget*>("RichEdit1"));
        program.gameWindow().onInventoryClicked();
        program.gameWindow().clientArea().findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
        QAccessible::installUpdateHandler(previous);
        QCOMPARE(alerts, (QStringList{
                             "Memo1: Над морем буря.",
                             "Memo1: Маяк не горит.",
                             "Panel1: Вопрос: Куда пойти? Ответ 1: Налево. Ответ 2: Направо.",
                             "Panel5: Ключ. Кол: 2. Старый ключ.",
                         }));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
