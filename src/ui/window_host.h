#pragma once
// What every window is handed by the program it belongs to: the game, the
// core's Screen, the timers, the boxes and the built-in pictures, the guard
// around every event entry point, and the few things one window asks of
// another, which only the program, knowing every window, carries out.

#include <QString>
#include <exception>

#include "dialogs.h"
#include "interpreter/game.h"

namespace vkr {
class Screen;
}

namespace vkr::ui {

class BuiltInPictures;
class Timers;

class WindowHost {
  public:
    explicit WindowHost(Dialogs& boxes) : dialogs(boxes) {}
    virtual ~WindowHost() = default;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    Game game;
    Dialogs& dialogs;

    virtual Screen& screen() = 0;
    virtual Timers& timers() = 0;
    virtual BuiltInPictures& pictures() = 0;

    // The one guard around every event entry point: an error ends the
    // handler where it happened and is shown by the general error report.
    template <class Handler>
    void guard(Handler&& handler) {
        if (ending_) return;
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(error);
        }
    }
    // A slot that runs a window's handler inside the guard.
    template <class Window>
    auto guarded(Window* window, void (Window::*handler)()) {
        return [this, window, handler] { guard([window, handler] { (window->*handler)(); }); };
    }

    // Ends the program once the current event has been handled; nothing more runs.
    virtual void endProgram() = 0;
    bool ending() const { return ending_; }

    // What one window asks of another.
    virtual void readOptions() = 0;               // the options window reads config.ini
    virtual void openOptionsWindow() = 0;         // modal, or brought to the front when open
    virtual void showButtonsFlat(bool flat) = 0;  // the transparent buttons, on the game window
    virtual QString launcherCaption() const = 0;  // which the game window takes when shown
    virtual void openHistoryWindow() = 0;         // the story so far, brought to the front

  protected:
    virtual void reportError(const std::exception& error) = 0;
    bool ending_ = false;
};

}  // namespace vkr::ui
