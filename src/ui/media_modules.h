#pragma once
// The media back ends, each a module in the program's "modules" folder
// (libvkr-audio.so, libvkr-pictures.so), loaded on first use: start-up loads
// none of their libraries.

#include <QString>

#include "audio_on_demand.h"
#include "pictures/picture_decoder.h"
#include "speech/speaker.h"

namespace vkr::ui {

// The module's exported function of that name, or null (with the reason on
// the standard error) when the module cannot be loaded. A loaded module stays.
void* moduleEntry(const QString& path, const char* entry);

// The picture decoders, loaded with the first picture decoded.
class PicturesOnDemand {
  public:
    explicit PicturesOnDemand(QString modulePath) : modulePath_(std::move(modulePath)) {}
    // Throws MediaError when the module cannot be loaded.
    PictureDecoder& decoder();

  private:
    QString modulePath_;
    PictureDecoder* decoder_ = nullptr;
};

// Reading aloud, loaded when first asked for.
class SpeechOnDemand {
  public:
    explicit SpeechOnDemand(QString modulePath) : modulePath_(std::move(modulePath)) {}
    // The speaker, or none, with the reason in whyNot.
    Speaker* speaker(QString* whyNot = nullptr);
    // A speaker of one's own in the module's place (a recording one, in tests).
    void useSpeaker(Speaker* speaker);

  private:
    QString modulePath_;
    bool asked_ = false;
    Speaker* speaker_ = nullptr;
    QString whyNot_;
};

struct MediaModules {
    // The folder that holds the modules, ending in '/'.
    explicit MediaModules(const QString& folder)
        : audio(folder + QStringLiteral("libvkr-audio.so")),
          pictures(folder + QStringLiteral("libvkr-pictures.so")),
          speech(folder + QStringLiteral("libvkr-speech.so")) {}
    AudioOnDemand audio;
    PicturesOnDemand pictures;
    SpeechOnDemand speech;
};

}  // namespace vkr::ui
