// SPDX-License-Identifier: GPL-2.0-or-later
#include "play_recorder.h"

#include "window_texts.h"

namespace vkr::ui {

// Writes acts and notes to a text file, flushing after each write; start() opens the file, and
// later writes are dropped while it is closed or paused.
bool PlayRecorder::start(const QString& file, bool midGame) {
    stop();
    paused_ = false;
    file_.setFileName(file);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    // Set only once the file is open, so a failed start keeps the earlier name.
    name_ = file;
    file_.write(texts::kRecordingHeader);
    if (midGame) file_.write(texts::kRecordingMidGame);
    file_.flush();
    sinceLastAct_.start();
    return true;
}

void PlayRecorder::stop() {
    if (file_.isOpen()) file_.close();
}

void PlayRecorder::record(const QString& act, bool afterTime) {
    if (!recording()) return;
    // Restarted even when the time is not written, so the next act counts from this one.
    const qint64 passed = sinceLastAct_.restart();
    if (afterTime && passed > 0) file_.write(QStringLiteral("time %1\n").arg(passed).toUtf8());
    file_.write(act.toUtf8() + '\n');
    file_.flush();
}

void PlayRecorder::note(const char* lines) {
    if (!recording()) return;
    file_.write(lines);
    file_.flush();
}

}  // namespace vkr::ui
