// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Qt program: the timers, the built-in pictures, the media players, the
// Screen and the five windows. The launcher is created with the program; the
// other windows are built when first needed, which is after the launcher has
// been shown, so that start-up builds no window the player does not see yet.
// It is the one place that knows every window.

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "built_in_pictures.h"
#include "media_modules.h"
#include "play_recorder.h"
#include "timers.h"
#include "window_host.h"

namespace vkr::ui {

class GameWindow;
class HistoryWindow;
class LauncherWindow;
class OptionsWindow;
class QtMedia;
class QtScreen;
class SlotsWindow;
class TitleWindow;

class Program : public WindowHost {
  public:
    // baseDir: the executable's folder, ending in '/'.
    Program(const QString& baseDir, Dialogs& dialogs, MediaModules& media);
    ~Program() override;

    Screen& screen() override;
    Timers& timers() override { return timers_; }
    BuiltInPictures& pictures() override { return pictures_; }
    AudioOnDemand& audio() { return media_.audio; }
    QtMedia& media() { return *mediaPort_; }
    Picture scenarioPicture(const std::filesystem::path& file) override;
    LauncherWindow& launcher() { return *launcher_; }
    TitleWindow& titleWindow();
    GameWindow& gameWindow();
    SlotsWindow& slotsWindow();
    OptionsWindow& optionsWindow();
    HistoryWindow& historyWindow();

    // Shows the launcher; the event loop does the rest.
    void start();
    // Started with a scenario instead (its folder, its title file or an
    // archive holding it): after the options are read, its title window
    // comes up and loads it, as if it were chosen in the launcher. When it
    // is no scenario, the error report says why and nothing is shown; the
    // reason is returned.
    std::optional<std::string> openScenario(const std::filesystem::path& given);
    void endProgram() override;

    void readOptions() override;
    void openOptionsWindow() override;
    void showButtonsFlat(bool flat) override;
    QString launcherCaption() const override;
    double zoom() const override { return zoom_; }
    bool zoomFits(double setting) const override;
    void chooseZoom(double setting) override;
    void readAloud(const QString& text) override;
    bool readingAloud() const override { return game.player.speech.value_or(false); }
    void stopReadingAloud() override;
    void chooseReadingAloud(bool on) override;
    bool canReadAloud(QString* note) override;
    void recordAct(const QString& act, bool afterTime = true) override;
    void noteInRecording(const char* lines) override;
    bool recordingPlay() const override { return recorder_.recording(); }
    void chooseRecording(bool on) override;
    // Records the play into this file from the start (the option --record).
    bool recordInto(const QString& file);
    void openHistoryWindow() override;
    std::optional<std::filesystem::path> unpackArchive(
        const std::filesystem::path& archive) override;
    // The window a box of the core is shown over.
    QWidget* boxParent() const;

  private:
    template <class Window>
    Window& built(std::unique_ptr<Window>& window);
    void zoomWindow(QWidget& window);
    void takeZoom();
    void addZoomKeys(QWidget& window);
    void connectTimers();
    void reportError(const std::exception& error) override;

    MediaModules& media_;
    PlayRecorder recorder_;
    double zoom_ = 1;
    double fitting_ = 1;  // the factor of the largest zoom that fits the screen
    BuiltInPictures pictures_;
    Timers timers_;
    std::unique_ptr<QtMedia> mediaPort_;
    std::unique_ptr<QtScreen> screen_;
    std::unique_ptr<LauncherWindow> launcher_;
    std::unique_ptr<TitleWindow> title_;
    std::unique_ptr<GameWindow> game_;
    std::unique_ptr<SlotsWindow> slots_;
    std::unique_ptr<OptionsWindow> options_;
    std::unique_ptr<HistoryWindow> history_;
};

}  // namespace vkr::ui
