// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A recording of what the player does, as acts of vkr-walk, one per line,
// each written at once: "vkr-walk FOLDER RECORDING" plays the game again and
// prints what the windows showed. The time between acts goes in too, for the
// slide show and the shake.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

namespace vkr::ui {

class PlayRecorder {
  public:
    // Starts writing into the file (replacing it), with a note when the
    // game is under way; false when it cannot be written.
    bool start(const QString& file, bool midGame);
    void stop();
    // Stops and goes on recording into the same file.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool recording() const { return file_.isOpen() && !paused_; }
    const QString& fileName() const { return name_; }

    // One act of the player, as vkr-walk reads it ("next", "choose 2" ...),
    // after the time since the last act, or (inside a modal window, where
    // vkr-walk takes no time) without it.
    void record(const QString& act, bool afterTime = true);
    // Comment lines for whoever replays the recording.
    void note(const char* lines);

  private:
    QFile file_;
    QString name_;
    QElapsedTimer sinceLastAct_;
    bool paused_ = false;
};

}  // namespace vkr::ui
