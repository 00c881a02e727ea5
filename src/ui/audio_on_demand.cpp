// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio_on_demand.h"

#include "media_modules.h"

namespace vkr::ui {
namespace {

AudioBackendEntry loadModule(const QString& path) {
    return reinterpret_cast<AudioBackendEntry>(moduleEntry(path, kAudioBackendEntry));
}

}  // namespace

// A player that records what it is told until it first opens a file; then
// the back end's own player takes over, told the same.
class AudioOnDemand::DeferredPlayer final : public MediaPlayer {
  public:
    DeferredPlayer(AudioOnDemand& audio, bool music) : audio_(audio), music_(music) {}

    void setFileName(const std::filesystem::path& file) override {
        file_ = file;
        if (real_) real_->setFileName(file);
    }
    void setDeviceType(DeviceType type) override {
        type_ = type;
        if (real_) real_->setDeviceType(type);
    }
    void open() override {
        if (MediaPlayer* player = real()) player->open();
    }
    // Unlike the file and the device type, play, stop and rewind are not kept: before a successful
    // open() they do nothing.
    void play(bool repeat) override {
        if (real_) real_->play(repeat);
    }
    void stop() override {
        if (real_) real_->stop();
    }
    void rewind() override {
        if (real_) real_->rewind();
    }
    bool isOpen() const override { return real_ && real_->isOpen(); }

  private:
    MediaPlayer* real() {
        if (real_) return real_.get();
        AudioBackend* backend = audio_.backend();
        if (!backend) return nullptr;
        real_ = music_ ? backend->makeMusicPlayer() : backend->makeSoundPlayer();
        // The new player knows nothing yet, so it gets the last file and type set before open()
        // goes on to use them.
        real_->setFileName(file_);
        real_->setDeviceType(type_);
        return real_.get();
    }

    AudioOnDemand& audio_;
    const bool music_;
    std::filesystem::path file_;
    DeviceType type_ = DeviceType::Automatic;
    std::unique_ptr<MediaPlayer> real_;
};

AudioOnDemand::AudioOnDemand(QString modulePath)
    : modulePath_(std::move(modulePath)),
      music_(std::make_unique<DeferredPlayer>(*this, true)),
      sound_(std::make_unique<DeferredPlayer>(*this, false)) {}

AudioOnDemand::~AudioOnDemand() {
    if (loading_.valid()) loading_.wait();
}

MediaPlayer& AudioOnDemand::music() {
    return *music_;
}
MediaPlayer& AudioOnDemand::sound() {
    return *sound_;
}

void AudioOnDemand::prepareInBackground() {
    // The future stays valid until backend() takes its result, and loaded_ is set from then on, so
    // a second call never starts a second load.
    if (loaded_ || loading_.valid()) return;
    loading_ = std::async(std::launch::async, [path = modulePath_] {
        const AudioBackendEntry entry = loadModule(path);
        try {
            if (entry) entry();  // opens the output
        } catch (const std::exception&) {
            // Met again, and reported, on first use.
        }
        return entry;
    });
}

AudioBackend* AudioOnDemand::backend() {
    if (loaded_) return backend_;
    const AudioBackendEntry entry = loading_.valid() ? loading_.get() : loadModule(modulePath_);
    // Once only: an output that fails to open is reported once, then silent.
    loaded_ = true;
    // If the entry throws, loaded_ is already set and backend_ still null, so later calls return
    // null without another try.
    backend_ = entry ? entry() : nullptr;
    return backend_;
}

void AudioOnDemand::silence() {
    // Reads the member rather than calling backend(), so that ending the program does not load the
    // module.
    if (backend_) backend_->silence();
}

}  // namespace vkr::ui
