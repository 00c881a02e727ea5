#include "tform3.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include "interpreter/debug.h"
#include "interpreter/flow.h"
#include "interpreter/step.h"
#include "look.h"
#include "picture_view.h"
#include "program.h"
#include "tform1.h"
#include "tform2.h"
#include "tform5.h"

namespace vkr::ui {
namespace {

// The three colours the window's look is built from.
const QColor kPanelColor = toQColor(14668501);
const QColor kFieldColor = toQColor(15854572);
const QColor kDescriptionColor = toQColor(14998236);

QString utf8(const std::string& text) { return QString::fromStdString(text); }

QFrame* panel(QWidget* parent, const char* name, const QRect& geometry, bool lowered) {
    auto* frame = place<QFrame>(parent, name, geometry);
    frame->setFrameStyle(QFrame::Panel | (lowered ? QFrame::Sunken : QFrame::Raised));
    setBackground(frame, kPanelColor);
    frame->hide();
    return frame;
}

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text, const QFont& font) {
    auto* l = place<QLabel>(parent, name, geometry);
    l->setText(text);
    l->setFont(font);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& geometry, const QString& caption) {
    auto* b = place<QPushButton>(parent, name, geometry);
    b->setText(caption);
    return b;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
                         bool italic) {
    auto* b = place<QToolButton>(parent, name, geometry);
    b->setText(caption);
    b->setFont(windowFont(11, true, italic));
    return b;
}

QPlainTextEdit* textBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& color) {
    auto* box = place<QPlainTextEdit>(parent, name, geometry);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(box, color);
    return box;
}

PictureView* picture(QWidget* parent, const char* name, const QRect& geometry) {
    return place<PictureView>(parent, name, geometry);
}

}  // namespace

TForm3::TForm3(Program& program) : program_(program) {
    setObjectName("TForm3");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 390);
    setBackground(this, toQColor(0x00C0C0C0u));  // clSilver

    // Creation order is stacking order: pictures and push buttons first, then
    // the boxes and panels, which always lie above them.
    createPictureArea();
    createNarrationBox();
    createChoicePanel();
    createNamePanel();
    createInventoryPanels();
    createDebugPanels();
    createPopupMenu();

    obrab.setInterval(3);
    obrab.setTimerType(Qt::PreciseTimer);
    quake.setInterval(100);
    slideshower.setInterval(3000);
    shower.setInterval(100);
    connect(&obrab, &QTimer::timeout, this, [this] { program_.guard([this] { obrabTimer(program_.game, *this); }); });
    connect(&shower, &QTimer::timeout, this, [this] { program_.guard([this] { showerTimer(); }); });
    qApp->installEventFilter(this);
    centreOnScreen(this);
}

TForm3::~TForm3() { qApp->removeEventFilter(this); }

void TForm3::createPictureArea() {
    image1_ = picture(this, "Image1", {0, 0, 400, 300});
    image4_ = picture(this, "Image4", {0, 0, 401, 300});
    image2_ = picture(this, "Image2", {96, 100, 200, 200});
    speedButton2_ = speedButton(this, "SpeedButton2", {288, 278, 25, 23}, QStringLiteral("inv"), true);
    speedButton2_->hide();
    speedButton1_ = speedButton(this, "SpeedButton1", {320, 278, 80, 23}, QStringLiteral("ДАЛЕЕ>>>"), false);
    connect(speedButton1_, &QToolButton::clicked, this, [this] { program_.guard([this] { SpeedButton1Click(); }); });
    image5_ = picture(this, "Image5", {360, 8, 33, 33});
    image5_->hide();
    image6_ = picture(this, "Image6", {360, 8, 33, 33});
    image6_->hide();
    for (PictureView* view : {image4_, image2_, image5_, image6_}) openPopupMenuOn(view);
}

void TForm3::createNarrationBox() {
    memo1_ = textBox(this, "Memo1", {0, 300, 400, 90}, kPanelColor);
    memo1_->setFont(windowFont(13, true));
    openPopupMenuOn(memo1_);
}

void TForm3::createChoicePanel() {
    panel1_ = panel(this, "Panel1", {24, 208, 217, 169}, true);
    richEdit1_ = place<QTextEdit>(panel1_, "RichEdit1", {1, 1, 215, 65});
    richEdit1_->setReadOnly(true);
    richEdit1_->setFrameShape(QFrame::NoFrame);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setFont(windowFont(13, true));
    richEdit1_->setPlainText(QStringLiteral("Текст вопроса"));
    setBackground(richEdit1_, kPanelColor);
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    for (int i = 0; i < 4; ++i) {
        radioButtons_[static_cast<std::size_t>(i)] = place<QRadioButton>(panel1_, names[i], {8, 72 + 16 * i, 201, 17});
        radioButtons_[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(names[i]));
    }
    connect(button(panel1_, "Button1", {160, 136, 49, 25}, QStringLiteral("OK")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button1Click(); }); });
}

