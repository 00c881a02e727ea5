// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The media back ends and the archive reader, each a module in the
// program's "modules" folder (libvkr-audio.so, libvkr-pictures.so,
// libvkr-speech.so, libvkr-archive.so), loaded on first use: start-up loads
// none of their libraries.

#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "archive/scenario_archive.h"
#include "audio_on_demand.h"
#include "pictures/picture_decoder.h"
#include "speech/speaker.h"

class QThread;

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

// Reading aloud, started when first wanted in a thread of its own, where the
// module is loaded and the engine made: a speech server may take seconds to
// answer, or never answer, and the windows never wait for it.
class SpeechOnDemand {
  public:
    enum class State { NotStarted, Starting, Ready, Unavailable };
    // How long the engine may take to start before it is taken for one that
    // never answers.
    static constexpr std::chrono::milliseconds kStartLimit{10000};

    explicit SpeechOnDemand(QString modulePath, std::chrono::milliseconds startLimit = kStartLimit);
    // Stops what is being said; waits a moment for the thread, and leaves
    // one that does not end (an engine that never answered) to the end of
    // the process.
    ~SpeechOnDemand();
    SpeechOnDemand(const SpeechOnDemand&) = delete;
    SpeechOnDemand& operator=(const SpeechOnDemand&) = delete;

    // Starts the engine in the background, the first time; returns at once.
    void start();
    State state() const { return state_; }
    // While starting, that it is; when unavailable, why (in Russian).
    QString note() const { return note_; }
    // Called (on the windows' thread) whenever the state changes.
    void onStateChanged(std::function<void()> handler) { stateChanged_ = std::move(handler); }

    // Says the text after what was said before; texts said while the engine
    // starts wait for it.
    void say(const QString& text);
    // Drops what is unsaid and stops what is being said.
    void stop();

    // A speaker of one's own in the module's place (a recording one, in tests).
    void useSpeaker(Speaker* speaker);

  private:
    void become(State state, Speaker* speaker, const QString& note);

    QString modulePath_;
    std::chrono::milliseconds startLimit_;
    State state_ = State::NotStarted;
    Speaker* speaker_ = nullptr;
    QString note_;
    QStringList waiting_;
    std::function<void()> stateChanged_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;  // in the thread
    // This object while it exists: the thread's answers, and the time limit,
    // come after it is gone when the engine is slow.
    std::shared_ptr<SpeechOnDemand*> self_;
};

// Scenario archives, unpacked by the module loaded with the first one.
class ArchivesOnDemand {
  public:
    explicit ArchivesOnDemand(QString modulePath) : modulePath_(std::move(modulePath)) {}
    // The archive unpacked into its folder of the user's cache, or why not.
    UnpackedArchive unpack(const std::filesystem::path& archive);

  private:
    QString modulePath_;
    ArchiveUnpacker unpacker_ = nullptr;
};

struct MediaModules {
    // The folder that holds the modules, ending in '/'.
    explicit MediaModules(const QString& folder)
        : MediaModules(folder, folder + QStringLiteral("libvkr-speech.so"),
                       SpeechOnDemand::kStartLimit) {}
    // With a speech module of its own, and a time limit for its engine to
    // start (in tests).
    MediaModules(const QString& folder, const QString& speechModule,
                 std::chrono::milliseconds speechStartLimit)
        : audio(folder + QStringLiteral("libvkr-audio.so")),
          pictures(folder + QStringLiteral("libvkr-pictures.so")),
          speech(speechModule, speechStartLimit),
          archives(folder + QStringLiteral("libvkr-archive.so")) {}
    AudioOnDemand audio;
    PicturesOnDemand pictures;
    SpeechOnDemand speech;
    ArchivesOnDemand archives;
};

}  // namespace vkr::ui
