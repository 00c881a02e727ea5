/*
 * Runs the modal options dialog, moving settings between its controls, the game's Options and the
 * stored configuration. Activation loads the stored options into the controls; the lower apply
 * button copies the check boxes back, saves and closes, while the close button reloads first.
 * Colour depth and refresh rate take a separate path through applyFullScreenSettings, and the safe
 * sound box writes its option at the click. Changes to transparent buttons are also passed to the
 * game window.
 */
#include "tform5.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <optional>

#include "interpreter/save_slots.h"
#include "interpreter/window_modes.h"
#include "look.h"
#include "persistence/config_file.h"
#include "program.h"
#include "tform3.h"

namespace vkr::ui {
namespace {

// The items of the two combo boxes and the numbers they stand for.
const std::pair<const char*, int> kDepths[] = {{"16bpp", 16}, {"32bpp", 32}};
const std::pair<const char*, int> kRates[] = {{"60 hz", 60}, {"70 hz", 70}, {"75 hz", 75},
                                              {"85 hz", 85}, {"90 hz", 90}, {"100 hz", 100}};

QCheckBox* checkBox(QWidget* parent, const char* name, const QRect& geometry, const char* caption,
                    bool ticked) {
    auto* box = place<QCheckBox>(parent, name, geometry);
    box->setText(QString::fromUtf8(caption));
    box->setChecked(ticked);
    return box;
}

template <std::size_t N>
QComboBox* comboBox(QWidget* parent, const char* name, int left,
                    const std::pair<const char*, int> (&items)[N], const char* initial) {
    auto* box = place<QComboBox>(parent, name, {left, 24, 89, 21});
    box->setEditable(true);
    // The box accepts free text, but typing must not add items, or selectedValue could match an
    // entry that has no number.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& [caption, value] : items)
        box->addItem(QString::fromLatin1(caption), value);
    // On an editable box this changes only the text, not the current index, which is why
    // selectedValue looks the text up instead of asking for the current item.
    box->setCurrentText(QString::fromLatin1(initial));
    return box;
}

// Text typed into a box selects no item unless it is one of the items.
std::optional<int> selectedValue(const QComboBox* box) {
    // The whole text has to match: "75 hz" is found at index 2 and gives 75, while "75" alone
    // gives no value.
    const int index = box->findText(box->currentText(), Qt::MatchExactly);
    if (index < 0) return std::nullopt;
    return box->itemData(index).toInt();
}

// Finds the item by its number, not its caption. A number outside the list, such as 24, gives
// index -1 and leaves the box blank, so selectedValue then returns nothing.
void select(QComboBox* box, int value) {
    const int index = box->findData(value);
    box->setCurrentIndex(index);
    if (index < 0) box->setEditText(QString());
}

QPushButton* button(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& caption) {
    auto* b = place<QPushButton>(parent, name, geometry);
    b->setText(caption);
    return b;
}

}  // namespace

// The ticks and texts set here are only starting values; opt_load replaces most of them once the
// window is activated and the options can be read.
TForm5::TForm5(Program& program) : program_(program) {
    setObjectName("TForm5");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(216, 257);
    setBackground(this, QColor(240, 240, 240));
    setWindowTitle(QStringLiteral("Опции"));
    setModal(true);

    place<QFrame>(this, "Bevel1", {8, 8, 201, 129})->setFrameStyle(QFrame::Box | QFrame::Sunken);
    playMusic_ = checkBox(this, "CheckBox1", {16, 16, 185, 17}, "Проигрывать музыку", true);
    playSound_ = checkBox(this, "CheckBox2", {16, 40, 185, 17}, "Проигрывать звук", true);
    safeSound_ = checkBox(this, "CheckBox5", {16, 64, 129, 17}, "Безопасный звук", false);
    validateVersions_ =
        checkBox(this, "CheckBox3", {16, 88, 185, 17}, "Проверять версии сценариев", false);
    transparentButtons_ =
        checkBox(this, "CheckBox4", {16, 112, 185, 17}, "Прозрачные кнопки", false);
    // Uses clicked because setChecked does not emit it, so only the user's own click brings up the
    // warning.
    connect(safeSound_, &QCheckBox::clicked, this,
            [this] { program_.guard([this] { CheckBox5Click(); }); });

    auto* group = place<QGroupBox>(this, "GroupBox1", {8, 144, 201, 73});
    group->setTitle(QStringLiteral("Настройки полноэкранного режима"));
    bitsPerPixel_ = comboBox(group, "ComboBox1", 8, kDepths, "32bpp");
    refreshRate_ = comboBox(group, "ComboBox2", 104, kRates, "85 hz");
    connect(button(group, "Button2", {117, 48, 75, 17}, QStringLiteral("Применить")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button2Click(); }); });
    connect(button(this, "Button3", {8, 224, 97, 25}, QStringLiteral("Применить")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button3Click(); }); });
    auto* close = button(this, "Button1", {112, 224, 96, 25}, QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button1Click(); }); });
    // Makes Enter close the window by way of Button1Click, without applying anything.
    close->setDefault(true);
}

