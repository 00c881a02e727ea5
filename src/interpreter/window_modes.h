#pragma once
// The game window's two modes that the pop-up menu switches: the slide show
// and full screen.

namespace vkr {

struct Game;
class Screen;

// "Слайд шоу" (`N3Click`): switches the slide show on or off.
void toggleSlideShow(Game& game, Screen& screen);

// An interval entry of "Интервал слайд шоу": 1 to 15 seconds.
void chooseSlideInterval(Game& game, Screen& screen, int seconds);

// A tick of `slideshower`: presses Next while the game window is active and
// neither the choice nor the name panel waits; otherwise shows the paused mark.
void slideshowerTimer(Game& game, Screen& screen);

// The full-screen toggle (`fullscreenTimer`). It follows the window's real
// mode, not the flag, and keeps the flag in agreement with it: a flag read
// from config.ini never makes it move the layout twice or out of place.
void fullscreenTimer(Game& game, Screen& screen);

}  // namespace vkr
