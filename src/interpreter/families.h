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

}  // namespace vkr
