// SPDX-License-Identifier: GPL-2.0-or-later
#include "options_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "accessibility.h"
#include "interpreter/game.h"
#include "interpreter/window_modes.h"
#include "item_box.h"
#include "look.h"
#include "persistence/config_file.h"
#include "window_host.h"
#include "window_texts.h"

namespace vkr::ui {
namespace {

using texts::qt;

// The items of the two combo boxes and the numbers they stand for.
const std::pair<const char*, int> kDepths[] = {{"16bpp", 16}, {"32bpp", 32}};
const std::pair<const char*, int> kRates[] = {{"60 hz", 60}, {"70 hz", 70}, {"75 hz", 75},
                                              {"85 hz", 85}, {"90 hz", 90}, {"100 hz", 100}};

QCheckBox* checkBox(QWidget* parent, const char* name, const QRect& geometry, const char* caption,
                    bool ticked) {
    auto* box = place<QCheckBox>(parent, name, geometry);
    box->setText(qt(caption));
    box->setChecked(ticked);
    return box;
}

// The number of rows comes from the array's type, so a table can grow without a change here. The
// items go in before select(), which picks one by its number.
template <std::size_t N>
ItemBox* itemBox(QWidget* parent, const char* name, int left,
                 const std::pair<const char*, int> (&items)[N], int initial) {
    auto* box = place<ItemBox>(parent, name, {left, 24, 89, 21});
    for (const auto& [caption, value] : items)
        box->addValue(QString::fromLatin1(caption), value);
    box->select(initial);
    return box;
}

}  // namespace

OptionsWindow::OptionsWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm5");
    setToolWindowFrame(this, {216, 257});
    setBackground(this, QColor(240, 240, 240));
    setWindowTitle(qt(texts::kOptionsCaption));
    setModal(true);
    // placeDialogButton switches off the auto-default that makes Enter press a dialog's button, so
    // this filter has to do it for the focused one.
    enterPressesFocusedButton(*this);

    place<QFrame>(this, "Bevel1", {8, 8, 201, 129})->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // These first ticks last only until showValues() at the end, except that of safeSoundBox_,
    // which showValues() does not touch.
    playMusicBox_ = checkBox(this, "CheckBox1", {16, 16, 185, 17}, texts::kPlayMusic, true);
    playSoundBox_ = checkBox(this, "CheckBox2", {16, 40, 185, 17}, texts::kPlaySound, true);
    safeSoundBox_ = checkBox(this, "CheckBox5", {16, 64, 129, 17}, texts::kSafeSound, false);
    validateVersionsBox_ =
        checkBox(this, "CheckBox3", {16, 88, 185, 17}, texts::kValidateVersions, false);
    transparentButtonsBox_ =
        checkBox(this, "CheckBox4", {16, 112, 185, 17}, texts::kTransparentButtons, false);
    // Connected to clicked, not toggled: setChecked() does not emit clicked, so setting the box
    // from code brings up no warning.
    connect(safeSoundBox_, &QCheckBox::clicked, this,
            host_.guarded(this, &OptionsWindow::onSafeSoundClicked));

