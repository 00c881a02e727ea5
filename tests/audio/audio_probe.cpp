// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-audio-probe music|sound FILE NEXT: what the game window's players do with FILE, on SDL's
// dummy driver: opened and played as the script's «муз» (repeating) or «звк» does, for a second
// and a half; then stopped and rewound as «осм» does, NEXT opened and played as a new «муз», and
// the audio closed as the window's close does. A timer on the main thread ticks every 10 ms
// throughout. Prints one line:
//   FILE music|sound: played|refused: MESSAGE; open N ms, stop N ms, next N ms, close N ms,
//   longest tick gap N ms, loudest N
// Exit status 0, or 2 for bad usage.

#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "scenario/errors.h"

namespace {

constexpr int kTickMilliseconds = 10;
constexpr int kPlayMilliseconds = 1500;
constexpr int kNextMilliseconds = 300;

std::atomic<int> loudest{0};

void SDLCALL listen(void*, Uint8* stream, int bytes) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int level = loudest;
    for (int i = 0; i < bytes / 2; ++i)
        level = std::max(level, std::abs(int{samples[i]}));
    loudest = level;
}

// Never closed, as in the player: the device goes with the process.
vkr::AudioOutput& output() {
    static vkr::AudioOutput* const output = new vkr::AudioOutput;
    return *output;
}

qint64 timed(const std::function<void()>& act) {
    QElapsedTimer clock;
    clock.start();
    act();
    return clock.elapsed();
}

struct Figures {
    std::string outcome;
    qint64 open = 0, stop = 0, next = 0, close = 0, longestGap = 0;
};

class Probe {
  public:
    Probe(bool asMusic, std::string file, std::string next)
        : asMusic_(asMusic),
          file_(std::move(file)),
          next_(std::move(next)),
          music_(vkr::makeMusicPlayer(output())),
          sound_(vkr::makeSoundPlayer(output())) {}

    void start() {
        // As in the game, where the output opens in the background when the window opens.
        output().musicSynth();
        Mix_SetPostMix(&listen, nullptr);
        ticks_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            figures_.longestGap = std::max(figures_.longestGap, ticks_.restart());
        });
        timer_.start(kTickMilliseconds);
        QTimer::singleShot(0, [this] { openTheFile(); });
    }

    const Figures& figures() const { return figures_; }

  private:
    void openTheFile() {
        vkr::MediaPlayer& player = asMusic_ ? *music_ : *sound_;
        figures_.open = timed([&] {
            try {
                player.setFileName(file_);
                player.open();
                player.play(asMusic_);
                figures_.outcome = "played";
            } catch (const vkr::Error& error) {
                figures_.outcome = std::string("refused: ") + error.what();
            }
        });
        QTimer::singleShot(kPlayMilliseconds, [this] { stopAndPlayTheNext(); });
    }

    void stopAndPlayTheNext() {
        figures_.stop = timed([&] {
            music_->stop();
            music_->rewind();
            sound_->stop();
            sound_->rewind();
        });
        figures_.next = timed([&] {
            music_->setFileName(next_);
            music_->open();
            music_->play(true);
        });
        QTimer::singleShot(kNextMilliseconds, [this] { close(); });
    }

    void close() {
        figures_.close = timed([&] {
            output().silence();
            music_.reset();
            sound_.reset();
        });
        QCoreApplication::quit();
    }

    const bool asMusic_;
    const std::string file_;
    const std::string next_;
    std::unique_ptr<vkr::MediaPlayer> music_;
    std::unique_ptr<vkr::MediaPlayer> sound_;
    QTimer timer_;
    QElapsedTimer ticks_;
    Figures figures_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string use = argc == 4 ? argv[1] : "";
    if (use != "music" && use != "sound") {
        std::cerr << "usage: vkr-audio-probe music|sound FILE NEXT\n";
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QCoreApplication application(argc, argv);
    Probe probe(use == "music", argv[2], argv[3]);
    probe.start();
    application.exec();
    const Figures& f = probe.figures();
    std::cout << argv[2] << " " << use << ": " << f.outcome << "; open " << f.open << " ms, stop "
              << f.stop << " ms, next " << f.next << " ms, close " << f.close
              << " ms, longest tick gap " << f.longestGap << " ms, loudest " << loudest
              << std::endl;
    return 0;
}
