#pragma once
// The Qt program: the timers, the built-in pictures, the media players, the
// Screen and the five windows, created in the order launcher, title window,
// game window, save/load window, options window. It is the one place that
// knows every window.

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/audio.h"
#include "built_in_pictures.h"
#include "timers.h"
#include "window_host.h"

namespace vkr::ui {

class GameWindow;
class LauncherWindow;
class OptionsWindow;
class QtScreen;
class SlotsWindow;
class TitleWindow;

class Program : public WindowHost {
  public:
    // baseDir: the executable's folder, ending in '/'. The audio output must
    // outlive the program.
    Program(const QString& baseDir, Dialogs& dialogs, AudioOutput& audio);
    ~Program() override;

    Screen& screen() override;
    Timers& timers() override { return timers_; }
    BuiltInPictures& pictures() override { return pictures_; }
    MediaPlayer& music() { return *music_; }
    MediaPlayer& sound() { return *sound_; }
    LauncherWindow& launcher() { return *launcher_; }
    TitleWindow& titleWindow() { return *title_; }
    GameWindow& gameWindow() { return *game_; }
    SlotsWindow& slotsWindow() { return *slots_; }
    OptionsWindow& optionsWindow() { return *options_; }

    // Shows the launcher; the event loop does the rest.
    void start();
    // Started with a scenario folder instead: after the options are read, its
    // title window comes up and loads it, as if it were chosen in the
    // launcher. When the folder is no scenario's, an error dialog says why
    // and nothing is shown; the reason is returned.
    std::optional<std::string> openScenario(const std::filesystem::path& folder);
    void endProgram() override;

    void readOptions() override;
    void openOptionsWindow() override;
    void showButtonsFlat(bool flat) override;
    QString launcherCaption() const override;

  private:
    void connectTimers();
    void reportError(const std::exception& error) override;

    BuiltInPictures pictures_;
    Timers timers_;
    // Declared before the windows, so that the windows go first.
    std::unique_ptr<MediaPlayer> music_;
    std::unique_ptr<MediaPlayer> sound_;
    std::unique_ptr<QtScreen> screen_;
    std::unique_ptr<LauncherWindow> launcher_;
    std::unique_ptr<TitleWindow> title_;
    std::unique_ptr<GameWindow> game_;
    std::unique_ptr<SlotsWindow> slots_;
    std::unique_ptr<OptionsWindow> options_;
};

}  // namespace vkr::ui
