// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The whole process-wide state: one plain struct, owned by main (or by a
// tool or a test) and handed by reference to whoever needs it.

#include <array>
#include <cstdint>
#include <string>

#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/drawing_layer.h"
#include "interpreter/history.h"
#include "interpreter/media_player.h"
#include "interpreter/random.h"
#include "interpreter/window_look.h"
#include "persistence/options.h"
#include "scenario/cp1251_literal.h"
#include "scenario/messages.h"
#include "scenario/model.h"

namespace vkr {

struct InterpreterState {
    int32_t tpos = 0;        // index of the current line
    int32_t nextp = 0;       // resume line after a choice; 0 = none
    uint8_t nextpok = 0;     // 1 once the tail has taken nextp
    uint8_t uslznach = 0;    // 2 = condition ran in this step, 1 = this step runs its branch
    int32_t uslnextpos = 0;  // resume line after a condition; 0 = none
    int32_t labelJump = 0;   // label line found by the go-to-label command; 0 = none
};

struct SlideShowState {
    uint8_t slideShow = 0;
    uint8_t slideInterval = 3;  // seconds
};

struct ShakeState {
    int32_t quakeAmplitude = 0;
    int32_t quakeTicks = 0;
};

struct SaveSlots {
    uint8_t szslot = 0;
    std::array<Bounded<30>, 3> slotNames;
};

struct Game;

// Told of every line a step is about to run: its index in scriptLines, of the
// script file named by scriptFile. The tools count and follow lines with it;
// the program sets none.
class LineObserver {
  public:
    virtual void lineRuns(const Game& game, int32_t index) = 0;

  protected:
    ~LineObserver() = default;
};

struct Game {
    Scenario scenario;
    InterpreterState interp;
    Options options;
    SlideShowState slides;
    ShakeState shake;
    SaveSlots saves;
    PlayerSettings player;
    Random random;
    DrawingLayer drawing;
    // The question box's one line, which a saved game keeps (Windows-1251).
    std::string questionText = std::string(cp1251(text::kQuestionBoxAtStart).view());
    // How many scene switches are running inside one another right now.
    int sceneSwitchDepth = 0;
    LineObserver* lineObserver = nullptr;
    // The story so far.
    History history;
    // The game window's look as the script made it.
    WindowLook look;
    // The device the music player was last set to; a loaded game's music
    // plays on it.
    DeviceType musicDevice = DeviceType::Automatic;
    // How many steps are running inside one another right now.
    int stepDepth = 0;
    // The moments to go back to, and the autosave's own state.
    QuestionMoments moments;
    AutosaveState autosave;
};

}  // namespace vkr
