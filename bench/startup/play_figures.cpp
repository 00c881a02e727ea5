// SPDX-License-Identifier: GPL-2.0-or-later
// Figures of play in the real windows:
//
//   vkr_play_figures lines          lines per second of a run of 1000 lines
//                                   that let the next follow, at the 3 ms tick
//   vkr_play_figures bare-lines     the same rate of a bare 3 ms periodic timer
//                                   writing into a text box: the reference
//   vkr_play_figures music FILE [--prepared]
//                                   milliseconds from the music line to the
//                                   first sound the audio device takes, the
//                                   audio module loaded at that line, or in
//                                   the background while the title window was
//                                   on screen (--prepared)
//
// The music figure needs SDL_AUDIODRIVER=disk, whose device writes what it
// plays into SDL_DISKAUDIOFILE.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "dialogs.h"
#include "interpreter/load.h"
#include "interpreter/screen.h"
#include "media_modules.h"
#include "program.h"
#include "scenario/text.h"
#include "title_window.h"

namespace {

constexpr int kLines = 1000;

class NoDialogs : public vkr::ui::Dialogs {
  public:
    void message(QWidget*, const QString&) override {}
    void errorReport(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void errorDialog(QWidget*, const QString&) override {}
    bool confirmOkCancel(QWidget*, const QString&) override { return false; }
    bool confirmYesNo(QWidget*, const QString&) override { return false; }
    QString chooseFileToSave(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

void writeCp1251(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const std::string bytes = vkr::utf8ToCp1251(text.toStdString());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Runs the event loop until the condition holds, checking it every millisecond.
void waitUntil(const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    poll.start(1);
    loop.exec();
}

// A scenario folder "play" in a program folder, with this script.
struct Scenario {
    QTemporaryDir folder;
    explicit Scenario(const QString& script) {
        const QString root = folder.path() + QStringLiteral("/scenaries/play/");
        writeCp1251(
            root + QStringLiteral("title.gmt"),
            QStringLiteral("Замер\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n0\n"
                           "1.1\n"));
        writeCp1251(root + QStringLiteral("script.txt"), script);
    }
    QString programFolder() const { return folder.path() + QLatin1Char('/'); }
};

struct Playing {
    NoDialogs dialogs;
    vkr::ui::MediaModules media{QCoreApplication::applicationDirPath() +
                                QStringLiteral("/modules/")};
    vkr::ui::Program program;
    explicit Playing(const Scenario& scenario) : program(scenario.programFolder(), dialogs, media) {
        program.game.scenario.scenarioFolder = "play";
        vkr::loadScenario(program.game, program.screen());
    }
};

int lineRate() {
    QString script;
    for (int line = 1; line < kLines; ++line)
        script += QStringLiteral("текн Строка %1\n").arg(line);
    script += QStringLiteral("тек  Конец\n");
    const Scenario scenario(script);
    Playing playing(scenario);
    QElapsedTimer clock;
    clock.start();
    playing.program.titleWindow().onStartClicked();
    waitUntil([&] { return !playing.program.timers().stepping(); });
    std::printf("lines per second: %.0f\n", kLines * 1000.0 / clock.elapsed());
    return 0;
}

int bareLineRate() {
    QPlainTextEdit box;
    box.resize(400, 90);
    box.show();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    int lines = 0;
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
        box.setPlainText(QStringLiteral("Строка %1").arg(++lines));
        if (lines == kLines) tick.stop();
    });
    QElapsedTimer clock;
    clock.start();
    tick.start(3);
    waitUntil([&] { return !tick.isActive(); });
    std::printf("lines per second: %.0f\n", kLines * 1000.0 / clock.elapsed());
    return 0;
}

int firstMusic(const QString& file, bool prepared) {
    const QString output = qEnvironmentVariable("SDL_DISKAUDIOFILE");
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QStringLiteral("disk") || output.isEmpty()) {
        std::fprintf(stderr, "the music figure needs SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE\n");
        return 2;
    }
    QFile::remove(output);
    const Scenario scenario(QStringLiteral("муз  ") + QFileInfo(file).fileName() +
                            QStringLiteral("\n"));
    QFile::copy(file, scenario.folder.path() + QStringLiteral("/scenaries/play/") +
                          QFileInfo(file).fileName());
    Playing playing(scenario);
    if (prepared) {
        playing.program.screen().desktop().showTitleScreen();
        waitUntil([clock = QElapsedTimer()]() mutable {
            if (!clock.isValid()) clock.start();
            return clock.elapsed() >= 1000;  // the player reads the title window
        });
    }
    // The device plays silence (zero bytes) from its opening on.
    QFile played(output);
    qint64 checked = 0;
    const auto soundPlayed = [&] {
        if (!played.isOpen() && !played.open(QIODevice::ReadOnly)) return false;
        played.seek(checked);
        const QByteArray bytes = played.readAll();
        checked += bytes.size();
        return bytes.count('\0') != bytes.size();
    };
    soundPlayed();
    QElapsedTimer clock;
    clock.start();
    playing.program.titleWindow().onStartClicked();
    waitUntil(soundPlayed);
    std::printf("first sound: %lld ms\n", static_cast<long long>(clock.elapsed()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QStringLiteral("lines")) return lineRate();
    if (what == QStringLiteral("bare-lines")) return bareLineRate();
    if (what == QStringLiteral("music") && argc > 2) {
        const bool prepared = argc > 3 && QString::fromLocal8Bit(argv[3]) == "--prepared";
        return firstMusic(QString::fromLocal8Bit(argv[2]), prepared);
    }
    std::fprintf(stderr, "usage: vkr_play_figures lines | bare-lines | music FILE [--prepared]\n");
    return 2;
}
