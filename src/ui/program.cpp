#include "program.h"

#include <QApplication>

#include "game_window.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/save_slots.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "launcher_window.h"
#include "options_window.h"
#include "qt_screen.h"
#include "scenario/folders.h"
#include "slots_window.h"
#include "title_window.h"

namespace vkr::ui {

Program::Program(const QString& baseDir, Dialogs& boxes, AudioOutput& audio)
    : WindowHost(boxes), timers_(*this) {
    game.scenario.baseDir = baseDir.toStdString();
    music_ = makeMusicPlayer(audio);
    sound_ = makeSoundPlayer(audio);
    screen_ = std::make_unique<QtScreen>(*this);
    launcher_ = std::make_unique<LauncherWindow>(*this);
    title_ = std::make_unique<TitleWindow>(*this);
    game_ = std::make_unique<GameWindow>(*this);
    slots_ = std::make_unique<SlotsWindow>(*this);
    options_ = std::make_unique<OptionsWindow>(*this);
    connectTimers();
}

Program::~Program() = default;

Screen& Program::screen() {
    return *screen_;
}

// What each tick does.
void Program::connectTimers() {
    Timers& t = timers_;
    t.onTick(t.obrab, [this] { step(game, *screen_); });
    t.onTick(t.quake, [this] { shakeTick(game, *screen_); });
    t.onTick(t.slideshower, [this] { slideShowTick(game, *screen_); });
    t.onTick(t.shower, [this] { game_->refreshDebugPanel(); });
    t.onArmedTick(t.zagrscnr, [this] { loadScenario(game, *screen_); });
    t.onArmedTick(t.avtostartload, [this] { loadAutoStartScenario(game, *screen_); });
    t.onArmedTick(t.savegame, [this] { saveGame(game, *screen_); });
    t.onArmedTick(t.loadgame, [this] { loadGame(game, *screen_); });
}

void Program::start() {
    launcher_->show();
}

std::optional<std::string> Program::openScenario(const std::filesystem::path& folder) {
    auto problem = placeGivenScenario(game.scenario, folder);
    if (problem) {
        dialogs.errorDialog(nullptr, QString::fromStdString(*problem));
        return problem;
    }
    guard([this] { readOptions(); });
    timers_.arm(timers_.zagrscnr);
    screen_->showTitleScreen();
    return std::nullopt;
}

void Program::endProgram() {
    if (ending_) return;
    ending_ = true;
    timers_.stopAll();
    QCoreApplication::quit();
}

void Program::reportError(const std::exception& error) {
    QWidget* parent = QApplication::activeWindow();
    dialogs.errorReport(parent ? parent : game_.get(), QString::fromUtf8(error.what()));
}

void Program::readOptions() {
    options_->loadOptions();
}

void Program::openOptionsWindow() {
    if (options_->isVisible()) {
        options_->raise();
        options_->activateWindow();
    } else {
        options_->showModally();
    }
}

void Program::showButtonsFlat(bool flat) {
    game_->setButtonsFlat(flat);
}

QString Program::launcherCaption() const {
    return launcher_->windowTitle();
}

}  // namespace vkr::ui
