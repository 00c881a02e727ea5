// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every timer of the program, each under its own name, and the one way their
// ticks run: inside the program's guard, a one-shot timer disarmed as the
// first step of its tick, so that its work runs once, after the handler that
// armed it (and any modal window it closed) has returned.

#include <QTimer>
#include <functional>

#include "interpreter/screen.h"

namespace vkr::ui {

class WindowHost;

// Also the core's Clock: the timers as the script and the loads switch them.
class Timers : public Clock {
  public:
    explicit Timers(WindowHost& host);

    // Periodic, off until switched on.
    QTimer obrab;        // 3 ms, precise: the interpreter step
    QTimer quake;        // 100 ms: the shake
    QTimer slideshower;  // slideInterval seconds: the slide show
    QTimer shower;       // 100 ms: the debug panel's refresh

    // One-shot, armed by the event that asks for the work.
    QTimer zagrscnr;       // 25 ms: the scenario load
    QTimer avtostartload;  // 1 ms: the auto-start check
    QTimer savegame;       // 1 ms: writing a slot file
    QTimer loadgame;       // 1 ms: reading a slot file

    // What a tick of a periodic timer does, and of a one-shot timer.
    void onTick(QTimer& timer, std::function<void()> work);
    void onArmedTick(QTimer& oneShot, std::function<void()> work);
    // What a tick of `obrab` does while the step timer is on.
    void onStepTick(std::function<void()> step);

    // The step timer. Switched off, `obrab` stops at its next tick rather
    // than at once, and that tick runs nothing: a step that switches it off
    // and on again, as every line that lets the next one follow does, so
    // keeps the 3 ms rhythm instead of starting the countdown afresh.
    // Nothing switches it on once the program ends.
    void setStepTimer(bool on) override;
    bool isStepTimerOn() const override { return stepping_; }
    bool stepping() const { return stepping_; }

    void arm(QTimer& oneShot) { oneShot.start(); }
    // Switches a periodic timer on or off; a running one keeps its phase.
    void setRunning(QTimer& timer, bool on);
    void stopAll();

    void setShakeTimer(bool on) override { setRunning(quake, on); }
    void setSlideShowTimer(bool on) override { setRunning(slideshower, on); }
    // A new interval starts a running timer's countdown afresh; the interval
    // already in force changes nothing.
    void setSlideShowInterval(int milliseconds) override;
    void armSaveTimer() override { arm(savegame); }
    void armLoadTimer() override { arm(loadgame); }

  private:
    WindowHost& host_;
    bool stepping_ = false;
};

}  // namespace vkr::ui
