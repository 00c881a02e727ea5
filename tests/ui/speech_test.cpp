// Reading aloud, heard by a recording speaker: off until chosen, each new
// narration and each question with its answers said, the choice kept in
// config.ini's own section, and the entry disabled, saying why, with
// nothing that can speak.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

#include "game_menu.h"
#include "game_window.h"
#include "interpreter/load.h"
#include "look.h"
#include "speech/speech_messages.h"
#include "title_window.h"
#include "ui_support.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

class RecordingSpeaker : public vkr::Speaker {
  public:
    QStringList said;
    void say(const QString& text) override { said << text; }
    void stop() override { said << QStringLiteral("(stop)"); }
};

QAction* readAloudEntry(GameWindow& game) {
    QMetaObject::invokeMethod(&game.popupMenu(), "aboutToShow", Qt::DirectConnection);
    return game.findChild<QAction*>("ReadAloud");
}

}  // namespace

class SpeechTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { installFonts(); }

    void theStoryIsReadAloudOnceTheEntryIsTicked() {
        TestProgram t;
        const struct InItsFolder {
            QString previous = QDir::currentPath();
            explicit InItsFolder(const QString& folder) { QDir::setCurrent(folder); }
            ~InItsFolder() { QDir::setCurrent(previous); }
        } inItsFolder(t.dir.path());
        RecordingSpeaker speaker;
        t.media.speech.useSpeaker(&speaker);
        t.scenario(QStringLiteral("game"),
                   QStringLiteral("тек  Не прочитано.\nтекн Над морем буря.\nдоб  Маяк не горит.\n"
                                  "выб  Куда пойти?\nНалево\nНаправо\n-\n-\n"));
        Program& program = t.startWithScenario("game");
        program.titleWindow().onStartClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        GameWindow& game = program.gameWindow();
        QAction* entry = readAloudEntry(game);
        QVERIFY(entry->isEnabled());
        QVERIFY(!entry->isChecked());
        QVERIFY(speaker.said.isEmpty());

        entry->trigger();
        game.onNextClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        game.onNextClicked();
        QCOMPARE(speaker.said,
                 (QStringList{"Над морем буря.", "Маяк не горит.",
                              "Вопрос: Куда пойти? Ответ 1: Налево. Ответ 2: Направо."}));
        QFile config(t.dir.path() + QStringLiteral("/config.ini"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), QByteArray("[player]\r\nspeech=1\r\n"));

        readAloudEntry(game)->trigger();
        QCOMPARE(speaker.said.last(), QStringLiteral("(stop)"));
    }

    void withNothingThatSpeaksTheEntryIsDisabledAndSaysWhy() {
        TestProgram t;
        t.media.speech = SpeechOnDemand(QStringLiteral("/nonexistent/libvkr-speech.so"));
        Program& program = t.start();
        QAction* entry = readAloudEntry(program.gameWindow());
        QVERIFY(!entry->isEnabled());
        QCOMPARE(entry->toolTip(), QString::fromUtf8(vkr::text::kNoSpeechModule));
    }
};

QTEST_MAIN(SpeechTest)
#include "speech_test.moc"
