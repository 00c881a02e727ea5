// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The game window's pop-up menu (`PopupMenu1`): full screen, the slide show
// and its interval, the options and the restart; then the program's own
// entries: back to the question, the story so far, the zoom, reading aloud,
// the autosave and recording the play. Its handlers call the core.

#include <QMenu>

class QAction;
class QActionGroup;

namespace vkr::ui {

class WindowHost;

class GameMenu : public QMenu {
  public:
    // The window the menu belongs to; the keys of the back and history
    // entries work in it and in its client area (shown alone in full screen).
    GameMenu(WindowHost& host, QWidget& window, QWidget& clientArea);

    // What the core and the window change.
    void setSlideShowChecked(bool checked);
    void markOtherSlideInterval();
    // The check mark of the zoom chosen (a step, or the fitting zoom).
    void showZoomChosen(double setting);
    // "Назад к вопросу" and its key, enabled while there is a question to go
    // back to.
    void setGoBackEnabled(bool enabled);
    // The full-screen check mark, after the mode changed by a key.
    void showFullScreenMode();
    // Whether reading aloud can be chosen, or is starting, or why it cannot.
    void showReadAloud();

    // The entries' handlers.
    void onFullScreenChosen();
    void onSlideShowChosen();
    void onOptionsChosen();
    void onRestartChosen();
    void onBackChosen();
    void onHistoryChosen();
    void onAutosaveChosen(bool on);

  private:
    void createIntervalMenu(QMenu& menu);
    void createStoryEntries(QWidget& clientArea);
    void createZoomMenu(QMenu& menu);
    void showZoomSteps();
    void chooseInterval(QAction* entry, int seconds);

    WindowHost& host_;
    QWidget& window_;
    QAction* fullScreenEntry_;     // N6
    QAction* slideShowEntry_;      // N3
    QAction* otherIntervalEntry_;  // N5
    QAction* markedInterval_ = nullptr;
    QActionGroup* zoomEntries_ = nullptr;
    QAction* readAloudEntry_;
    QAction* autosaveEntry_;  // [player] autosave
    QAction* recordEntry_;
    QAction* backEntry_;     // "Назад к вопросу", Ctrl+Z
    QAction* historyEntry_;  // "История", Ctrl+H
};

}  // namespace vkr::ui
