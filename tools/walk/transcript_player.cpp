// SPDX-License-Identifier: GPL-2.0-or-later
#include "transcript_player.h"

#include "transcript_screen.h"

namespace vkr {

// Passes each call to the backend, if one is set, and prints it as a line headed by the player's
// kind.
void TranscriptPlayer::print(const std::string& what) {
    screen_.print(kind_ + ": " + what);
}

void TranscriptPlayer::setFileName(const std::filesystem::path& file) {
    print("file " + screen_.nameOf(file));
    if (backend_) backend_->setFileName(file);
}

void TranscriptPlayer::setDeviceType(DeviceType type) {
    print(type == DeviceType::MidiSequencer ? "device MIDI sequencer" : "device automatic");
    if (backend_) backend_->setDeviceType(type);
}

void TranscriptPlayer::open() {
    // The backend goes first: if it throws, the player stays unopened and no line is printed.
    if (backend_) backend_->open();
    open_ = true;
    print("opened");
}

void TranscriptPlayer::play(bool repeat) {
    if (backend_) backend_->play(repeat);
    print(repeat ? "playing, repeating" : "playing");
}

// A player that was never opened does nothing on stop and rewind.
void TranscriptPlayer::stop() {
    // The backend is told even before open(); only the printed line depends on open_, which stays
    // true after a stop.
    if (backend_) backend_->stop();
    if (open_) print("stopped");
}

void TranscriptPlayer::rewind() {
    if (backend_) backend_->rewind();
    if (open_) print("rewound");
}

}  // namespace vkr
