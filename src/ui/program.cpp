#include "program.h"

#include <QApplication>

#include "game_window.h"
#include "history_window.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/save_slots.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "launcher_window.h"
#include "options_window.h"
#include "persistence/config_file.h"
#include "qt_screen.h"
#include "slots_window.h"
#include "title_window.h"

namespace vkr::ui {

Program::Program(const QString& baseDir, Dialogs& boxes, MediaModules& media)
    : WindowHost(boxes), media_(media), pictures_(media.pictures), timers_(*this) {
    game.scenario.baseDir = baseDir.toStdString();
    screen_ = std::make_unique<QtScreen>(*this);
    launcher_ = std::make_unique<LauncherWindow>(*this);
    connectTimers();
}

template <class Window>
Window& Program::built(std::unique_ptr<Window>& window) {
    if (!window) window = std::make_unique<Window>(*this);
    return *window;
}

TitleWindow& Program::titleWindow() {
    return built(title_);
}
GameWindow& Program::gameWindow() {
    return built(game_);
}
SlotsWindow& Program::slotsWindow() {
    return built(slots_);
}
OptionsWindow& Program::optionsWindow() {
    return built(options_);
}
HistoryWindow& Program::historyWindow() {
    return built(history_);
}

Program::~Program() = default;

Screen& Program::screen() {
    return *screen_;
}

// What each tick does.
void Program::connectTimers() {
    Timers& t = timers_;
    t.onStepTick([this] { step(game, *screen_); });
    t.onTick(t.quake, [this] { shakeTick(game, *screen_); });
    t.onTick(t.slideshower, [this] { slideShowTick(game, *screen_); });
    t.onTick(t.shower, [this] { gameWindow().refreshDebugPanel(); });
    t.onArmedTick(t.zagrscnr, [this] { loadScenario(game, *screen_); });
    t.onArmedTick(t.avtostartload, [this] { loadAutoStartScenario(game, *screen_); });
    t.onArmedTick(t.savegame, [this] { saveGame(game, *screen_); });
    t.onArmedTick(t.loadgame, [this] { loadGame(game, *screen_); });
}

void Program::start() {
    launcher_->show();
}

void Program::endProgram() {
    if (ending_) return;
    ending_ = true;
    timers_.stopAll();
    media_.audio.silence();
    QCoreApplication::quit();
}

// A box sits over the window that asked for it: the open modal window, else
// the active one; the game window when none is.
QWidget* Program::boxParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return game_.get();
}

void Program::reportError(const std::exception& error) {
    dialogs.errorReport(boxParent(), QString::fromUtf8(error.what()));
}

// An options window not built yet shows the options when it is.
void Program::readOptions() {
    if (options_) {
        options_->loadOptions();
    } else if (vkr::loadOptions(game.options)) {
        showButtonsFlat(game.options.transparentButtons);
    }
}

void Program::openOptionsWindow() {
    OptionsWindow& options = optionsWindow();
    if (options.isVisible()) {
        options.raise();
        options.activateWindow();
    } else {
        options.showModally();
    }
}

// A game window not built yet takes the options' look when it is.
void Program::showButtonsFlat(bool flat) {
    if (game_) game_->setButtonsFlat(flat);
}

QString Program::launcherCaption() const {
    return launcher_->windowTitle();
}

void Program::openHistoryWindow() {
    historyWindow().open();
}

}  // namespace vkr::ui
