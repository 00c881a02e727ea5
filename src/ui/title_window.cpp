// SPDX-License-Identifier: GPL-2.0-or-later
#include "title_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "accessibility.h"
#include "built_in_pictures.h"
#include "interpreter/autosave.h"
#include "interpreter/save_slots.h"
#include "interpreter/session.h"
#include "look.h"
#include "picture_view.h"
#include "window_host.h"
#include "window_texts.h"
#include "zoom.h"

namespace vkr::ui {
namespace {

using texts::qt;

// Builds the title window with its labels, picture and buttons, and turns clicks into calls on the
// game, the core's screen or the host. The constructor lays out fixed positions at zoom 1 with
// stand-by texts, which setTitleTexts replaces with the scenario's. Each activation of the window
// reads afresh whether a saved game and an autosave can be used, and sets the load and continue
// buttons to match. Clicks and activation run inside the host's guard, so they do nothing once the
// program is ending.
QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
              const QFont& font, const QColor& color) {
    auto* l = place<QLabel>(parent, name, geometry);
    l->setTextFormat(Qt::PlainText);  // scenario texts are shown as they stand
    l->setText(text);
    l->setFont(font);
    setTextColor(l, color);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, int top, const QString& caption) {
    return placeButton(parent, name, {80, top, 129, 25}, caption);
}

void autoSized(QLabel* label, const QString& text) {
    sizeFollowsText(label);
    label->setText(text);
    label->adjustSize();
}

}  // namespace

TitleWindow::TitleWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm2");
    setMainWindowFrame(this, {298, 226});
    setBackground(this, toQColor(0xFF00000Fu));  // clBtnFace
    setWindowTitle(qt(texts::kProgramName));

    auto* picture = place<PictureView>(this, "Image1", {0, 0, 298, 226});
    picture->setImage(host_.pictures().title().image);
    nameForScreenReaders(picture, texts::spoken::kTitlePicture);
    titleLabel_ = label(this, "Label1", {8, 8, 294, 29}, qt(texts::kProgramName),
                        windowFont(24, true, true), QColor(202, 202, 202));
    // Width and height are 0 because adjustSize below gives the label its size; only the position,
    // 32 and 36, is fixed.
    versionLabel_ =
        label(this, "Label2", {32, 36, 0, 0}, qt(texts::kGameVersion), windowFont(11), Qt::red);
    sizeFollowsText(versionLabel_);
    versionLabel_->adjustSize();
    const char* creditNames[] = {"Label4", "Label5", "Label6"};
    for (std::size_t i = 0; i < creditLabels_.size(); ++i) {
        // The credits stand 16 pixels apart, with tops at 176, 192 and 208 in a window 226 high.
        const int top = 176 + 16 * static_cast<int>(i);
        creditLabels_[i] =
            label(this, creditNames[i], {8, top, 0, 0}, QString::fromLatin1(creditNames[i]),
                  windowFont(11, true), toQColor(0x00C0C0C0u));
        sizeFollowsText(creditLabels_[i]);
        creditLabels_[i]->adjustSize();
    }
    // The frame is seen where the load button stands when the scenario hides it.
    place<QFrame>(this, "Bevel1", {80, 96, 129, 25})->setFrameStyle(QFrame::Box | QFrame::Sunken);

    QPushButton* start = button(this, "Button1", 64, qt(texts::kStartScenario));
    connect(start, &QPushButton::clicked, this, host_.guarded(this, &TitleWindow::onStartClicked));
    loadButton_ = button(this, "Button2", 96, qt(texts::kLoadSavedGame));
    connect(loadButton_, &QPushButton::clicked, this,
            host_.guarded(this, &TitleWindow::onLoadClicked));
    connect(button(this, "Button4", 128, qt(texts::kExit)), &QPushButton::clicked, this,
            host_.guarded(this, &TitleWindow::onExitClicked));
    // Beside the start button, in the room the title picture leaves there.
    continueButton_ = placeButton(this, "ContinueButton", {213, 64, 79, 25}, qt(texts::kContinue));
    // Hidden until onActivated finds that the game can be continued.
    continueButton_->hide();
    connect(continueButton_, &QPushButton::clicked, this,
            host_.guarded(this, &TitleWindow::onContinueClicked));
    // Tab order follows creation by default, which would put the continue button after the exit
    // button. These two calls place it between start and load, as it is seen; while hidden, it is
    // skipped by Tab.
    setTabOrder(start, continueButton_);
    setTabOrder(continueButton_, loadButton_);

    // Where the blank and placeholder pictures were kept; they live in
    // BuiltInPictures now, decoded when first shown.
    place<PictureView>(this, "Image2", {264, 40, 25, 25})->hide();
    place<PictureView>(this, "Image3", {264, 64, 25, 25})->hide();
    enterPressesFocusedButton(*this);
    centreOnScreen(this);
}

// The title keeps its fixed box, 294 pixels wide, whatever its text; the version line and the
// credits are resized to theirs.
void TitleWindow::setTitleTexts(const TitleTexts& t) {
    titleLabel_->setText(QString::fromStdString(t.title));
    setTextColor(titleLabel_, toQColor(t.titleColor));
    autoSized(versionLabel_, QString::fromStdString(t.versionLine));
    setTextColor(versionLabel_, toQColor(t.versionColor));
    for (std::size_t i = 0; i < creditLabels_.size(); ++i) {
        autoSized(creditLabels_[i], QString::fromStdString(t.credits[i]));
        setTextColor(creditLabels_[i], toQColor(t.creditColor));
    }
}

// Visibility is the scenario's choice and is separate from the enabled state, which onActivated
// sets from the saved games; neither call undoes the other.
void TitleWindow::setLoadButtonVisible(bool visible) {
    loadButton_->setVisible(visible);
}

// The event goes on to QWidget even when the refresh fails, since the guard has caught the error
// by then.
bool TitleWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) host_.guard([this] { onActivated(); });
    return QWidget::event(event);
}

void TitleWindow::onActivated() {
    loadButton_->setEnabled(hasSavedGame(host_.game.scenario));
    continueButton_->setVisible(canContinue(host_.game));
}

void TitleWindow::onStartClicked() {
    startScenario(host_.game, host_.screen());
}

void TitleWindow::onContinueClicked() {
    // The note is written only when the game was really continued, so a failed attempt leaves no
    // false line in the recording.
    if (continueGame(host_.game, host_.screen())) host_.noteInRecording(texts::kRecordingContinued);
}

void TitleWindow::onLoadClicked() {
    host_.screen().saveSlots().openSlotsWindow(SlotsWindowMode::Loading);
}

void TitleWindow::onExitClicked() {
    host_.endProgram();
}

// Closing the window by its frame ends the whole program, just as the exit button does.
void TitleWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    host_.endProgram();
}

}  // namespace vkr::ui
