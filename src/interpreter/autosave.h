// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The autosave: the game written as it goes to saves/auto.gms (the slot
// file's format, by the same writer), saves/auto.txt (its history) and
// saves/auto.look (the game window's look, which a slot file cannot hold),
// never into a slot, when config.ini's [player] autosave is on; and
// "Продолжить", which brings back everything the player saw.

namespace vkr {

struct Game;
class Screen;

struct AutosaveState {
    bool due = false;              // asked for by the running step, written when it ends
    bool failureReported = false;  // since the last autosave that succeeded
    // The title lets the player load saved games (its line 11): a scenario
    // whose author hid loading gets no autosave either.
    bool titleOffersLoading = true;
    bool gameEnded = false;  // nothing is left to continue
};

// After an answered question or an entered name, and when the game window
// closes: the autosave written now. A failure never interrupts play: the
// previous autosave stays, and the first failure after a success is
// reported quietly (Screen::reportAutosaveFailure).
void autosave(Game& game, Screen& screen);

// Whether the player left the autosave on: it is, until switched off.
bool autosaveOn(const Game& game);
// Whether this game is autosaved: the player left it on, the scenario's
// title offers loading, and the game has not ended.
bool autosaves(const Game& game);

// The script ended the game (its end, the end of the program, the last
// line run past): its autosave goes, so that no "Продолжить" leads back
// into a game that is over, and none is written any more.
void endGame(Game& game, Screen& screen);

// A scene switch asks for the autosave once the running step has ended;
// the outermost step writes it then.
void autosaveAfterStep(Game& game);
void writeDueAutosave(Game& game, Screen& screen);

// Whether the title window offers "Продолжить": the game is autosaved and
// its autosave is a file that holds something and can be read.
bool canContinue(const Game& game);

// "Продолжить": the autosave loaded as a slot is, but without the load's
// boxes, its narration and the window's look as they stood; then the title
// window gives way to the game window on black. False when the autosave did
// not load (reported) and the title window stays.
bool continueGame(Game& game, Screen& screen);

}  // namespace vkr
