// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What every window is handed by the program it belongs to: the game, the
// core's Screen, the timers, the boxes and the built-in pictures, the guard
// around every event entry point, and the few things one window asks of
// another, which only the program, knowing every window, carries out.

#include <QString>
#include <exception>
#include <filesystem>
#include <optional>

#include "dialogs.h"
#include "interpreter/game.h"

namespace vkr {
class Screen;
struct Picture;
}  // namespace vkr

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
    // A picture of the scenario, as the core found it showable.
    virtual Picture scenarioPicture(const std::filesystem::path& file) = 0;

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
    // Every window's zoom: the factor now, whether the windows fit the
    // screen at a step, and the player's choice of it (kZoomSteps, or
    // kFitZoom), which applies it to every window.
    virtual double zoom() const = 0;
    virtual bool zoomFits(double setting) const = 0;
    virtual void chooseZoom(double setting) = 0;
    // Reading aloud: a new text of the story, said after what is being said
    // when the player asked for it; the player went on, so what is unsaid is
    // dropped; whether the player asked for it; the choice; whether anything
    // can speak (the engine starts in the background the first time this is
    // asked, and note says that it is starting, or why nothing can speak).
    virtual void readAloud(const QString& text) = 0;
    virtual void stopReadingAloud() = 0;
    virtual bool readingAloud() const = 0;
    virtual void chooseReadingAloud(bool on) = 0;
    virtual bool canReadAloud(QString* note) = 0;

    // Recording the play as acts of vkr-walk: one act of the player (with
    // the time since the last one, or, inside a modal window or box, without);
    // whether it is on; the choice, which asks for the file the first time.
    virtual void recordAct(const QString& act, bool afterTime = true) = 0;
    virtual void noteInRecording(const char* lines) = 0;  // comment lines, ending in '\n'
    virtual bool recordingPlay() const = 0;
    virtual void chooseRecording(bool on) = 0;
    virtual void openHistoryWindow() = 0;  // the story so far, brought to the front
    // The scenario folder of an archive the launcher lists, unpacked; none
    // when it cannot be, after the error report has said why.
    virtual std::optional<std::filesystem::path> unpackArchive(
        const std::filesystem::path& archive) = 0;

  protected:
    virtual void reportError(const std::exception& error) = 0;
    bool ending_ = false;
};

}  // namespace vkr::ui
