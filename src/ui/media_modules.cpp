// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_modules.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "archive/archive_messages.h"
#include "persistence/places.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "speech/speech_messages.h"
#include "window_texts.h"

namespace vkr::ui {

// Loads the modules when first needed and keeps what their entry functions give. Pictures and
// archives load on the caller's thread, and a failed load is not remembered, so the next call
// tries again. Speech loads in a worker thread: start() leaves NotStarted once, and the answer or
// the time limit comes back to the windows' thread through become(), which alone changes the
// state. Until then the texts wait in a queue.
void* moduleEntry(const QString& path, const char* entry) {
    QLibrary module(path);
    // resolve() loads the library itself, so null covers a missing file as well as a missing
    // function.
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

SpeechOnDemand::SpeechOnDemand(QString modulePath, std::chrono::milliseconds startLimit)
    : modulePath_(std::move(modulePath)),
      startLimit_(startLimit),
      self_(std::make_shared<SpeechOnDemand*>(this)) {}

// Emptying the cell comes first: the queued answers and the timer share it, and do nothing once it
// holds null.
SpeechOnDemand::~SpeechOnDemand() {
    *self_ = nullptr;
    if (!thread_) return;
    if (speaker_) speaker_->stop();
    // The thread's event loop ends after the stop, if it ever runs again.
    QMetaObject::invokeMethod(worker_, [] { QThread::currentThread()->quit(); });
    if (!thread_->wait(QDeadlineTimer(1000))) return;  // left running, with its objects
    // Only after the thread has ended: Qt aborts the program when a running QThread is deleted.
    delete worker_;
    delete thread_;
}

void SpeechOnDemand::start() {
    if (state_ != State::NotStarted) return;
    // Set before the thread is made: a state handler that calls say() from here finds Starting and
    // does not start a second engine.
    become(State::Starting, nullptr, QString::fromUtf8(text::kSpeechStarting));
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("speech"));
    worker_ = new QObject;
    // Has to precede the first invokeMethod, which would otherwise run the loading at once on the
    // caller's thread.
    worker_->moveToThread(thread_);
    thread_->start();
    // What the thread answers is handled on the windows' thread, while this
    // object is still there.
    const auto answer = [self = self_](State state, Speaker* speaker, const QString& note) {
        QMetaObject::invokeMethod(qApp, [=] {
            if (SpeechOnDemand* speech = *self) speech->become(state, speaker, note);
        });
    };
    // Made in the thread, so that the engine lives and answers there.
    QMetaObject::invokeMethod(worker_, [answer, path = modulePath_] {
        const auto entry = reinterpret_cast<SpeakerEntry>(moduleEntry(path, kSpeakerEntry));
        if (!entry)
            return answer(State::Unavailable, nullptr, QString::fromUtf8(text::kNoSpeechModule));
        QString whyNot;
        Speaker* speaker = entry(&whyNot);
        answer(speaker ? State::Ready : State::Unavailable, speaker, whyNot);
    });
    QTimer::singleShot(startLimit_, qApp, [self = self_] {
        SpeechOnDemand* speech = *self;
        // An engine that answered in time is left alone. One that answers later still becomes
        // Ready, but the texts that waited were dropped at the limit.
        if (speech && speech->state_ == State::Starting) {
            speech->become(State::Unavailable, nullptr,
                           QString::fromUtf8(text::kSpeechNotAnswering));
        }
    });
}

void SpeechOnDemand::become(State state, Speaker* speaker, const QString& note) {
    state_ = state;
    speaker_ = speaker;
    note_ = state == State::Ready ? QString() : note;
    if (speaker_) {
        for (const QString& text : std::as_const(waiting_))
            speaker_->say(text);
    }
    // Ready has just said the queue, and Unavailable has no speaker to say it. The handler comes
    // last, so that it sees the finished state.
    if (state_ != State::Starting) waiting_.clear();
    if (stateChanged_) stateChanged_();
}

void SpeechOnDemand::say(const QString& text) {
    start();
    if (speaker_) {
        speaker_->say(text);
    } else if (state_ == State::Starting) {
        // The text that starts the engine ends up here too, as start() has just set Starting.
        waiting_ << text;
    }
}

void SpeechOnDemand::stop() {
    waiting_.clear();
    if (speaker_) speaker_->stop();
}

// Called before start(), this keeps the module from being loaded, as start() acts only in
// NotStarted.
void SpeechOnDemand::useSpeaker(Speaker* speaker) {
    become(State::Ready, speaker, QString());
}

UnpackedArchive ArchivesOnDemand::unpack(const std::filesystem::path& archive) {
    // Asked for first: without a cache folder the module is not even loaded.
    const auto folder = archiveCacheFolder(archive);
    if (!folder) {
        return {{},
                std::string(text::kNowhereToUnpackStart) + shownPath(archive) +
                    std::string(text::kNowhereToUnpackEnd)};
    }
    if (!unpacker_) {
        const auto entry =
            reinterpret_cast<ArchiveUnpackerEntry>(moduleEntry(modulePath_, kArchiveUnpackerEntry));
        if (!entry) return {{}, texts::kNoArchiveModule};
        unpacker_ = entry();
    }
    return unpacker_(archive, *folder);
}

}  // namespace vkr::ui
