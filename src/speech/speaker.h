#pragma once
// Reading the story aloud, as the player sees it: a module of its own
// (libvkr-speech.so, on Qt TextToSpeech), loaded when the player first looks
// at the entry "Читать вслух", so that start-up loads none of its libraries.

#include <QString>

namespace vkr {

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Says the text, ending what it was saying.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
};

// The module's one exported function: the process's speaker, in a Russian
// voice where one is installed; null when no speech engine can speak, with
// the reason (in Russian) in whyNot.
using SpeakerEntry = Speaker* (*)(QString* whyNot);
inline constexpr const char* kSpeakerEntry = "vkr_speaker";

}  // namespace vkr