void TForm3::createNamePanel() {
    panel2_ = panel(this, "Panel2", {8, 234, 217, 57}, true);
    label(panel2_, "Label4", {16, 8, 81, 13}, QStringLiteral("Введите имя:"), windowFont(11, true));
    edit1_ = place<QLineEdit>(panel2_, "Edit1", {8, 24, 169, 21});
    setBackground(edit1_, kFieldColor);
    connect(button(panel2_, "Button2", {184, 24, 25, 21}, QStringLiteral("ок")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button2Click(); }); });
    // Enter in the name field is the panel's OK, as a player expects.
    connect(edit1_, &QLineEdit::returnPressed, this, [this] { program_.guard([this] { Button2Click(); }); });
}

void TForm3::createInventoryPanels() {
    panel4_ = panel(this, "Panel4", {276, 72, 121, 201}, false);
    listBox1_ = place<QListWidget>(panel4_, "ListBox1", {8, 8, 105, 185});
    setBackground(listBox1_, kFieldColor);

    panel5_ = panel(this, "Panel5", {48, 72, 225, 129}, false);
    picture(panel5_, "Image3", {136, 16, 81, 81});
    label(panel5_, "Label5", {136, 110, 52, 13}, QStringLiteral("Label5"), windowFont(11, true));
    label(panel5_, "Label6", {8, 6, 120, 13}, QStringLiteral("Label6"), windowFont(11, true));
    for (auto [name, top] : {std::pair{"Bevel1", 8}, std::pair{"Bevel2", 104}}) {
        place<QFrame>(panel5_, name, {136, top, 81, 9})->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    }
    auto* memo2 = textBox(panel5_, "Memo2", {8, 24, 121, 97}, kDescriptionColor);
    memo2->setFrameShape(QFrame::NoFrame);
}

void TForm3::createDebugPanels() {
    panel3_ = panel(this, "Panel3", {8, 8, 313, 65}, false);
    auto* heading = label(panel3_, "Label3", {5, 0, 76, 20}, QStringLiteral("Отладка"), windowFont(16, true));
    setTextColor(heading, toQColor(0x000080u));  // clMaroon
    debugLines_[0] = label(panel3_, "Label1", {8, 18, 44, 13}, QStringLiteral("Шаг: 000"), windowFont(11));
    debugLines_[1] = label(panel3_, "Label2", {8, 32, 66, 13}, QStringLiteral("Строка: йййй"), windowFont(11));
    debugLines_[2] = label(panel3_, "Label7", {8, 48, 32, 13}, QStringLiteral("Label7"), windowFont(11));
    connect(button(panel3_, "Button4", {248, 8, 59, 17}, QStringLiteral("Листинг")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button4Click(); }); });
    openPopupMenuOn(panel3_);

    panel6_ = panel(this, "Panel6", {8, 80, 385, 209}, false);
    memo3_ = place<QPlainTextEdit>(panel6_, "Memo3", {8, 8, 369, 193});
    memo3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo3_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo3_->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(button(panel6_, "Button3", {368, 0, 17, 17}, QStringLiteral("x")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button3Click(); }); });
    connect(button(panel6_, "Button5", {0, 0, 57, 17}, QStringLiteral("Обновить")), &QPushButton::clicked, this,
            [this] { program_.guard([this] { Button5Click(); }); });
}

void TForm3::createPopupMenu() {
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    const auto entry = [this](QMenu* menu, const char* name, const QString& caption, bool checkable) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };
    entry(popupMenu1_, "N6", QStringLiteral("Полный экран"), true);
    entry(popupMenu1_, "N3", QStringLiteral("Слайд шоу"), true);
    QMenu* intervals = popupMenu1_->addMenu(QStringLiteral("Интервал слайд шоу"));
    intervals->setObjectName("N4");
    auto* group = new QActionGroup(intervals);
    const std::pair<const char*, const char*> entries[] = {{"N11", "1 сек"}, {"N21", "2 сек"},   {"N31", "3 сек"},
                                                           {"N51", "5 сек"}, {"N71", "7 сек"},   {"N101", "10 сек"},
                                                           {"N151", "15 сек"}, {"N5", "Другое"}};
    for (const auto& [name, caption] : entries) group->addAction(entry(intervals, name, QString::fromUtf8(caption), true));
    findChild<QAction*>("N31")->setChecked(true);
    connect(entry(popupMenu1_, "N1", QStringLiteral("Опции"), false), &QAction::triggered, this,
            [this] { program_.guard([this] { N1Click(); }); });
    connect(entry(popupMenu1_, "N2", QStringLiteral("Перезагрузить программу"), false), &QAction::triggered, this,
            [this] { program_.guard([this] { N2Click(); }); });
}

void TForm3::openPopupMenuOn(QWidget* control) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { popupMenu1_->popup(control->mapToGlobal(at)); });
}

// Screen

void TForm3::setStepTimer(bool on) {
    if (program_.ending()) return;
    if (on) {
        obrab.start();
    } else {
        obrab.stop();
    }
}

