/*
 * Builds the title window and keeps its texts, colours and buttons in step with the running
 * scenario. The constructor lays out default texts, which setTitleTexts later replaces; TForm3
 * forwards that call and the one for the load button's visibility. The load button is enabled or
 * greyed on each activation of the window, apart from whether it is visible. Starting a scenario
 * goes through the game window, loading through the slots window, and leaving or closing ends the
 * whole program.
 */
#include "tform2.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "built_in_pictures.h"
#include "interpreter/save_slots.h"
#include "interpreter/session.h"
#include "look.h"
#include "picture_view.h"
#include "program.h"
#include "tform3.h"
#include "tform4.h"

namespace vkr::ui {
namespace {

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
              const QFont& font, const QColor& color) {
    auto* l = place<QLabel>(parent, name, geometry);
    l->setText(text);
    l->setFont(font);
    setTextColor(l, color);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, int top, const QString& caption) {
    auto* b = place<QPushButton>(parent, name, {80, top, 129, 25});
    b->setText(caption);
    return b;
}

void autoSized(QLabel* label, const QString& text) {
    // The text is set first because adjustSize measures the current one; the labels passed in
    // start with no size of their own.
    label->setText(text);
    label->adjustSize();
}

}  // namespace

TForm2::TForm2(Program& program)
    : program_(program),
      title_(builtInPicture("title.jpg")),
      blank_(builtInPicture("blank.bmp")),
      placeholder_(builtInPicture("placeholder.bmp")) {
    setObjectName("TForm2");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(298, 226);
    setBackground(this, toQColor(0xFF00000Fu));  // clBtnFace
    setWindowTitle(QStringLiteral("Velko's Dezo Vevivizedez"));

    image1_ = place<PictureView>(this, "Image1", {0, 0, 298, 226});
    // The initializer list has loaded the three pictures by now, so their images can be used here.
    // Image1 fills the window and is created first, which keeps it beneath the labels and buttons
    // that follow.
    image1_->setImage(title_.image);
    label1_ = label(this, "Label1", {8, 8, 294, 29}, QStringLiteral("Velko's Dezo Vevivizedez"),
                    windowFont(24, true, true), QColor(202, 202, 202));
    label2_ = label(this, "Label2", {32, 36, 0, 0}, QStringLiteral("Game version:"), windowFont(11),
                    Qt::red);
    label2_->adjustSize();
    const char* creditNames[] = {"Label4", "Label5", "Label6"};
    for (int i = 0; i < 3; ++i) {
        // The lines are 16 pixels apart, with tops at 176, 192 and 208. Their object names serve
        // as text until setTitleTexts runs.
        credits_[i] =
            label(this, creditNames[i], {8, 176 + 16 * i, 0, 0},
                  QString::fromLatin1(creditNames[i]), windowFont(11, true), toQColor(0x00C0C0C0u));
        credits_[i]->adjustSize();
    }
    auto* bevel1 = place<QFrame>(this, "Bevel1", {80, 96, 129, 25});
    bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    connect(button(this, "Button1", 64, QStringLiteral("Запустить сценарий")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button1Click(); }); });
    button2_ = button(this, "Button2", 96, QStringLiteral("Загрузить сохранение"));
    connect(button2_, &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button2Click(); }); });
    connect(button(this, "Button4", 128, QStringLiteral("Выход")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button4Click(); }); });

    image2_ = place<PictureView>(this, "Image2", {264, 40, 25, 25});
    image2_->setImage(blank_.image);
    image2_->hide();
    image3_ = place<PictureView>(this, "Image3", {264, 64, 25, 25});
    image3_->setImage(placeholder_.image);
    image3_->hide();
    centreOnScreen(this);
}

void TForm2::setTitleTexts(const TitleTexts& t) {
    // Label1 keeps its fixed 294 by 29 box, so a long title is cut off there, while the version
    // and credit labels grow with their texts.
    label1_->setText(QString::fromStdString(t.title));
    setTextColor(label1_, toQColor(t.titleColor));
    autoSized(label2_, QString::fromStdString(t.versionLine));
    setTextColor(label2_, toQColor(t.versionColor));
    for (int i = 0; i < 3; ++i) {
        autoSized(credits_[i], QString::fromStdString(t.credits[static_cast<std::size_t>(i)]));
        setTextColor(credits_[i], toQColor(t.creditColor));
    }
}

void TForm2::setLoadButtonVisible(bool visible) {
    button2_->setVisible(visible);
}

bool TForm2::event(QEvent* event) {
    // Activation also comes on returning from another window, so a save made in the meantime is
    // noticed. The event still goes on to QWidget.
    if (event->type() == QEvent::WindowActivate) program_.guard([this] { FormActivate(); });
    return QWidget::event(event);
}

void TForm2::FormActivate() {
    // This changes only the enabled state; setLoadButtonVisible decides separately whether the
    // button is seen.
    button2_->setEnabled(hasSavedGame(program_.game.scenario));
}

void TForm2::Button1Click() {
    startScenario(program_.game, program_.gameWindow());
}

void TForm2::Button2Click() {
    program_.slotsWindow().openForLoading();
}

void TForm2::Button4Click() {
    program_.endProgram();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Accepting lets this window close, and endProgram then ends the program, as Button4Click
    // does.
    event->accept();
    program_.endProgram();
}

}  // namespace vkr::ui
