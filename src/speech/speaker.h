// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the story aloud, as the player sees it: a module of its own
// (libvkr-speech.so, on Qt TextToSpeech), loaded in the background when
// reading aloud is first wanted, so that start-up loads none of its
// libraries and a speech server that is slow to answer, or never answers,
// never holds up the windows.

#include <QString>

namespace vkr {

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Says the text once what was said before it has been said. Any thread
    // may call it; it never waits for the engine.
    virtual void say(const QString& text) = 0;
    // Drops what is still unsaid, and stops what is being said.
    virtual void stop() = 0;
};

// The module's one exported function: the process's speaker, in a Russian
// voice where one is installed; null when no speech engine can speak, with
// the reason (in Russian) in whyNot. Call it on a thread of its own that runs
// an event loop: the engine lives there, and making it waits for the speech
// server, for seconds or, when the server does not answer, for good.
using SpeakerEntry = Speaker* (*)(QString* whyNot);
inline constexpr const char* kSpeakerEntry = "vkr_speaker";

}  // namespace vkr
