// SPDX-License-Identifier: GPL-2.0-or-later
#include "program.h"

#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <cmath>
#include <functional>

#include "game_menu.h"
#include "game_window.h"
#include "history_window.h"
#include "interpreter/acts.h"
#include "interpreter/load.h"
#include "interpreter/presentation.h"
#include "interpreter/save_slots.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "launcher_window.h"
#include "look.h"
#include "options_window.h"
#include "persistence/config_file.h"
#include "qt_media.h"
#include "qt_screen.h"
#include "scenario/errors.h"
#include "scenario/folders.h"
#include "scenario/text.h"
#include "slots_window.h"
#include "title_window.h"
#include "window_texts.h"
#include "zoom.h"

namespace vkr::ui {

Program::Program(const QString& baseDir, Dialogs& boxes, MediaModules& media)
    : WindowHost(boxes), media_(media), pictures_(media.pictures), timers_(*this) {
    game.scenario.baseDir = baseDir.toStdString();
    installZoomedStyle();
    loadPlayerSettings(game.player);
    takeZoom();
    mediaPort_ = std::make_unique<QtMedia>(game, media_);
    screen_ = std::make_unique<QtScreen>(*this);
    launcher_ = std::make_unique<LauncherWindow>(*this);
    zoomWindow(*launcher_);
    addZoomKeys(*launcher_);
    letZoomKeysPassTextBoxes(launcher_.get());
    connectTimers();
    media_.speech.onStateChanged([this] {
        if (game_) game_->popupMenu().showReadAloud();
    });
    dialogs.listen(
        {[this](const QString& text) { readAloud(text); }, [this] { stopReadingAloud(); }});
    // Started in the background, so as to be ready by the first narration.
    if (readingAloud()) media_.speech.start();
}

namespace {

// Where a window's zoom keys go: the game window's into its client area,
// which full screen shows alone.
QWidget& zoomKeysOwner(QWidget& window) {
    return window;
}
QWidget& zoomKeysOwner(GameWindow& window) {
    return window.clientArea();
}

}  // namespace

template <class Window>
Window& Program::built(std::unique_ptr<Window>& window) {
    if (!window) {
        window = std::make_unique<Window>(*this);
        zoomWindow(*window);
        addZoomKeys(zoomKeysOwner(*window));
    }
    return *window;
}

// The factor of the player's choice, or of the screen on a first start: the
// largest step at which the game window takes at most half its height; never
// one at which the windows would not fit the screen.
void Program::takeZoom() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    fitting_ = fittingZoom(available.width(), available.height());
    const double setting =
        game.player.scale.value_or(firstZoom(kFramedGameWindowHeight, available.height()));
    zoom_ = zoomFactor(setting, fitting_);
    QApplication::setFont(windowFont(static_cast<int>(std::lround(11 * zoom_))));
}

bool Program::zoomFits(double setting) const {
    return setting == kFitZoom || vkr::zoomFits(setting, fitting_);
}

void Program::zoomWindow(QWidget& window) {
    applyZoom(window, zoom_);
    centreOnScreen(&window);
}

void Program::chooseZoom(double setting) {
    recordAct(QString::fromStdString(actLine(
        ActKind::Zoom, setting == kFitZoom ? "fit" : QString::number(setting).toStdString())));
    game.player.scale = setting;
    takeZoom();
    for (QWidget* window :
         {static_cast<QWidget*>(launcher_.get()), static_cast<QWidget*>(title_.get()),
          static_cast<QWidget*>(game_.get()), static_cast<QWidget*>(slots_.get()),
          static_cast<QWidget*>(options_.get()), static_cast<QWidget*>(history_.get())}) {
        if (!window || (window == game_.get() && game_->isFullScreen())) continue;
        zoomWindow(*window);
    }
    if (game_) game_->popupMenu().showZoomChosen(setting);
    savePlayerSettings(game.player);
}

