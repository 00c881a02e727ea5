// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The zoom of a window: its client area, the place and size of every
// control and every font scaled by one factor, so that text is drawn at the
// scaled size and stays sharp, pictures are drawn scaled smoothly, and a
// click lands where a control is drawn. The places of the Parts are a
// window's places at zoom 1; the first zoom a window gets takes them as it
// finds them.

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace vkr::ui {

// A label whose size follows its text (adjustSize): it is sized anew, not
// scaled, at a new zoom.
void sizeFollowsText(QLabel* label);

// The height of a list's entries at zoom 1, and at the list's zoom.
void setEntryHeight(QListWidget* list, int height);
int entryHeight(const QListWidget* list);

// The zoom of the window a control belongs to (1 before any).
double zoomOf(const QWidget* control);

void applyZoom(QWidget& window, double zoom);

// The style's own sizes that go with the text, scaled by the zoom of the
// window a control is in: check boxes and radio buttons, their spacing, and
// scroll bars. Installed once, before the windows are made.
void installZoomedStyle();

// The keys of the zoom, Ctrl+plus, Ctrl+equals, Ctrl+minus and Ctrl+0.
bool isZoomKey(const QKeyEvent& press);
// Text boxes take Ctrl+plus and Ctrl+minus for a zoom of their own text:
// the windows' zoom keys come first, application-wide, for as long as
// `owner` lives.
void letZoomKeysPassTextBoxes(QObject* owner);

}  // namespace vkr::ui
