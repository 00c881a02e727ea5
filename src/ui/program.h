#pragma once
// One instance of everything the program is made of: the state, the boxes
// and the five windows, created in the order launcher, title window, game
// window, save/load window, options window.

#include <QString>
#include <exception>
#include <memory>

#include "audio/audio.h"
#include "dialogs.h"
#include "interpreter/game.h"

namespace vkr::ui {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class Program {
  public:
    // baseDir: the executable's folder, ending in '/'. The audio output must
    // outlive the program.
    Program(const QString& baseDir, Dialogs& dialogs, AudioOutput& audio);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Game game;
    Dialogs& dialogs;

    TForm1& launcher() { return *launcher_; }
    TForm2& titleWindow() { return *title_; }
    TForm3& gameWindow() { return *game_; }
    TForm4& slotsWindow() { return *slots_; }
    TForm5& optionsWindow() { return *options_; }
    MediaPlayer& music() { return *music_; }
    MediaPlayer& sound() { return *sound_; }

    // The one guard around every event entry point: an error ends the handler
    // where it happened and is shown by the general error report.
    template <class Handler>
    void guard(Handler&& handler) {
        if (ending_) return;
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(error);
        }
    }

    // Ends the program once the current event has been handled; nothing more runs.
    void endProgram();
    bool ending() const { return ending_; }

  private:
    void reportError(const std::exception& error);

    bool ending_ = false;
    // Declared before the windows, so that the windows go first.
    std::unique_ptr<MediaPlayer> music_;
    std::unique_ptr<MediaPlayer> sound_;
    std::unique_ptr<TForm1> launcher_;
    std::unique_ptr<TForm2> title_;
    std::unique_ptr<TForm3> game_;
    std::unique_ptr<TForm4> slots_;
    std::unique_ptr<TForm5> options_;
};

}  // namespace vkr::ui
