// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window "История": the story so far, read-only, selectable and
// copyable, and "Сохранить…", which writes it as a UTF-8 text file. It is
// no modal window: the game goes on beside it; Esc closes it.

#include <QDialog>

class QPlainTextEdit;

namespace vkr::ui {

class WindowHost;

class HistoryWindow : public QDialog {
  public:
    explicit HistoryWindow(WindowHost& host);

    // Shown, or brought to the front, with the story as it stands, scrolled
    // to its end.
    void open();

    void onSaveClicked();  // "Сохранить…"
    void onCloseClicked();

  protected:
    bool event(QEvent* event) override;

  private:
    // The story as it stands; `toEnd` scrolls to its end, else the place
    // read stays unless it was the end.
    void showStory(bool toEnd);

    WindowHost& host_;
    QPlainTextEdit* story_;
};

}  // namespace vkr::ui
