// SPDX-License-Identifier: GPL-2.0-or-later
#include "history_window.h"

#include <QDir>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "accessibility.h"
#include "interpreter/history.h"
#include "look.h"
#include "persistence/atomic_file.h"
#include "window_host.h"
#include "window_texts.h"

namespace vkr::ui {

using texts::qt;

// Shows the story so far as read-only text and saves it to a file. Both jobs build the listing
// anew from the host's game history, so the text box holds just the copy last shown. Opening fills
// the box and scrolls to the end, while a later activation of the window refreshes it and keeps
// the reader's place. The button handlers and that refresh run through the host's guard.
HistoryWindow::HistoryWindow(WindowHost& host) : host_(host) {
    setObjectName("HistoryWindow");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    enterPressesFocusedButton(*this);
    // No larger than the game window, which every zoom is made to fit.
    setFixedSize(400, 380);
    setWindowTitle(qt(texts::kHistoryCaption));

    story_ = place<QPlainTextEdit>(this, "Story", {8, 8, 384, 327});
    story_->setReadOnly(true);
    story_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    story_->setFont(windowFont(13));
    story_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    nameForScreenReaders(story_, texts::spoken::kStorySoFar);
    connect(placeDialogButton(this, "SaveButton", {8, 345, 121, 25}, qt(texts::kSaveHistory)),
            &QPushButton::clicked, this, host_.guarded(this, &HistoryWindow::onSaveClicked));
    connect(placeDialogButton(this, "CloseButton", {296, 345, 96, 25}, qt(texts::kClose)),
            &QPushButton::clicked, this, host_.guarded(this, &HistoryWindow::onCloseClicked));
    centreOnScreen(this);
}

void HistoryWindow::showStory(bool toEnd) {
    QString story = QString::fromStdString(historyListing(host_.game.history));
    // At most one newline goes: "a\nb\n" becomes "a\nb", and text without a final newline is kept
    // whole.
    story.chop(story.endsWith(QLatin1Char('\n')) ? 1 : 0);  // no empty line after the last
    QScrollBar* scroll = story_->verticalScrollBar();
    // An unchanged story is not set again, because setPlainText would drop the player's selection
    // and cursor.
    if (story == story_->toPlainText() && !toEnd) return;
    // Both values are read before the text is replaced, which resets the scroll bar. At 40 of 40
    // the view follows the new end, say 55; at 12 of 40 it returns to 12.
    const bool atEnd = scroll->value() == scroll->maximum();
    const int place = scroll->value();
    story_->setPlainText(story);
    scroll->setValue(toEnd || atEnd ? scroll->maximum() : place);
}

void HistoryWindow::open() {
    showStory(true);
    show();
    raise();
    activateWindow();
    story_->setFocus();
}

void HistoryWindow::onSaveClicked() {
    const QString file = host_.dialogs.chooseFileToSave(
        this, qt(texts::kSaveHistoryCaption), QDir::home().filePath(qt(texts::kHistoryFileName)),
        qt(texts::kTextFiles));
    if (file.isEmpty()) return;
    // The listing comes from the history and not from the box, so it keeps its final newline and
    // has whatever was added since the last refresh.
    writeFileAtomically(file.toStdString(), historyListing(host_.game.history));
}

void HistoryWindow::onCloseClicked() {
    close();
}

// The story goes on while the window stands open: it is brought up to date
// whenever the player comes back to it.
bool HistoryWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) host_.guard([this] { showStory(false); });
    return QDialog::event(event);
}

}  // namespace vkr::ui
