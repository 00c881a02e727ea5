#include "media_modules.h"

#include <QLibrary>
#include <cstdio>

#include "scenario/errors.h"
#include "speech/speech_messages.h"
#include "window_texts.h"

namespace vkr::ui {

void* moduleEntry(const QString& path, const char* entry) {
    QLibrary module(path);
    void* function = reinterpret_cast<void*>(module.resolve(entry));
    if (!function) std::fprintf(stderr, "vkr: %s\n", qPrintable(module.errorString()));
    return function;  // QLibrary leaves the module loaded
}

PictureDecoder& PicturesOnDemand::decoder() {
    if (!decoder_) {
        const auto entry =
            reinterpret_cast<PictureDecoderEntry>(moduleEntry(modulePath_, kPictureDecoderEntry));
        if (!entry) throw MediaError(texts::kNoPictureModule);
        decoder_ = entry();
    }
    return *decoder_;
}

Speaker* SpeechOnDemand::speaker(QString* whyNot) {
    if (!asked_) {
        asked_ = true;
        const auto entry = reinterpret_cast<SpeakerEntry>(moduleEntry(modulePath_, kSpeakerEntry));
        if (entry) {
            speaker_ = entry(&whyNot_);
        } else {
            whyNot_ = QString::fromUtf8(text::kNoSpeechModule);
        }
    }
    if (!speaker_ && whyNot) *whyNot = whyNot_;
    return speaker_;
}

void SpeechOnDemand::useSpeaker(Speaker* speaker) {
    asked_ = true;
    speaker_ = speaker;
}

}  // namespace vkr::ui
