// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers for the window tests: boxes answered by the test, and a program
// folder with scenarios written from UTF-8 text.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "dialogs.h"
#include "interpreter/load.h"
#include "interpreter/screen.h"
#include "media_modules.h"
#include "program.h"
#include "scenario/text.h"

namespace vkr::ui::test {

// Records every box as "kind: text", and the object name of the window it
// sits over, and answers confirmations from a queue (OK/Yes when empty) and
// the file dialog from another (cancelled when empty).
class ScriptedDialogs : public Dialogs {
  public:
    QStringList shown;
    QStringList over;
    QList<bool> answers;
    QStringList chosenFiles;

    void message(QWidget* parent, const QString& text) override {
        heard(text, [&] { return record(parent, QStringLiteral("message: ") + text); });
    }
    void errorReport(QWidget* parent, const QString& text) override {
        heard(text, [&] { return record(parent, QStringLiteral("error: ") + text); });
    }
    void errorDialog(QWidget* parent, const QString& text) override {
        heard(text, [&] { return record(parent, QStringLiteral("error dialog: ") + text); });
    }
    bool confirmOkCancel(QWidget* parent, const QString& text) override {
        return heard(text, [&] { return answer(parent, QStringLiteral("confirm: ") + text); });
    }
    bool confirmYesNo(QWidget* parent, const QString& text) override {
        return heard(text, [&] { return answer(parent, QStringLiteral("question: ") + text); });
    }
    QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString&) override {
        record(parent, QStringLiteral("save file: ") + caption + QStringLiteral(", ") + suggested);
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }

  private:
    bool record(QWidget* parent, const QString& line) {
        shown << line;
        over << (parent ? parent->window()->objectName() : QString());
        return true;
    }
    bool answer(QWidget* parent, const QString& line) {
        record(parent, line);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// A program folder in a temporary directory; scenarios are written before
// the program is started, as the launcher lists them when it is created.
class TestProgram {
  public:
    // With that speech module, and that time limit for its engine to start.
    explicit TestProgram(const QString& speechModule = QStringLiteral(VKR_MODULE_FOLDER
                                                                      "/libvkr-speech.so"),
                         std::chrono::milliseconds speechStartLimit = SpeechOnDemand::kStartLimit)
        : media(QStringLiteral(VKR_MODULE_FOLDER "/"), speechModule, speechStartLimit) {
        QDir(dir.path()).mkpath(QStringLiteral("scenaries"));
    }

    // Writes a scenario file; its UTF-8 text is stored in Windows-1251.
    void write(const QString& folder, const QString& name, const QString& utf8Text) {
        const QString path =
            dir.path() + QStringLiteral("/scenaries/") + folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string bytes = utf8ToCp1251(utf8Text.toStdString());
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // A scenario whose title file names script.txt, with the given script.
    void scenario(const QString& folder, const QString& script,
                  const QString& title = QStringLiteral("Тест")) {
        write(folder, QStringLiteral("title.gmt"),
              title + QStringLiteral(
                          "\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n1.1\n"));
        write(folder, QStringLiteral("script.txt"), script);
    }

    Program& start() {
        program = std::make_unique<Program>(dir.path() + QLatin1Char('/'), dialogs, media);
        return *program;
    }

    // Started, with the scenario of this folder (written in UTF-8) loaded:
    // its title window stands ready.
    Program& startWithScenario(const char* folder) {
        Program& started = start();
        started.game.scenario.scenarioFolder = utf8ToCp1251(folder);
        vkr::loadScenario(started.game, started.screen());
        return started;
    }

    template <class Widget>
    Widget* find(QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) qWarning("no control %s", name);
        return widget;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // The player's own media modules, on first use.
    MediaModules media;
    std::unique_ptr<Program> program;
};

// Lets the step timer run until the script waits (or the program ends).
bool runUntilWaiting(Program& program);

}  // namespace vkr::ui::test
