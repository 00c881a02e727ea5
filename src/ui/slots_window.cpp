#include "slots_window.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "built_in_pictures.h"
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

// No button of the window is pressed by Enter: a save happens only when a
// slot's own button is pressed, never from a name field.
QPushButton* button(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& caption) {
    auto* b = place<QPushButton>(parent, name, geometry);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

QPushButton* rowButton(QWidget* parent, const char* name, const QString& caption) {
    return button(parent, name, {184, 8, 65, 17}, caption);
}

// A small line in the room a row leaves: under the name, or under the button.
QLabel* timeLine(QWidget* row, const char* name, const QRect& geometry, Qt::Alignment alignment) {
    auto* line = place<QLabel>(row, name, geometry);
    line->setFont(windowFont(8));
    line->setAlignment(alignment | Qt::AlignVCenter);
    return line;
}

QString shownTime(const std::optional<std::chrono::system_clock::time_point>& savedAt) {
    if (!savedAt) return {};
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(savedAt->time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count()).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace

SlotsWindow::SlotsWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm4");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(289, 193);
    setBackground(this, toQColor(0x00C0C0C0u));
    setWindowTitle(qt(texts::kSlotsCaption));
    setModal(true);

    background_ = place<PictureView>(this, "Image1", {0, 0, 289, 193});
    savePanel_ = slotPanel("Panel1", texts::kSavePanelHeading, "Label1");
    loadPanel_ = slotPanel("Panel2", texts::kLoadPanelHeading, "Label2");
    for (std::size_t i = 0; i < 3; ++i) {
        const int slot = static_cast<int>(i) + 1;
        const int top = 24 + 40 * static_cast<int>(i);
        QFrame* saveRow = row(savePanel_, kSaveRows[i], top);
        nameFields_[i] = place<QLineEdit>(saveRow, kNameFields[i], {8, 5, 153, 21});
        nameFields_[i]->setText(slotCaption(slot));
        connect(rowButton(saveRow, kSaveButtons[i], qt(texts::kSave)), &QPushButton::clicked, this,
                [this, slot] { host_.guard([this, slot] { onSaveClicked(slot); }); });
        saveTimes_[i] = timeLine(saveRow, "SavedAt", {162, 24, 88, 8}, Qt::AlignRight);

        QFrame* loadRow = row(loadPanel_, kLoadRows[i], top);
        nameLabels_[i] = place<QLabel>(loadRow, kNameLabels[i], {8, 8, 170, 16});
        nameLabels_[i]->setFont(windowFont(11, true));
        nameLabels_[i]->setTextFormat(Qt::PlainText);  // the player's names as typed
        nameLabels_[i]->setText(slotCaption(slot));
        connect(rowButton(loadRow, kLoadButtons[i], qt(texts::kLoad)), &QPushButton::clicked, this,
                [this, slot] { host_.guard([this, slot] { onLoadClicked(slot); }); });
        loadTimes_[i] = timeLine(loadRow, "SavedAt", {8, 23, 170, 9}, Qt::AlignLeft);
    }
    connect(button(this, "Button1", {184, 160, 99, 25}, qt(texts::kClose)), &QPushButton::clicked,
            this, &QDialog::reject);
}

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
    savePanel_->setVisible(saving);
    loadPanel_->setVisible(!saving);
    centreOnScreen(this);
    exec();
}

void SlotsWindow::setSlotNameLabels(const std::array<QString, 3>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        nameLabels_[i]->setText(names[i]);
}

void SlotsWindow::showSaveTimes() {
    const auto overview = slotOverview(host_.game);
    for (std::size_t i = 0; i < overview.size(); ++i) {
        const QString time = shownTime(overview[i].savedAt);
        loadTimes_[i]->setText(time);
        saveTimes_[i]->setText(time);
    }
}

void SlotsWindow::onSaveClicked(int slot) {
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = utf8ToCp1251(nameFields_[i]->text().toStdString());
    saveSlotChosen(host_.game, host_.screen(), slot, names);
}

void SlotsWindow::onLoadClicked(int slot) {
    loadSlotChosen(host_.game, host_.screen(), slot);
}

void SlotsWindow::showEvent(QShowEvent* event) {
    background_->setImage(host_.pictures().title().image);
    host_.guard([this] { showSaveTimes(); });
    QDialog::showEvent(event);
}

bool SlotsWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        host_.guard([this] { slotsWindowActivated(host_.game, host_.screen()); });
        host_.guard([this] { showSaveTimes(); });
    }
    return QDialog::event(event);
}

}  // namespace vkr::ui
