// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How the windows look: colours from the scenario's colour values, the
// program's fonts, and small helpers that place a named control.

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace vkr::ui {

// A colour value as scenarios write it: 0x00BBGGRR, or (high bit set) a
// desktop system colour by its index.
QColor toQColor(uint32_t value);

// The colour of a Windows colour value given as red, green, blue.
inline uint32_t colorValue(int red, int green, int blue) {
    return static_cast<uint32_t>(red | (green << 8) | (blue << 16));
}

// The windows are laid out for "MS Sans Serif". The program maps it, and the
// other Windows faces a script may name, to a free face of the same metrics
// itself (Liberation Sans, Serif or Mono), whatever the machine's font
// configuration would pick; any other face is asked for as named.
QString hostFontFamily(const QString& windowsFace);
// The program's fonts and Qt's own texts in Russian, once per process.
void installFonts();
void installQtTranslations();
QFont windowFont(int pixelSize, bool bold = false, bool italic = false);

// A control with its component name, at its place in its parent.
template <class Control>
Control* place(QWidget* parent, const char* name, const QRect& geometry) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A scenario's or the player's text as the caption of a button, shown as it
// stands: an "&" is no mnemonic mark there.
inline QString literalCaption(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A push button with its caption, at its place; in a dialog Enter in a field
// presses none of them.
QPushButton* placeButton(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& caption);
QPushButton* placeDialogButton(QWidget* parent, const char* name, const QRect& geometry,
                               const QString& caption);

// The windows' two frames, both of a fixed client size: a main window's
// single border with the system menu and the minimise button, and a tool
// window's with only a close box.
void setMainWindowFrame(QWidget* window, QSize clientSize);
void setToolWindowFrame(QWidget* window, QSize clientSize);

// Enter presses the button that has the focus, as Space does; outside a
// dialog Qt leaves Enter to the window.
void enterPressesFocusedButton(QWidget& window);

void setBackground(QWidget* widget, const QColor& color);
QColor background(const QWidget* widget);
void setTextColor(QWidget* widget, const QColor& color);
// Centred in the screen's free area, and never outside it where it fits.
void centreOnScreen(QWidget* window);

}  // namespace vkr::ui
