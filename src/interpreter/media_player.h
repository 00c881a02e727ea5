// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One of the game window's two media players (music, sound), as the picture
// and sound commands use it.

#include <filesystem>

namespace vkr {

enum class DeviceType { Automatic, MidiSequencer };

// What a media file is asked for.
enum class MediaUse { Picture, Music, Sound };

class MediaPlayer {
  public:
    virtual ~MediaPlayer() = default;
    virtual void setFileName(const std::filesystem::path& file) = 0;
    virtual void setDeviceType(DeviceType type) = 0;
    // Opens the file; a player that is open first closes, ending its play.
    // Throws MediaError when the file cannot be played.
    virtual void open() = 0;
    // Plays from the current position (from the start when at the end).
    // A repeating play starts again each time it completes, without a gap,
    // until it is stopped, the player is opened again or the play fails.
    virtual void play(bool repeat) = 0;
    virtual void stop() = 0;
    virtual void rewind() = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace vkr
