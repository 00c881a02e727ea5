// SPDX-License-Identifier: GPL-2.0-or-later
#include "slots_window.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accessibility.h"
#include "built_in_pictures.h"
#include "interpreter/acts.h"
#include "interpreter/save_slots.h"
#include "interpreter/slot_overview.h"
#include "look.h"
#include "picture_view.h"
#include "scenario/text.h"
#include "window_host.h"
#include "window_texts.h"

namespace vkr::ui {
namespace {

using texts::qt;

// Shows three save slots in one modal window, with one panel for saving and one for loading.
// open() picks the panel and stays in exec() until the window closes. The buttons run through
// host_.guard, record the player's act and hand the slot to the core. Slots count from 1 and the
// arrays from 0, so slot 2 uses element 1 throughout. Names and times are read again whenever the
// window is shown or activated, so the widgets hold no lasting state of the saves.
const char* const kSaveRows[] = {"Panel6", "Panel7", "Panel8"};
const char* const kLoadRows[] = {"Panel3", "Panel4", "Panel5"};
const char* const kNameFields[] = {"Edit1", "Edit2", "Edit3"};
const char* const kNameLabels[] = {"Label3", "Label4", "Label5"};
const char* const kSaveButtons[] = {"Button5", "Button6", "Button7"};
const char* const kLoadButtons[] = {"Button2", "Button3", "Button4"};

QString slotCaption(int slot) {
    return qt(texts::kSlot).arg(slot);
}

QFrame* row(QWidget* parent, const char* name, int top) {
    auto* frame = place<QFrame>(parent, name, {8, top, 257, 33});
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(frame, toQColor(0x00C0C0C0u));
    return frame;
}

QPushButton* rowButton(QWidget* parent, const char* name, const QString& caption) {
    return placeDialogButton(parent, name, {184, 8, 65, 17}, caption);
}

// The line under a slot's name in the load panel, in the windows' font: the
// name stands at the top of its label, as labels of the Part draw their text.
QLabel* timeLine(QWidget* row) {
    auto* line = place<QLabel>(row, "SavedAt", {8, 20, 170, 13});
    line->setFont(windowFont(11));
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return line;
}

// No time gives an empty string, which showSaveTimes() takes as the sign of an empty slot.
// Otherwise the time is shown in the computer's local time, to the minute.
QString shownTime(const std::optional<std::chrono::system_clock::time_point>& savedAt) {
    if (!savedAt) return {};
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(savedAt->time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count()).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace

SlotsWindow::SlotsWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm4");
    setToolWindowFrame(this, {289, 193});
    setBackground(this, toQColor(0x00C0C0C0u));
    setWindowTitle(qt(texts::kSlotsCaption));
    setModal(true);
    enterPressesFocusedButton(*this);

    // Made before the panels and the close button, so that they lie above it: later siblings are
    // stacked on top.
    background_ = place<PictureView>(this, "Image1", {0, 0, 289, 193});
    nameForScreenReaders(background_, texts::spoken::kTitlePicture);
    savePanel_ = slotPanel("Panel1", texts::kSavePanelHeading, "Label1");
    nameForScreenReaders(savePanel_, texts::spoken::kSavePanel);
    loadPanel_ = slotPanel("Panel2", texts::kLoadPanelHeading, "Label2");
    nameForScreenReaders(loadPanel_, texts::spoken::kLoadPanel);
    for (std::size_t i = 0; i < 3; ++i) {
        const int slot = static_cast<int>(i) + 1;
        // Rows start at 24, 64 and 104. Each is 33 high, which leaves 7 between them, and the last
        // ends at 137, inside the panel's 145.
        const int top = 24 + 40 * static_cast<int>(i);
        QFrame* saveRow = row(savePanel_, kSaveRows[i], top);
        saveRow->setAccessibleName(slotCaption(slot));
        nameFields_[i] = place<QLineEdit>(saveRow, kNameFields[i], {8, 5, 153, 21});
        nameFields_[i]->setAccessibleName(qt(texts::spoken::kSlotName).arg(slot));
        nameFields_[i]->setText(slotCaption(slot));
        // A save row has no room for a line of a readable size: its button and
        // field tell the time.
        QPushButton* save = rowButton(saveRow, kSaveButtons[i], qt(texts::kSave));
        saveButtons_[i] = save;
        save->setAccessibleName(qt(texts::spoken::kSlotSave).arg(slot));
        // The slot is captured by value, because the loop's variable is gone by the time of the
        // click.
        connect(save, &QPushButton::clicked, this,
                [this, slot] { host_.guard([this, slot] { onSaveClicked(slot); }); });

        QFrame* loadRow = row(loadPanel_, kLoadRows[i], top);
        loadRow->setAccessibleName(slotCaption(slot));
        nameLabels_[i] = place<QLabel>(loadRow, kNameLabels[i], {8, 8, 170, 16});
        nameLabels_[i]->setFont(windowFont(11, true));
        nameLabels_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        nameLabels_[i]->setTextFormat(Qt::PlainText);  // the player's names as typed
        nameLabels_[i]->setText(slotCaption(slot));
        QPushButton* load = rowButton(loadRow, kLoadButtons[i], qt(texts::kLoad));
        load->setAccessibleName(qt(texts::spoken::kSlotLoad).arg(slot));
        loadButtons_[i] = load;
        connect(load, &QPushButton::clicked, this,
                [this, slot] { host_.guard([this, slot] { onLoadClicked(slot); }); });
        loadTimes_[i] = timeLine(loadRow);
    }
    connect(placeDialogButton(this, "Button1", {184, 160, 99, 25}, qt(texts::kClose)),
            &QPushButton::clicked, this, &QDialog::reject);
    // Starts equal to the captions put into the fields above, so a name the player never touched
    // is not recorded as typed.
    for (std::size_t i = 0; i < namesRecorded_.size(); ++i)
        namesRecorded_[i] = slotCaption(static_cast<int>(i) + 1);
}

// Both panels get the same rectangle, so only one may be visible at a time; open() sees to that.
QFrame* SlotsWindow::slotPanel(const char* name, const char* heading, const char* headingName) {
    auto* panel = place<QFrame>(this, name, {8, 8, 273, 145});
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(panel, toQColor(0x00808080u));
    auto* label = place<QLabel>(panel, headingName, {8, 4, 120, 16});
    label->setFont(windowFont(11, true));
    label->setText(qt(heading));
    return panel;
}

void SlotsWindow::open(SlotsWindowMode mode) {
    const bool saving = mode == SlotsWindowMode::Saving;
    setWindowTitle(qt(saving ? texts::kSavingCaption : texts::kLoadingCaption));
    // The panels are switched before exec() shows the window, so the wrong one never appears.
    savePanel_->setVisible(saving);
    loadPanel_->setVisible(!saving);
    centreOnScreen(this);
    exec();
}

void SlotsWindow::setSlotNameLabels(const std::array<std::string, 3>& names) {
    // Only the load panel's labels change; the save panel's fields keep what the player has typed.
    for (std::size_t i = 0; i < names.size(); ++i)
        nameLabels_[i]->setText(QString::fromStdString(names[i]));
}

// One opening can run this twice, from showEvent() and from the activation, so it must bear being
// repeated.
void SlotsWindow::readStoredSlots() {
    slotsWindowActivated(host_.game, host_.screen());
    showSaveTimes();
}

// The times also tell screen readers which slot holds a game: the load
// panel's time lines and buttons say it, the save buttons their time.
void SlotsWindow::showSaveTimes() {
    const auto overview = slotOverview(host_.game);
    // The position in the overview picks the widgets, so its order must be that of the rows and it
    // may not hold more than three entries.
    for (std::size_t i = 0; i < overview.size(); ++i) {
        const QString time = shownTime(overview[i].savedAt);
        loadTimes_[i]->setText(time);
        const int slot = static_cast<int>(i) + 1;
        // The slot number fills the lowest-numbered place in the text and the time the next one,
        // so the order of the arg() calls matters.
        const QString slotTold = time.isEmpty()
                                     ? qt(texts::spoken::kSlotEmpty).arg(slot)
                                     : qt(texts::spoken::kSlotSavedAt).arg(slot).arg(time);
        loadTimes_[i]->setAccessibleName(slotTold);
        loadButtons_[i]->setAccessibleDescription(slotTold);
        // Empty for a slot without a time, which also clears a tooltip and description left from
        // an earlier reading.
        const QString told = time.isEmpty() ? QString() : qt(texts::kSavedAt).arg(time);
        saveButtons_[i]->setToolTip(told);
        saveButtons_[i]->setAccessibleDescription(told);
        nameFields_[i]->setToolTip(told);
    }
}

void SlotsWindow::onSaveClicked(int slot) {
    // Typed names go into the recording ahead of the save, so that a replay has them in the fields
    // when it saves.
    recordNamesTyped();
    host_.recordAct(QString::fromStdString(actLine(ActKind::Save, std::to_string(slot))), false);
    std::array<std::string, 3> names;
    // All three names are passed on, whichever slot was chosen, and converted from the fields'
    // UTF-8 first.
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = utf8ToCp1251(nameFields_[i]->text().toStdString());
    saveSlotChosen(host_.game, host_.screen(), slot, names);
}

// "Закрыть", Escape and the close box: recorded as the player's act.
void SlotsWindow::reject() {
    // Asked before QDialog::reject() hides the window; a call while it is hidden records nothing.
    if (isVisible()) host_.recordAct(QString::fromStdString(actLine(ActKind::Close)), false);
    QDialog::reject();
}

// The names typed since the last save, as vkr-walk's acts.
void SlotsWindow::recordNamesTyped() {
    for (std::size_t i = 0; i < nameFields_.size(); ++i) {
        const QString typed = nameFields_[i]->text();
        // Only changes since the last recorded name count: if the second field now reads "cave",
        // the act carries "2 cave", and another save without typing adds no name.
        if (typed == namesRecorded_[i]) continue;
        host_.recordAct(QString::fromStdString(actLine(
                            ActKind::SlotName, std::to_string(i + 1) + " " + typed.toStdString())),
                        false);
        namesRecorded_[i] = typed;
    }
}

void SlotsWindow::onLoadClicked(int slot) {
    // Recorded before the core acts, so that an answer to a box it may open, which askOkCancel()
    // records, follows the load in the file.
    host_.recordAct(QString::fromStdString(actLine(ActKind::Load, std::to_string(slot))), false);
    loadSlotChosen(host_.game, host_.screen(), slot);
}

// Shown, the window becomes active, and reads the stored names then; it also
// reads them as it is shown, where a desktop leaves a window that was active
// before it hid active still.
void SlotsWindow::showEvent(QShowEvent* event) {
    // Set on each showing, so the background follows the title picture the host holds at that
    // moment.
    background_->setImage(host_.pictures().title().image);
    host_.guard([this] { readStoredSlots(); });
    QDialog::showEvent(event);
}

bool SlotsWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The guard wraps only the reading; the event still goes on to QDialog afterwards, as its
        // own handling of activation is needed.
        host_.guard([this] { readStoredSlots(); });
    }
    return QDialog::event(event);
}

}  // namespace vkr::ui