// Ctrl+plus, Ctrl+minus and Ctrl+0, in each window while it is the active
// one (and in the game window's client area, alone in full screen); a box
// open over it takes them from it.
void Program::addZoomKeys(QWidget& window) {
    const auto setting = [this] { return game.player.scale.value_or(zoom_); };
    const auto key = [&, this](const QKeySequence& sequence, std::function<double()> next) {
        auto* shortcut = new QShortcut(sequence, &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, [=, this] {
            guard([&] {
                if (next() != setting()) chooseZoom(next());
            });
        });
    };
    key(QKeySequence::ZoomIn, [=, this] { return zoomIn(setting(), fitting_); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [=, this] { return zoomIn(setting(), fitting_); });
    key(QKeySequence::ZoomOut, [=, this] { return zoomOut(setting(), fitting_); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), [] { return kZoomSteps.front(); });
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

Picture Program::scenarioPicture(const std::filesystem::path& file) {
    return mediaPort_->scenarioPicture(file);
}

// What each tick does.
void Program::connectTimers() {
    Timers& t = timers_;
    t.onStepTick([this] { step(game, *screen_); });
    t.onTick(t.quake, [this] { shakeTick(game, *screen_); });
    t.onTick(t.slideshower, [this] { slideShowTick(game, *screen_); });
    t.onTick(t.shower, [this] { gameWindow().refreshDebugPanel(); });
    t.onArmedTick(t.zagrscnr, [this] {
        loadScenario(game, *screen_);
        finishInterruptedSaves(game.scenario);
    });
    t.onArmedTick(t.avtostartload, [this] {
        loadAutoStartScenario(game, *screen_);
        finishInterruptedSaves(game.scenario);
    });
    t.onArmedTick(t.savegame, [this] { saveGame(game, *screen_); });
    t.onArmedTick(t.loadgame, [this] { loadGame(game, *screen_); });
}

void Program::start() {
    launcher_->show();
}

std::optional<std::string> Program::openScenario(const std::filesystem::path& given) {
    std::filesystem::path folder = given;
    std::optional<std::string> problem;
    if (isArchiveFile(given)) {
        UnpackedArchive unpacked = media_.archives.unpack(given);
        folder = unpacked.scenario;
        if (!unpacked.problem.empty()) problem = unpacked.problem;
    }
    if (!problem) problem = placeGivenScenario(game.scenario, folder);
    if (problem) {
        // The program's own report: "Error" is the caption of the loader's boxes.
        dialogs.errorReport(nullptr, QString::fromStdString(*problem));
        return problem;
    }
    guard([this] { readOptions(); });
    timers_.arm(timers_.zagrscnr);
    screen_->desktop().showTitleScreen();
    return std::nullopt;
}

std::optional<std::filesystem::path> Program::unpackArchive(const std::filesystem::path& archive) {
    UnpackedArchive unpacked = media_.archives.unpack(archive);
    if (unpacked.problem.empty()) return unpacked.scenario;
    dialogs.errorReport(boxParent(), QString::fromStdString(unpacked.problem));
    return std::nullopt;
}

void Program::endProgram() {
    if (ending_) return;
    ending_ = true;
    timers_.stopAll();
    media_.audio.silence();
    media_.speech.stop();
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

void Program::readAloud(const QString& text) {
    if (readingAloud()) media_.speech.say(text);
}

void Program::stopReadingAloud() {
    if (readingAloud()) media_.speech.stop();
}

void Program::chooseReadingAloud(bool on) {
    game.player.speech = on;
    if (!on) media_.speech.stop();
    savePlayerSettings(game.player);
}

bool Program::canReadAloud(QString* note) {
    media_.speech.start();
    *note = media_.speech.note();
    return media_.speech.state() == SpeechOnDemand::State::Ready;
}

void Program::recordAct(const QString& act, bool afterTime) {
    recorder_.record(act, afterTime);
}

void Program::noteInRecording(const char* lines) {
    recorder_.note(lines);
}

bool Program::recordInto(const QString& file) {
    return recorder_.start(file, game_ && game_->isVisible());
}

// The file is asked for the first time; afterwards the recording goes on
// into it where it stopped.
void Program::chooseRecording(bool on) {
    if (!on) return recorder_.pause();
    if (!recorder_.fileName().isEmpty()) return recorder_.resume();
    const QString file = dialogs.chooseFileToSave(boxParent(), texts::qt(texts::kRecordFileCaption),
                                                  QString(), texts::qt(texts::kRecordFileFilter));
    if (file.isEmpty()) return;
    if (!recordInto(file))
        throw FileError(texts::qt(texts::kRecordingNotWritten).arg(file).toStdString());
}

void Program::openHistoryWindow() {
    historyWindow().open();
}

}  // namespace vkr::ui
