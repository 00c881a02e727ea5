// Reading aloud as a module: Qt TextToSpeech and its engine come into the
// process only when this is loaded.

#include <QLocale>
#include <QTextToSpeech>

#include "speech/speaker.h"
#include "speech/speech_messages.h"

namespace vkr {
namespace {

class TextToSpeech final : public Speaker {
  public:
    explicit TextToSpeech(QTextToSpeech* engine) : engine_(engine) {}
    void say(const QString& text) override {
        engine_->stop();
        engine_->say(text);
    }
    void stop() override { engine_->stop(); }

  private:
    QTextToSpeech* engine_;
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
    return new TextToSpeech(engine);
}

}  // namespace
}  // namespace vkr

extern "C" __attribute__((visibility("default"))) vkr::Speaker* vkr_speaker(QString* whyNot) {
    static QString reason;
    static vkr::Speaker* const speaker = vkr::makeSpeaker(&reason);
    if (!speaker) *whyNot = reason;
    return speaker;
}