void TForm5::opt_load() {
    // When loading reports failure the controls and the game window stay as they are.
    if (!loadOptions(program_.game.options)) return;
    showOptions();
}

void TForm5::showOptions() {
    const Options& o = program_.game.options;
    select(bitsPerPixel_, o.bitsPerPixel);
    select(refreshRate_, o.refreshRate);
    playMusic_->setChecked(o.playMusic);
    playSound_->setChecked(o.playSound);
    validateVersions_->setChecked(o.validateVersions);
    transparentButtons_->setChecked(o.transparentButtons);
    // Showing the options also restyles the game window, so its buttons agree with the options
    // just read.
    program_.gameWindow().setButtonsFlat(o.transparentButtons);
}

// Leaves depth and rate out: saveOptions gets those two as they already stand in the options,
// whatever the combo boxes show.
void TForm5::opt_apply() {
    Options& o = program_.game.options;
    o.playMusic = playMusic_->isChecked();
    o.playSound = playSound_->isChecked();
    o.validateVersions = validateVersions_->isChecked();
    program_.gameWindow().setButtonsFlat(transparentButtons_->isChecked());
    o.transparentButtons = transparentButtons_->isChecked();
    saveOptions(o);
}

void TForm5::Button3Click() {
    opt_apply();
    accept();
}

void TForm5::Button1Click() {
    // Reads the stored options back before closing, so ticks that were never applied do not linger
    // in the controls.
    opt_load();
    reject();
}

// The numbers are kept only in config.ini, which is read back afterwards.
void TForm5::Button2Click() {
    // A box whose text matches no item passes an empty optional, and the called function decides
    // what to do with it. Only on success are the options read back, which refreshes the check
    // boxes too.
    if (applyFullScreenSettings(program_.game, program_.gameWindow(), selectedValue(bitsPerPixel_),
                                selectedValue(refreshRate_))) {
        opt_load();
    }
}

void TForm5::CheckBox5Click() {
    program_.dialogs.message(
        this, QStringLiteral("ВНИМАНИЕ: Включайте эту опцию только в том случае, если у вас "
                             "возникают проблемы при запуске некоторых сценариев, а затем "
                             "отключайте."));
    // Stored straight away because opt_apply does not copy this box and showOptions does not set
    // it.
    program_.game.options.safeSound = safeSound_->isChecked();
}

void TForm5::showModally() {
    centreOnScreen(this);
    // Looks the button up by object name, so the string must stay equal to the one given in the
    // constructor; a miss returns null, which is dereferenced here.
    findChild<QPushButton*>("Button1")->setFocus();
    exec();
}

bool TForm5::event(QEvent* event) {
    // Runs at each activation, not just the first, so returning from another window also puts the
    // stored options back into the controls.
    if (event->type() == QEvent::WindowActivate) program_.guard([this] { opt_load(); });
    return QDialog::event(event);
}

}  // namespace vkr::ui
