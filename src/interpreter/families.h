#pragma once
// The command blocks, one family per file.

#include "interpreter/commands.h"

namespace vkr {

// narration.cpp
void setNarrationText(StepContext&);     // тек
void clearNarration(StepContext&);       // очт
void appendNarrationLine(StepContext&);  // доб
void sayNarration(StepContext&);         // скз
void sayNarrationLine(StepContext&);     // скд

// flow.cpp
void askChoice(StepContext&);    // выб
void askName(StepContext&);      // имя
void goToLabel(StepContext&);    // икм
void goToLine(StepContext&);     // ивт
void switchScene(StepContext&);  // сцн
void theEnd(StepContext&);       // кон
void quit(StepContext&);         // вык

// numbers.cpp
void changeNumber(StepContext&);  // изн
void randomNumber(StepContext&);  // рнд

// conditions.cpp
void condition(StepContext&);  // усл

}  // namespace vkr