    // Positions inside the group count from its own corner: Button2 at 117,48 lies at 125,192 in
    // the window.
    auto* group = place<QGroupBox>(this, "GroupBox1", {8, 144, 201, 73});
    group->setTitle(qt(texts::kFullScreenSettings));
    depthBox_ = itemBox(group, "ComboBox1", 8, kDepths, 32);
    labelForScreenReaders(depthBox_, texts::spoken::kDepth);
    rateBox_ = itemBox(group, "ComboBox2", 104, kRates, 85);
    labelForScreenReaders(rateBox_, texts::spoken::kRate);
    auto* applyFullScreen =
        placeDialogButton(group, "Button2", {117, 48, 75, 17}, qt(texts::kApply));
    // This button and Button3 carry the same caption, so a screen reader needs a separate name for
    // each to tell them apart.
    nameForScreenReaders(applyFullScreen, texts::spoken::kApplyFullScreen);
    connect(applyFullScreen, &QPushButton::clicked, this,
            host_.guarded(this, &OptionsWindow::onApplyFullScreenClicked));
    auto* apply = placeDialogButton(this, "Button3", {8, 224, 97, 25}, qt(texts::kApply));
    nameForScreenReaders(apply, texts::spoken::kApplyOptions);
    connect(apply, &QPushButton::clicked, this,
            host_.guarded(this, &OptionsWindow::onApplyClicked));
    closeButton_ = placeDialogButton(this, "Button1", {112, 224, 96, 25}, qt(texts::kClose));
    connect(closeButton_, &QPushButton::clicked, this,
            host_.guarded(this, &OptionsWindow::onCloseClicked));
    // Built when first opened: the options may have been read by then.
    showValues();
}

void OptionsWindow::loadOptions() {
    // The qualifier is needed, as this method hides the free function of the same name. When that
    // returns false, the boxes and the host's buttons stay as they are.
    if (!vkr::loadOptions(host_.game.options)) return;
    showOptions();
}

// Besides filling the boxes, this carries the flat-button choice to the host. The constructor
// calls only showValues(), so building the window leaves the host's buttons alone.
void OptionsWindow::showOptions() {
    showValues();
    host_.showButtonsFlat(host_.game.options.transparentButtons);
}

void OptionsWindow::showValues() {
    const Options& o = host_.game.options;
    depthBox_->select(o.bitsPerPixel);
    rateBox_->select(o.refreshRate);
    playMusicBox_->setChecked(o.playMusic);
    playSoundBox_->setChecked(o.playSound);
    validateVersionsBox_->setChecked(o.validateVersions);
    transparentButtonsBox_->setChecked(o.transparentButtons);
}

// Depth and rate are not taken here: they go through onApplyFullScreenClicked() alone.
void OptionsWindow::applyOptions() {
    Options& o = host_.game.options;
    o.playMusic = playMusicBox_->isChecked();
    o.playSound = playSoundBox_->isChecked();
    o.validateVersions = validateVersionsBox_->isChecked();
    host_.showButtonsFlat(transparentButtonsBox_->isChecked());
    o.transparentButtons = transparentButtonsBox_->isChecked();
    // Comes last, because it writes the options filled in above.
    saveOptions(o);
}

void OptionsWindow::onApplyClicked() {
    applyOptions();
    accept();
}

// Reading config.ini again puts the saved values back over ticks that were not applied. Otherwise
// they would still show if the same window object were opened again.
void OptionsWindow::onCloseClicked() {
    loadOptions();
    reject();
}

// The numbers are kept only in config.ini, which is read back afterwards.
void OptionsWindow::onApplyFullScreenClicked() {
    // The file is read back only when this returns true; otherwise the options and the boxes keep
    // their values.
    if (applyFullScreenSettings(host_.game, host_.screen(), depthBox_->selectedValue(),
                                rateBox_->selectedValue())) {
        loadOptions();
    }
}

void OptionsWindow::onSafeSoundClicked() {
    host_.dialogs.message(this, qt(texts::kSafeSoundWarning));
    // Qt flips the box before it emits clicked, so this is the new tick. It enters the options at
    // once, without waiting for Apply.
    host_.game.options.safeSound = safeSoundBox_->isChecked();
}

void OptionsWindow::showModally() {
    // Position and focus are set before exec(), which shows the window and returns only once it
    // closes. With the focus on the close button, Enter pressed straight away closes the window.
    centreOnScreen(this);
    closeButton_->setFocus();
    exec();
}

bool OptionsWindow::event(QEvent* event) {
    // Activation comes on opening and again on return from another window, so the boxes follow
    // config.ini if it changed in between.
    if (event->type() == QEvent::WindowActivate) host_.guard([this] { loadOptions(); });
    return QDialog::event(event);
}

}  // namespace vkr::ui
