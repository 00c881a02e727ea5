// SPDX-License-Identifier: GPL-2.0-or-later
// Reading aloud, heard by a recording speaker: off until chosen, each new
// narration and each question with its answers said, the choice kept in
// config.ini's own section; the entry disabled, saying why, with nothing
// that can speak, and a speech server that never answers holding up nothing.
// Run it with no speech server of the user's to find (tests/isolated.sh).

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <cstring>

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

// Listens where speech-dispatcher would, on the test's own runtime folder,
// and never answers: connections are taken by the system, never read.
class SilentSpeechServer {
  public:
    SilentSpeechServer() {
        const QString folder =
            qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/speech-dispatcher");
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/speechd.sock"));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ||
            path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        ::unlink(path.constData());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 16) != 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    ~SilentSpeechServer() {
        if (socket_ >= 0) ::close(socket_);
    }
    bool listening() const { return socket_ >= 0; }

  private:
    int socket_ = -1;
};

// The program's config.ini is the one of the folder it runs in.
struct InItsFolder {
    QString previous = QDir::currentPath();
    explicit InItsFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~InItsFolder() { QDir::setCurrent(previous); }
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
        const InItsFolder inItsFolder(t.dir.path());
        RecordingSpeaker speaker;
        t.media.speech.useSpeaker(&speaker);
        t.scenario(
            QStringLiteral("game"),
            QStringLiteral("тек  Не прочитано.\nтекн Над морем буря.\nдоб  Маяк не горит.\n"
                           "мес  Табличка у двери.\nвыб  Куда пойти?\nНалево\nНаправо\n-\n-\n"));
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
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        game.onNextClicked();
        QVERIFY(vkr::ui::test::runUntilWaiting(program));
        // Both texts of one step said, a box's text too; what is unsaid
        // dropped when the player goes on, or closes the box.
        QCOMPARE(speaker.said,
                 (QStringList{"(stop)", "Над морем буря.", "Маяк не горит.", "(stop)",
                              "Табличка у двери.", "(stop)", "(stop)",
                              "Вопрос: Куда пойти? Ответ 1: Налево. Ответ 2: Направо."}));
        QFile config(t.dir.path() + QStringLiteral("/config.ini"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), QByteArray("[player]\r\nspeech=1\r\n"));

        readAloudEntry(game)->trigger();
        QCOMPARE(speaker.said.last(), QStringLiteral("(stop)"));
    }

    void withNothingThatSpeaksTheEntryIsDisabledAndSaysWhy() {
        TestProgram t(QStringLiteral("/nonexistent/libvkr-speech.so"));
        const InItsFolder inItsFolder(t.dir.path());
        Program& program = t.start();
        program.chooseReadingAloud(true);
        QAction* entry = readAloudEntry(program.gameWindow());
        QTRY_COMPARE(entry->toolTip(), QString::fromUtf8(vkr::text::kNoSpeechModule));
        QVERIFY(!entry->isEnabled());
        QVERIFY(!entry->isChecked());
        QCOMPARE(entry->text(), QStringLiteral("Читать вслух (нет модуля чтения вслух)"));
    }

    // A speech server that takes the connection and never answers (a stale
    // one): the engine never starts, and the menu opens at once all the same.
    void aSpeechServerThatNeverAnswersHoldsNothingUp() {
        const SilentSpeechServer server;
        QVERIFY2(server.listening(), "the test's speech server did not start");
        TestProgram t(QStringLiteral(VKR_MODULE_FOLDER "/libvkr-speech.so"),
                      std::chrono::milliseconds(300));
        Program& program = t.start();
        GameWindow& game = program.gameWindow();
        game.show();
        QElapsedTimer opening;
        opening.start();
        game.popupMenu().popup(game.mapToGlobal(QPoint(10, 10)));
        const qint64 opened = opening.elapsed();
        qInfo("the menu opened in %lld ms", opened);
        QVERIFY(game.popupMenu().isVisible());
        QVERIFY(opened < 300);  // before the engine was given up: nothing waited for it
        QAction* entry = game.findChild<QAction*>("ReadAloud");
        QVERIFY(!entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("Читать вслух (синтезатор речи запускается…)"));
        QTRY_COMPARE(entry->toolTip(), QString::fromUtf8(vkr::text::kSpeechNotAnswering));
        QVERIFY(!entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("Читать вслух (синтезатор речи не отвечает)"));
        game.popupMenu().hide();
    }
};

QTEST_MAIN(SpeechTest)
#include "speech_test.moc"
