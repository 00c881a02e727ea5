/*
 * Builds the launcher window and runs the loading and saving of games from timers. FormCreate
 * fills the list with the folders under "scenaries"; Button1Click stores the chosen folder, arms
 * zagrscnr and swaps the launcher for the title window, and the load itself starts when that timer
 * fires. Showing the launcher arms avtostartload, while TForm3 arms the save and load timers.
 * Clicks and timer handlers run through program_.guard, and the timer handlers hand the game state
 * and the game window to functions of the vkr namespace.
 */
#include "tform1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "identity.h"
#include "interpreter/load.h"
#include "interpreter/save_slots.h"
#include "look.h"
#include "program.h"
#include "scenario/messages.h"
#include "tform2.h"
#include "tform3.h"
#include "tform5.h"

namespace vkr::ui {
namespace {

QString utf8(std::string_view text) {
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* button(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& caption) {
    auto* b = place<QPushButton>(parent, name, geometry);
    b->setText(caption);
    return b;
}

// The field is read-only rather than disabled, so its text can still be selected and copied.
QLineEdit* contactField(QWidget* parent, const char* name, int top, const char* text) {
    auto* edit = place<QLineEdit>(parent, name, {8, top, 137, 17});
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setText(QString::fromUtf8(text));
    // setText leaves the cursor at the end, which would scroll a text wider than the field to its
    // tail; position 0 shows the beginning.
    edit->setCursorPosition(0);
    setBackground(edit, QColor(111, 111, 157));
    return edit;
}

}  // namespace

TForm1::TForm1(Program& program) : program_(program) {
    setObjectName("TForm1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(321, 212);
    setBackground(this, QColor(229, 229, 229));

    listBox1_ = place<QListWidget>(this, "ListBox1", {8, 8, 145, 153});
    listBox1_->setFont(windowFont(13, true));
    // This holds because listScenarioFolders gives each row the same size hint; rows of differing
    // heights would break the layout Qt derives from it.
    listBox1_->setUniformItemSizes(true);

    auto* memo1 = place<QPlainTextEdit>(this, "Memo1", {8, 168, 145, 41});
    memo1->setPlainText(
        QStringLiteral("Выделите интересующий \nвас сценарий и нажмите \nзагрузить сценарий."));
    memo1->setEnabled(false);
    memo1->setFrameShape(QFrame::NoFrame);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackground(memo1, QColor(229, 229, 229));

    connect(button(this, "Button1", {160, 128, 153, 33}, QStringLiteral("Загрузить сценарий")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button1Click(); }); });
    connect(button(this, "Button5", {160, 168, 153, 33}, QStringLiteral("Выход")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button5Click(); }); });

    auto* panel1 = place<QFrame>(this, "Panel1", {160, 8, 153, 113});
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(panel1, QColor(91, 91, 134));
    auto* label7 = place<QLabel>(panel1, "Label7", {8, 8, 139, 13});
    label7->setText(QStringLiteral("Velko's Dezo Vevivizedez"));
    label7->setFont(windowFont(11, true));
    contactField(panel1, "Edit1", 32, kMakerWebAddress);
    contactField(panel1, "Edit2", 56, kMakerEmail);
    auto* bevel1 = place<QFrame>(panel1, "Bevel1", {8, 80, 137, 9});
    bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    connect(button(panel1, "Button3", {8, 88, 25, 17}, QStringLiteral("?")), &QPushButton::clicked,
            this, [this] { program_.guard([this] { Button3Click(); }); });
    // Created without text or size; FormCreate looks it up by this object name, fills it and sizes
    // it.
    auto* label3 = place<QLabel>(panel1, "Label3", {40, 88, 0, 0});
    label3->setFont(windowFont(13, true));
    connect(button(panel1, "Button2", {120, 88, 25, 17}, QStringLiteral("опц")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button2Click(); }); });

    // Qt's default coarse timers may be off by about five percent of the interval; precise ones
    // aim at the millisecond. The loop takes addresses because a QTimer cannot be copied.
    for (QTimer* timer : {&zagrscnr, &avtostartload, &savegame, &loadgame})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&zagrscnr, &QTimer::timeout, this,
            [this] { program_.guard([this] { loadScenario(); }); });
    connect(&avtostartload, &QTimer::timeout, this,
            [this] { program_.guard([this] { loadAutoStartScenario(); }); });
    connect(&savegame, &QTimer::timeout, this, [this] { program_.guard([this] { saveGame(); }); });
    connect(&loadgame, &QTimer::timeout, this, [this] { program_.guard([this] { loadGame(); }); });
    // Has to come last: it fills listBox1_ and looks up Label3, both of which are created above.
    FormCreate();
}