void TForm3::setNextEnabled(bool enabled) { speedButton1_->setEnabled(enabled); }
void TForm3::setNarration(const std::string& text) { memo1_->setPlainText(utf8(text)); }
void TForm3::appendNarration(const std::string& line) { memo1_->appendPlainText(utf8(line)); }

void TForm3::showChoice(const ChoicePanel& choice) {
    richEdit1_->clear();
    richEdit1_->append(utf8(choice.question));
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) {
        radioButtons_[i]->setText(utf8(choice.answers[i]));
        radioButtons_[i]->setVisible(choice.shown[i]);
        radioButtons_[i]->setAutoExclusive(false);
        radioButtons_[i]->setChecked(false);
        radioButtons_[i]->setAutoExclusive(true);
    }
    panel1_->show();
}

void TForm3::hideChoice() { panel1_->hide(); }

void TForm3::showNameEntry(const std::string& suggested) {
    edit1_->clear();
    edit1_->setText(utf8(suggested));
    panel2_->show();
    edit1_->setFocus();
}

void TForm3::hideNameEntry() { panel2_->hide(); }

void TForm3::hideInventory() {
    panel4_->hide();
    panel5_->hide();
}

void TForm3::setTitleTexts(const TitleTexts& texts) { program_.titleWindow().setTitleTexts(texts); }

void TForm3::setCaptions(const std::string& caption) {
    for (QWidget* window : {static_cast<QWidget*>(&program_.launcher()), static_cast<QWidget*>(&program_.titleWindow()),
                            static_cast<QWidget*>(this)}) {
        window->setWindowTitle(utf8(caption));
    }
}

void TForm3::setInventoryButtonVisible(bool visible) { speedButton2_->setVisible(visible); }
void TForm3::setLoadButtonVisible(bool visible) { program_.titleWindow().setLoadButtonVisible(visible); }

void TForm3::showTitleScreen() {
    program_.launcher().hide();
    program_.titleWindow().show();
}

void TForm3::leaveTitleScreen() {
    program_.titleWindow().hide();
    show();
    setBackground(this, Qt::black);
}

void TForm3::startScenarioSlideShow(int intervalSeconds) {
    slideshower.setInterval(intervalSeconds * 1000);
    findChild<QAction*>("N3")->setChecked(true);
    findChild<QAction*>("N5")->setChecked(true);
    slideshower.start();
}

void TForm3::showMessage(const std::string& text) { program_.dialogs.message(this, utf8(text)); }
void TForm3::showErrorDialog(const std::string& text) { program_.dialogs.errorDialog(this, utf8(text)); }
void TForm3::endProgram() { program_.endProgram(); }

// Handlers

void TForm3::SpeedButton1Click() { nextAction(program_.game, *this); }

int TForm3::checkedAnswer() const {
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) {
        if (radioButtons_[i]->isChecked()) return static_cast<int>(i) + 1;
    }
    return 0;
}

void TForm3::Button1Click() { choiceOk(program_.game, *this, checkedAnswer()); }
void TForm3::Button2Click() { nameOk(program_.game, *this, utf8ToCp1251(edit1_->text().toStdString())); }

void TForm3::toggleDebugPanel() {
    const bool show = !panel3_->isVisible();
    panel3_->setVisible(show);
    if (show) {
        shower.start();
    } else {
        shower.stop();
    }
}

void TForm3::showerTimer() {
    const auto lines = debugLines(program_.game);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        debugLines_[i]->setText(utf8(lines[i]));
        debugLines_[i]->adjustSize();
    }
}

void TForm3::fillListing() {
    memo3_->clear();
    QStringList lines;
    for (const std::string& line : program_.game.scenario.scriptLines) {
        if (!line.empty()) lines << QString::fromStdString(cp1251ToUtf8(line));
    }
    memo3_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm3::Button4Click() {
    fillListing();
    panel6_->show();
}

void TForm3::Button5Click() { fillListing(); }
void TForm3::Button3Click() { panel6_->hide(); }

void TForm3::N1Click() {
    TForm5& options = program_.optionsWindow();
    if (options.isVisible()) {
        options.raise();
        options.activateWindow();
    } else {
        options.showModally();
    }
}

void TForm3::N2Click() {
    if (!program_.dialogs.confirmYesNo(this, QStringLiteral("Вы действительно хотите перезапустить программу? "
                                                            "(Весь несохраненный прогресс будет потерян)"))) {
        return;
    }
    // The program's own executable, started directly: no shell stands between.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    program_.endProgram();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setWindowTitle(program_.launcher().windowTitle());
}

void TForm3::closeEvent(QCloseEvent* event) {
    event->accept();
    program_.endProgram();
}

// Key preview: "*" typed anywhere in this window toggles the debug panel and
// still reaches the control that has the focus.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = focus ? focus : QApplication::activeWindow();
    if (watched != receiver || !receiver || receiver->window() != this) return false;
    if (static_cast<QKeyEvent*>(event)->text() == QStringLiteral("*")) program_.guard([this] { toggleDebugPanel(); });
    return false;
}

}  // namespace vkr::ui
