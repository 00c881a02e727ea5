/*
 * Runs the modal save/load dialog, which is built once with both panels in the same place and
 * shows one of them for each opening. A save button gathers all three typed names and hands them
 * on with its slot number; a load button passes only the slot. Stored names arrive through
 * setSlotNameLabels, which touches the load panel alone. Button actions and the activation step
 * run inside program_.guard.
 */
#include "tform4.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "interpreter/save_slots.h"
#include "look.h"
#include "picture_view.h"
#include "program.h"
#include "tform2.h"
#include "tform3.h"

namespace vkr::ui {
namespace {

// These arrays run in parallel: index i names the controls of slot i + 1, so each needs three
// entries in slot order.
const char* const kSaveRows[] = {"Panel6", "Panel7", "Panel8"};
const char* const kLoadRows[] = {"Panel3", "Panel4", "Panel5"};
const char* const kNameFields[] = {"Edit1", "Edit2", "Edit3"};
const char* const kNameLabels[] = {"Label3", "Label4", "Label5"};
const char* const kSaveButtons[] = {"Button5", "Button6", "Button7"};
const char* const kLoadButtons[] = {"Button2", "Button3", "Button4"};

QString slotCaption(int slot) {
    return QStringLiteral("Слот %1").arg(slot);
}

QFrame* row(QWidget* parent, const char* name, int top) {
    auto* frame = place<QFrame>(parent, name, {8, top, 257, 33});
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(frame, toQColor(0x00C0C0C0u));
    return frame;
}

QPushButton* rowButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = place<QPushButton>(parent, name, {184, 8, 65, 17});
    button->setText(caption);
    return button;
}

}  // namespace

// Both panels are filled here, hidden or not, so setSlotNameLabels can be called before the window
// is first opened.
TForm4::TForm4(Program& program) : program_(program) {
    setObjectName("TForm4");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(289, 193);
    setBackground(this, toQColor(0x00C0C0C0u));
    setWindowTitle(QStringLiteral("Сохранение / Загрузка"));
    setModal(true);

    // Created before the panels because later siblings stack above earlier ones; the picture
    // covers the whole window and would otherwise hide them.
    image1_ = place<PictureView>(this, "Image1", {0, 0, 289, 193});
    panel1_ = slotPanel("Panel1", "Сохранение", "Label1");
    panel2_ = slotPanel("Panel2", "Загрузка", "Label2");
    for (int i = 0; i < 3; ++i) {
        // Slots count from 1 while the arrays count from 0. The lambdas copy this number, since
        // the loop is long over when a button is clicked.
        const int slot = i + 1;
        // Rows start at 24, 64 and 104; at 33 high the last one ends at 137, inside the panel's
        // 145.
        QFrame* saveRow = row(panel1_, kSaveRows[i], 24 + 40 * i);
        nameFields_[static_cast<std::size_t>(i)] =
            place<QLineEdit>(saveRow, kNameFields[i], {8, 5, 153, 21});
        nameFields_[static_cast<std::size_t>(i)]->setText(slotCaption(slot));
        connect(rowButton(saveRow, kSaveButtons[i], QStringLiteral("Сохранить")),
                &QPushButton::clicked, this,
                [this, slot] { program_.guard([this, slot] { saveButtonClick(slot); }); });

        QFrame* loadRow = row(panel2_, kLoadRows[i], 24 + 40 * i);
        auto* label = place<QLabel>(loadRow, kNameLabels[i], {8, 8, 170, 16});
        label->setFont(windowFont(11, true));
        label->setText(slotCaption(slot));
        nameLabels_[static_cast<std::size_t>(i)] = label;
        connect(rowButton(loadRow, kLoadButtons[i], QStringLiteral("Загрузить")),
                &QPushButton::clicked, this,
                [this, slot] { program_.guard([this, slot] { loadButtonClick(slot); }); });
    }
    auto* close = place<QPushButton>(this, "Button1", {184, 160, 99, 25});
    close->setText(QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QFrame* TForm4::slotPanel(const char* name, const char* heading, const char* headingName) {
    auto* panel = place<QFrame>(this, name, {8, 8, 273, 145});
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(panel, toQColor(0x00808080u));
    auto* label = place<QLabel>(panel, headingName, {8, 4, 120, 16});
    label->setFont(windowFont(11, true));
    label->setText(QString::fromUtf8(heading));
    return panel;
}

void TForm4::open(SlotsWindowMode mode) {
    const bool saving = mode == SlotsWindowMode::Saving;
    setWindowTitle(saving ? QStringLiteral(" Сохранение") : QStringLiteral(" Загрузка"));
    panel1_->setVisible(saving);
    panel2_->setVisible(!saving);
    centreOnScreen(this);
    // Blocks in a nested event loop until the dialog closes, so timers and other events of the
    // program are still handled meanwhile.
    exec();
}

// The names must be UTF-8, as fromStdString expects, whereas saveButtonClick sends its names out
// in code page 1251.
void TForm4::setSlotNameLabels(const std::array<std::string, 3>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        nameLabels_[i]->setText(QString::fromStdString(names[i]));
}

void TForm4::saveButtonClick(int slot) {
    std::array<std::string, 3> names;
    // Collects every field, not just the chosen slot's, so edits to the other two names are passed
    // along as well.
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = utf8ToCp1251(nameFields_[i]->text().toStdString());
    saveSlotChosen(program_.game, program_.gameWindow(), slot, names);
}

void TForm4::loadButtonClick(int slot) {
    loadSlotChosen(program_.game, program_.gameWindow(), slot);
}

void TForm4::showEvent(QShowEvent* event) {
    // Fetched at each showing, so a title picture that changed since the last opening is picked
    // up.
    image1_->setImage(program_.titleWindow().titlePicture().image);
    QDialog::showEvent(event);
}

bool TForm4::event(QEvent* event) {
    // Activation also happens when the user comes back from another window, so this step can run
    // several times during one opening.
    if (event->type() == QEvent::WindowActivate) {
        program_.guard([this] { slotsWindowActivated(program_.game, program_.gameWindow()); });
    }
    return QDialog::event(event);
}

}  // namespace vkr::ui