void TForm1::FormCreate() {
    listScenarioFolders(QString::fromStdString(program_.game.scenario.baseDir) +
                        QStringLiteral("scenaries"));
    setWindowTitle(utf8(program_.game.scenario.title.str()) + QStringLiteral(" ") +
                   utf8(text::kVersionMark));
    auto* label3 = findChild<QLabel*>("Label3");
    label3->setText(utf8(text::kVersionMark));
    label3->adjustSize();
    centreOnScreen(this);
}

// Folders only, by name without regard to case: the order a Windows listing gives.
void TForm1::listScenarioFolders(const QString& path) {
    // Hidden and system folders are listed too. A missing directory gives an empty list, so the
    // window then opens without entries.
    QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : names) {
        // Passing the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(name, listBox1_);
        item->setSizeHint(QSize(0, 16));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Skipping them keeps FormShow from arming the automatic start again.
    if (!event->spontaneous()) program_.guard([this] { FormShow(); });
}

void TForm1::FormShow() {
    // The options are loaded before the timer is armed, so they are in place when
    // loadAutoStartScenario runs from the event loop.
    program_.optionsWindow().opt_load();
    armOneShot(avtostartload, 1);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    program_.endProgram();
}

void TForm1::armOneShot(QTimer& timer, int interval) {
    // The timer is not made single-shot and would fire again after each interval, so a handler
    // connected to it must stop it. Arming a timer that is already running starts its countdown
    // afresh.
    timer.setInterval(interval);
    timer.start();
}

void TForm1::Button1Click() {
    QListWidgetItem* selected = listBox1_->currentItem();
    // Gaining the focus can make an entry current without selecting it, so the selection is tested
    // as well.
    if (!selected || !selected->isSelected()) {
        program_.dialogs.message(this, QStringLiteral("Не выбран сценарий!"));
        return;
    }
    // The folder is stored before the timer is armed, since loadScenario gets no argument and
    // works from the game state. The 25 ms pause returns control to the event loop, so the title
    // window can appear before the load begins.
    program_.game.scenario.scenarioFolder = utf8ToCp1251(selected->text().toStdString());
    armOneShot(zagrscnr, 25);
    hide();
    program_.titleWindow().show();
}

void TForm1::Button2Click() {
    program_.optionsWindow().showModally();
}

void TForm1::Button3Click() {
    program_.dialogs.message(
        this, QStringLiteral(
                  "Zidozi dezo vevivizedez - это новый мощный текстовый интерпретатор позволяющий "
                  "создавать текстовые адвенчуры поддерживающие графику, звуки, само собой текст, "
                  "вопросы и выбор вариантов ответа, служебные функции и прочее"));
    program_.dialogs.message(
        this, QStringLiteral("Теперь любой желающий сможет создать несложную игру даже не "
                             "изучая языки программирования или сложные игровые редакторы!"));
    program_.dialogs.message(this, QStringLiteral("По всем вопросам обращаться на ") +
                                       QString::fromUtf8(kMakerEmail) +
                                       QStringLiteral(" или посетите официальный сайт ") +
                                       QString::fromUtf8(kMakerWebAddress));
}

void TForm1::Button5Click() {
    program_.endProgram();
}

void TForm1::loadScenario() {
    zagrscnr.stop();
    // The vkr:: prefix is needed: inside the class the plain name would find this member function
    // instead.
    vkr::loadScenario(program_.game, program_.gameWindow());
}

void TForm1::saveGame() {
    // Stopped before the work starts, so a nested event loop, such as that of a dialog, cannot
    // start a second save from the same timer.
    savegame.stop();
    vkr::saveGame(program_.game, program_.gameWindow());
}

void TForm1::loadGame() {
    loadgame.stop();
    vkr::loadGame(program_.game, program_.gameWindow());
}

void TForm1::loadAutoStartScenario() {
    avtostartload.stop();
    vkr::loadAutoStartScenario(program_.game, program_.gameWindow());
}

}  // namespace vkr::ui
