#pragma once
// The Qt program: the timers, the built-in pictures, the media players, the
// Screen and the five windows. The launcher is created with the program; the
// other windows are built when first needed, which is after the launcher has
// been shown, so that start-up builds no window the player does not see yet.
// It is the one place that knows every window.

#include <QString>
#include <memory>

#include "built_in_pictures.h"
#include "media_modules.h"
#include "timers.h"
#include "window_host.h"

namespace vkr::ui {

class GameWindow;
class HistoryWindow;
class LauncherWindow;
class OptionsWindow;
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
    PictureDecoder& decoder() { return media_.pictures.decoder(); }
    LauncherWindow& launcher() { return *launcher_; }
    TitleWindow& titleWindow();
    GameWindow& gameWindow();
    SlotsWindow& slotsWindow();
    OptionsWindow& optionsWindow();
    HistoryWindow& historyWindow();

    // Shows the launcher; the event loop does the rest.
    void start();
    void endProgram() override;

    void readOptions() override;
    void openOptionsWindow() override;
    void showButtonsFlat(bool flat) override;
    QString launcherCaption() const override;
    void openHistoryWindow() override;
    // The window a box of the core is shown over.
    QWidget* boxParent() const;

  private:
    template <class Window>
    Window& built(std::unique_ptr<Window>& window);
    void connectTimers();
    void reportError(const std::exception& error) override;

    MediaModules& media_;
    BuiltInPictures pictures_;
    Timers timers_;
    std::unique_ptr<QtScreen> screen_;
    std::unique_ptr<LauncherWindow> launcher_;
    std::unique_ptr<TitleWindow> title_;
    std::unique_ptr<GameWindow> game_;
    std::unique_ptr<SlotsWindow> slots_;
    std::unique_ptr<OptionsWindow> options_;
    std::unique_ptr<HistoryWindow> history_;
};

}  // namespace vkr::ui
