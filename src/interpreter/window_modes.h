// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The game window's two modes that the pop-up menu switches: the slide show
// and full screen.

#include <array>
#include <optional>

namespace vkr {

struct Game;
class Screen;

// The menu's "Слайд шоу": switches the slide show on or off.
void toggleSlideShow(Game& game, Screen& screen);

// The interval entries of "Интервал слайд шоу", in seconds.
inline constexpr std::array<int, 7> kSlideIntervals = {1, 2, 3, 5, 7, 10, 15};

// An interval entry of "Интервал слайд шоу": one of kSlideIntervals.
void chooseSlideInterval(Game& game, Screen& screen, int seconds);

// A tick of `slideshower`: presses Next while the game window is active and
// neither the choice nor the name panel waits; otherwise shows the paused mark.
void slideShowTick(Game& game, Screen& screen);

// The full-screen toggle (the menu's "Полный экран"). It follows the window's
// real mode, not the flag, and keeps the flag in agreement with it: a flag
// read from config.ini never makes it move the layout twice or out of place.
void toggleFullScreen(Game& game, Screen& screen);

// The zoom of every window: one of these steps, or the largest that fits
// the screen (0). `fitting` is the factor of that largest zoom: only the
// steps up to it are offered, since at a larger one the windows would not
// fit the screen. Zooming in or out goes to the next step offered (from
// the fitting zoom, to the step next to its factor); zooming in at the
// largest leaves the zoom as it is.
inline constexpr std::array<double, 4> kZoomSteps = {1.0, 1.5, 2.0, 3.0};
inline constexpr double kFitZoom = 0;
bool zoomFits(double step, double fitting);
double zoomIn(double zoom, double fitting);
double zoomOut(double zoom, double fitting);
// The factor a setting gives: the fitting one for kFitZoom, the step itself
// where it fits, else the largest step that does (a zoom chosen on a larger
// screen).
double zoomFactor(double setting, double fitting);
// The zoom on a first start: the largest step at which a window of that
// height takes at most half of the screen's height (1 when none does).
double firstZoom(int windowHeight, int screenHeight);
// The game window with its frame, the largest window: what a zoom must fit.
inline constexpr int kFramedGameWindowWidth = 408;
inline constexpr int kFramedGameWindowHeight = 424;
// The factor of the fitting zoom: the largest, 1 at least, at which the
// framed game window fits the screen's free area.
double fittingZoom(int screenWidth, int screenHeight);

// The options window's full-screen "Применить" with the depth and the rate
// chosen in its boxes (none when a box selects no item): 16 bits unless 32
// is chosen, 60 Hz unless a rate is. Outside full screen (the window's real
// mode, whatever the flag) it says how to get there and returns false; in
// full screen it leaves and enters it again, which applies the new mode, and
// returns true.
bool applyFullScreenSettings(Game& game, Screen& screen, std::optional<int> bitsPerPixel,
                             std::optional<int> refreshRate);

}  // namespace vkr
