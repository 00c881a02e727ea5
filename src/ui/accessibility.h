// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a screen reader finds in the windows: every control with a Russian
// name, pictures as graphics and panels as groups, and the new texts of play
// (a narration, a question with its answers, an item card) announced.

#include <QString>

class QWidget;

namespace vkr::ui {

// Pictures and panels as what they are; once per process.
void installAccessibility();

// A control's name for screen readers, and what more to say of it.
void nameForScreenReaders(QWidget* control, const char* name, const char* description = nullptr);

// Tells a screen reader that the control shows something new: its
// description becomes the text, and an alert goes out for it.
void announce(QWidget* control, const QString& text);

}  // namespace vkr::ui
