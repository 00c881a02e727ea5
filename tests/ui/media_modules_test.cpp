// SPDX-License-Identifier: GPL-2.0-or-later
// The media back ends as modules: none of their libraries is in the process
// until a picture or a sound needs it, and without the audio module the
// game plays on silently.

#include <QFile>
#include <QTest>

#include "launcher_window.h"
#include "media_modules.h"
#include "scenario/errors.h"
#include "ui_support.h"
#include "window_texts.h"

using namespace vkr::ui;
using vkr::ui::test::TestProgram;

namespace {

// Searches the list of files mapped into this process, so a part of the name is enough to match
// whatever version suffix follows. If the list cannot be opened the answer is false, the same as
// for a library that is absent.
bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

const QString kDemoSound = QStringLiteral(VKR_SOURCE_FOLDER "/scenaries/Маяк/sounds/dver.wav");

}  // namespace

// Loaded libraries belong to the whole process, so the test of their first appearance stands
// first, before another could bring them in.
class MediaModulesTest : public QObject {
    Q_OBJECT

  private slots:
    void theLibrariesComeOnlyWithTheFirstPictureAndSound() {
        TestProgram t;
        Program& program = t.start();
        program.launcher().show();
        QVERIFY(!mapped("libSDL2"));
        QVERIFY(!mapped("libjpeg"));
        // Asking for the title picture loads the picture side alone; SDL2 must still be absent
        // until a sound is opened.
        program.pictures().title();
        QVERIFY(mapped("libjpeg"));
        QVERIFY(!mapped("libSDL2"));
        vkr::MediaPlayer& sound = program.audio().sound();
        sound.setFileName(kDemoSound.toStdString());
        sound.open();
        QVERIFY(sound.isOpen());
        QVERIFY(mapped("libSDL2"));
        sound.play(false);
        program.audio().silence();
    }

    void withoutTheAudioModuleTheGamePlaysOnSilently() {
        // With no module at this path the player must still accept every call without throwing;
        // isOpen() staying false is the only sign.
        AudioOnDemand audio(QStringLiteral("/nonexistent/libvkr-audio.so"));
        vkr::MediaPlayer& music = audio.music();
        music.setFileName(kDemoSound.toStdString());
        music.open();
        music.play(true);
        music.stop();
        music.rewind();
        QVERIFY(!music.isOpen());
        audio.silence();
    }

    void withoutThePictureModuleThePlayerIsTold() {
        PicturesOnDemand pictures(QStringLiteral("/nonexistent/libvkr-pictures.so"));
        try {
            // Pictures have no silent substitute: the error comes from this call, not from the
            // constructor, which stands outside the try.
            pictures.decoder();
            QFAIL("no error");
        } catch (const vkr::MediaError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromUtf8(texts::kNoPictureModule));
        }
    }
};

QTEST_MAIN(MediaModulesTest)
#include "media_modules_test.moc"
