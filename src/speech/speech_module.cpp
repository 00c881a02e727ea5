// SPDX-License-Identifier: GPL-2.0-or-later
// Reading aloud as a module: Qt TextToSpeech and its engine come into the
// process only when this is loaded.

#include <QLocale>
#include <QObject>
#include <QQueue>
#include <QTextToSpeech>

#include "speech/speaker.h"
#include "speech/speech_messages.h"

namespace vkr {
namespace {

// The engine ends what it is saying when told to say more, so texts wait in
// a queue of their own until it is ready again. Every call reaches the
// engine's thread as an event.
class QueuedSpeaker final : public QObject, public Speaker {
  public:
    explicit QueuedSpeaker(QTextToSpeech* engine) : engine_(engine) {
        // The engine reports from the speech library's own thread.
        connect(engine_, &QTextToSpeech::stateChanged, this, &QueuedSpeaker::onStateChanged,
                Qt::QueuedConnection);
    }

    void say(const QString& text) override {
        QMetaObject::invokeMethod(this, [this, text] {
            waiting_.enqueue(text);
            sayNext();
        });
    }

    void stop() override {
        QMetaObject::invokeMethod(this, [this] {
            waiting_.clear();
            engine_->stop();
            if (engine_->state() == QTextToSpeech::Ready) saying_ = false;
        });
    }

  private:
    void onStateChanged(QTextToSpeech::State state) {
        if (state != QTextToSpeech::Ready) return;
        saying_ = false;
        sayNext();
    }

    void sayNext() {
        if (saying_ || waiting_.isEmpty()) return;
        saying_ = true;
        engine_->say(waiting_.dequeue());
    }

    QTextToSpeech* engine_;
    QQueue<QString> waiting_;
    bool saying_ = false;
};

// A Russian voice where the engine has one; the engine's own otherwise.
void preferRussian(QTextToSpeech& engine) {
    for (const QLocale& locale : engine.availableLocales()) {
        if (locale.language() == QLocale::Russian) {
            engine.setLocale(locale);
            return;
        }
    }
}

Speaker* makeSpeaker(QString* whyNot) {
    if (QTextToSpeech::availableEngines().isEmpty()) {
        *whyNot = QString::fromUtf8(text::kNoSpeechEngine);
        return nullptr;
    }
    auto* engine = new QTextToSpeech;  // for the whole run
    if (engine->state() == QTextToSpeech::Error) {
        *whyNot = QString::fromUtf8(text::kSpeechEngineFailed) + engine->errorString();
        delete engine;
        return nullptr;
    }
    preferRussian(*engine);
    return new QueuedSpeaker(engine);
}

}  // namespace
}  // namespace vkr

extern "C" __attribute__((visibility("default"))) vkr::Speaker* vkr_speaker(QString* whyNot) {
    static QString reason;
    static vkr::Speaker* const speaker = vkr::makeSpeaker(&reason);
    if (!speaker) *whyNot = reason;
    return speaker;
}
