// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/window_modes.h"

#include <algorithm>

#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "interpreter/step.h"
#include "scenario/messages.h"

namespace vkr {

// Switches the slide show and full screen, and works out the zoom factors. The slide show's tick
// goes through nextAction, so it moves the script just as the Next button does. Full screen reads
// the depth and rate from the options at the moment of entry. The zoom functions are plain
// arithmetic over kZoomSteps and keep no state.
void toggleSlideShow(Game& game, Screen& screen) {
    SlideShowState& s = game.slides;
    if (s.slideShow != 0) {
        s.slideShow = 0;
        screen.modes().setSlideShowChecked(false);
        screen.clock().setSlideShowTimer(false);
        screen.modes().showSlideShowMark(SlideShowMark::None);
        return;
    }
    s.slideShow = 1;
    screen.modes().setSlideShowChecked(true);
    screen.clock().setSlideShowTimer(true);
    screen.modes().showSlideShowMark(SlideShowMark::Running);
    screen.clock().setSlideShowInterval(s.slideInterval * 1000);
}

void chooseSlideInterval(Game& game, Screen& screen, int seconds) {
    // Stored even while the show is off, so that toggleSlideShow starts it with this interval.
    game.slides.slideInterval = static_cast<uint8_t>(seconds);
    screen.clock().setSlideShowInterval(seconds * 1000);
}

void slideShowTick(Game& game, Screen& screen) {
    if (game.slides.slideShow != 1) {
        screen.modes().showSlideShowMark(SlideShowMark::None);
        return;
    }
    // Pausing leaves slideShow at 1 and the timer untouched, so a later tick goes on by itself
    // once the window is active and the panels are gone.
    if (!screen.modes().isGameWindowActive() || screen.panels().isChoiceShown() ||
        screen.panels().isNameEntryShown()) {
        screen.modes().showSlideShowMark(SlideShowMark::Paused);
        return;
    }
    screen.modes().showSlideShowMark(SlideShowMark::Running);
    nextAction(game, screen);
}

void toggleFullScreen(Game& game, Screen& screen) {
    if (!screen.modes().isFullScreen()) {
        screen.modes().enterFullScreen(game.options.bitsPerPixel, game.options.refreshRate);
        game.options.fullScreen = 1;
    } else {
        screen.modes().leaveFullScreen();
        game.options.fullScreen = 0;
    }
}

namespace {

// Two toggles, each following the window's real mode: from full screen they
// leave it and enter it again, which requests the new display mode.
void enterFullScreenAgain(Game& game, Screen& screen) {
    toggleFullScreen(game, screen);
    toggleFullScreen(game, screen);
}

}  // namespace

bool applyFullScreenSettings(Game& game, Screen& screen, std::optional<int> bitsPerPixel,
                             std::optional<int> refreshRate) {
    Options& o = game.options;
    // Stored before the mode is checked, so the choice is kept for the next entry even when this
    // returns false. A depth of 24, or none, becomes 16.
    o.bitsPerPixel = static_cast<uint8_t>(bitsPerPixel == 32 ? 32 : 16);
    o.refreshRate = static_cast<uint8_t>(refreshRate.value_or(60));
    // The real mode decides, as for the toggle: the flag may have been read
    // from config.ini since full screen was entered from the menu.
    if (!screen.modes().isFullScreen()) {
        screen.desktop().showMessage(std::string(text::kFullScreenHow));
        return false;
    }
    // Reached only in full screen; from a framed window the two toggles would enter it and leave
    // it again.
    enterFullScreenAgain(game, screen);
    return true;
}

// The first step is offered whatever the screen, so there is always one to choose. The 1e-9
// absorbs rounding: a factor computed a hair under 1.5 still admits 1.5.
bool zoomFits(double step, double fitting) {
    return step == kZoomSteps.front() || step <= fitting + 1e-9;
}

double zoomIn(double zoom, double fitting) {
    const double now = zoom == kFitZoom ? fitting : zoom;
    for (double step : kZoomSteps) {
        if (step > now + 1e-9 && zoomFits(step, fitting)) return step;
    }
    return zoom;
}

// With fitting 2.4, the fitting zoom goes down to 2.0; from 1.0 it stays at 1.0.
double zoomOut(double zoom, double fitting) {
    const double now = zoom == kFitZoom ? fitting : zoom;
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < now - 1e-9) return *step;
    }
    return kZoomSteps.front();
}

double zoomFactor(double setting, double fitting) {
    if (setting == kFitZoom) return fitting;
    if (zoomFits(setting, fitting)) return setting;
    double largest = kZoomSteps.front();
    for (double step : kZoomSteps) {
        // The steps ascend, so the last that fits is the largest: setting 3.0 with fitting 2.4
        // gives 2.0.
        if (zoomFits(step, fitting)) largest = step;
    }
    return largest;
}

double fittingZoom(int screenWidth, int screenHeight) {
    // A free area of 1920 by 1080 allows about 4.71 across and 2.55 down, so the height decides.
    return std::max(1.0, std::min(screenWidth / double(kFramedGameWindowWidth),
                                  screenHeight / double(kFramedGameWindowHeight)));
}

double firstZoom(int windowHeight, int screenHeight) {
    double chosen = kZoomSteps.front();
    for (double step : kZoomSteps) {
        // A window 424 high on a screen of 1440 gets 1.5: 424 * 1.5 * 2 = 1272 fits, while 2.0
        // would need 1696.
        if (windowHeight * step * 2 <= screenHeight) chosen = step;
    }
    return chosen;
}

}  // namespace vkr
