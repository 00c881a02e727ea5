// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command blocks, one family per file.

#include <array>
#include <string_view>

#include "interpreter/commands.h"

namespace vkr {

// The operators of "изн" (column 10) and of "усл" (columns 10-11); any other
// text there makes the line do nothing, or the condition not hold.
inline constexpr std::string_view kChangeOperators = "+-*/=";
inline constexpr std::array<std::string_view, 7> kComparisons = {"==", "<>", "!=", ">>",
                                                                 "<<", ">=", "<="};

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

// media.cpp
void showBackground(StepContext&);   // фон
void showForeground(StepContext&);   // кар
void clearForeground(StepContext&);  // очк
void startMusic(StepContext&);       // муз
void playSound(StepContext&);        // звк
void stopMusic(StepContext&);        // осм
void stopSound(StepContext&);        // осз

// presentation.cpp
void setNextCaption(StepContext&);         // кнп
void setNarrationColor(StepContext&);      // цвф
void setNarrationTextColor(StepContext&);  // цвт
void setNarrationFont(StepContext&);       // шрф
void shake(StepContext&);                  // тря
void switchStyle(StepContext&);            // стл
void showMessageBox(StepContext&);         // мес
void openWebAddress(StepContext&);         // сйт
void openMailAddress(StepContext&);        // пчт
void showInventoryButton(StepContext&);    // инв

// drawing.cpp
void draw(StepContext&);  // грф

// saves.cpp
void offerSave(StepContext&);       // схр
void openLoadWindow(StepContext&);  // згр

}  // namespace vkr
