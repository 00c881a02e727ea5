// SPDX-License-Identifier: GPL-2.0-or-later
#include "web_player.h"

#include <memory>
#include <string>

#include "effects.h"
#include "interpreter/media_player.h"
#include "transcript_screen.h"

namespace vkr::web {
namespace {

// A player that makes no sound itself: what the core asks of it goes to the page as a "player"
// effect, with the kind, "music" or "sound", and the operation. Nothing comes back from the page,
// so isOpen answers from a flag kept here, which open sets and stop leaves set.
class PagePlayer final : public MediaPlayer {
  public:
    explicit PagePlayer(std::string kind) : kind_(std::move(kind)) {}

    void setFileName(const std::filesystem::path& file) override {
        std::string path = file.generic_string();
        // "/game/a.mid" goes out as "game/a.mid", a path relative to the page.
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
        told("file").text("file", path).send();
    }
    void setDeviceType(DeviceType type) override {
        told("device").flag("midi", type == DeviceType::MidiSequencer).send();
    }
    void open() override {
        open_ = true;
        told("open").send();
    }
    void play(bool repeat) override { told("play").flag("repeat", repeat).send(); }
    void stop() override { told("stop").send(); }
    void rewind() override { told("rewind").send(); }
    bool isOpen() const override { return open_; }

  private:
    Effect told(const char* op) const {
        // Returned unsent, so that the caller can add fields of its own; the caller has to send
        // it.
        Effect effect("player");
        effect.text("kind", kind_).text("op", op);
        return effect;
    }

    std::string kind_;
    bool open_ = false;
};

}  // namespace

void usePagePlayers(TranscriptScreen& screen) {
    screen.musicPlayer().setBackend(std::make_unique<PagePlayer>("music"));
    screen.soundPlayer().setBackend(std::make_unique<PagePlayer>("sound"));
}

}  // namespace vkr::web
