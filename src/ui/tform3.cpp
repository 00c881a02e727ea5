/*
 * Implements the game window and serves as the screen the interpreter draws on. Timers and control
 * handlers pass the game state and this window to the interpreter's functions, which answer by
 * calling the screen methods here to set texts, pictures, panels and timers. Texts arrive as
 * UTF-8, and player input goes back converted to code page 1251. The game's controls sit on
 * stage_, a single widget, so full screen can lift the layout into a scaled graphics view and put
 * it back. Calls concerning titles, slots, saving and sound are forwarded to the other windows or
 * to Program.
 */
#include "tform3.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include <QDesktopServices>
#include <QUrl>

#include "built_in_pictures.h"
#include "interpreter/debug.h"
#include "interpreter/flow.h"
#include "interpreter/inventory.h"
#include "interpreter/presentation.h"
#include "interpreter/step.h"
#include "interpreter/window_modes.h"
#include "look.h"
#include "picture_view.h"
#include "pictures/picture_loader.h"
#include "program.h"
#include "tform1.h"
#include "tform2.h"
#include "tform4.h"
#include "tform5.h"

namespace vkr::ui {
namespace {

// The three colours the window's look is built from.
const QColor kPanelColor = toQColor(14668501);
const QColor kFieldColor = toQColor(15854572);
const QColor kDescriptionColor = toQColor(14998236);

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

QFrame* panel(QWidget* parent, const char* name, const QRect& geometry, bool lowered) {
    auto* frame = place<QFrame>(parent, name, geometry);
    frame->setFrameStyle(QFrame::Panel | (lowered ? QFrame::Sunken : QFrame::Raised));
    setBackground(frame, kPanelColor);
    // Panels start hidden and appear when a screen method or a handler asks for them.
    frame->hide();
    return frame;
}

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
              const QFont& font) {
    auto* l = place<QLabel>(parent, name, geometry);
    l->setText(text);
    l->setFont(font);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& caption) {
    auto* b = place<QPushButton>(parent, name, geometry);
    b->setText(caption);
    return b;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& caption, bool italic) {
    auto* b = place<QToolButton>(parent, name, geometry);
    b->setText(caption);
    b->setFont(windowFont(11, true, italic));
    return b;
}

QPlainTextEdit* textBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QColor& color) {
    auto* box = place<QPlainTextEdit>(parent, name, geometry);
    box->setReadOnly(true);
    // A scroll bar that is always present keeps the wrapping width constant, so lines do not break
    // anew when the text outgrows the box.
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
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(400, 390);
    setBackground(this, toQColor(0x00C0C0C0u));  // clSilver
    // The controls are children of this widget and not of the window itself; enterFullScreen
    // relies on that to move them out together.
    stage_ = place<QWidget>(this, "ClientArea", {0, 0, 400, 390});

    // Creation order is stacking order: pictures and push buttons first, then
    // the boxes and panels, which always lie above them.
    createPictureArea();
    // The order shows here: Panel1 reaches down to 377 while this box begins at 300, so the panel
    // would be partly covered if it were created first.
    createNarrationBox();
    createChoicePanel();
    createNamePanel();
    createInventoryPanels();
    createDebugPanels();
    createPopupMenu();

    // The step timer is only configured here. It starts through setStepTimer, and each tick then
    // runs one call of step until it is switched off.
    obrab.setInterval(3);
    obrab.setTimerType(Qt::PreciseTimer);
    quake.setInterval(100);
    // The 3000 ms agree with the entry N31, "3 сек", which createPopupMenu marks at the start;
    // change both together.
    slideshower.setInterval(3000);
    shower.setInterval(100);
    connect(&obrab, &QTimer::timeout, this,
            [this] { program_.guard([this] { step(program_.game, *this); }); });
    connect(&shower, &QTimer::timeout, this, [this] { program_.guard([this] { showerTimer(); }); });
    connect(&quake, &QTimer::timeout, this,
            [this] { program_.guard([this] { shakeTick(program_.game, *this); }); });
    connect(&slideshower, &QTimer::timeout, this,
            [this] { program_.guard([this] { slideShowTick(program_.game, *this); }); });
    // A filter on the application object sees the events of all widgets, so eventFilter has to
    // pick out those meant for this window.
    qApp->installEventFilter(this);
    centreOnScreen(this);
}

TForm3::~TForm3() {
    // Stops the filtering while the members that eventFilter uses still exist.
    qApp->removeEventFilter(this);
}

void TForm3::createPictureArea() {
    image1_ = picture(stage_, "Image1", {0, 0, 400, 300});
    // Image4, the drawing layer, is created between Image1 and Image2 and so lies above the
    // background and below the foreground.
    image4_ = picture(stage_, "Image4", {0, 0, 401, 300});
    image2_ = picture(stage_, "Image2", {96, 100, 200, 200});
    speedButton2_ =
        speedButton(stage_, "SpeedButton2", {288, 278, 25, 23}, QStringLiteral("inv"), true);
    speedButton2_->hide();
    connect(speedButton2_, &QToolButton::clicked, this,
            [this] { program_.guard([this] { SpeedButton2Click(); }); });
    speedButton1_ =
        speedButton(stage_, "SpeedButton1", {320, 278, 80, 23}, QStringLiteral("ДАЛЕЕ>>>"), false);
    connect(speedButton1_, &QToolButton::clicked, this,
            [this] { program_.guard([this] { SpeedButton1Click(); }); });
    // Image5 and Image6 share one rectangle; showSlideShowMark shows at most one of them.
    image5_ = picture(stage_, "Image5", {360, 8, 33, 33});
    image5_->setImage(transparentImage(builtInPicture("slideshow-running.bmp")));
    image5_->hide();
    image6_ = picture(stage_, "Image6", {360, 8, 33, 33});
    image6_->setImage(transparentImage(builtInPicture("slideshow-paused.bmp")));
    image6_->hide();
    // Image1 is left out because Image4 covers its whole area and lies above it.
    for (PictureView* view : {image4_, image2_, image5_, image6_})
        openPopupMenuOn(view);
}

void TForm3::createNarrationBox() {
    memo1_ = textBox(stage_, "Memo1", {0, 300, 400, 90}, kPanelColor);
    memo1_->setFont(windowFont(13, true));
    openPopupMenuOn(memo1_);
}

void TForm3::createChoicePanel() {
    panel1_ = panel(stage_, "Panel1", {24, 208, 217, 169}, true);
    richEdit1_ = place<QTextEdit>(panel1_, "RichEdit1", {1, 1, 215, 65});
    richEdit1_->setReadOnly(true);
    richEdit1_->setFrameShape(QFrame::NoFrame);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setFont(windowFont(13, true));
    richEdit1_->setPlainText(QStringLiteral("Текст вопроса"));
    setBackground(richEdit1_, kPanelColor);
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    for (int i = 0; i < 4; ++i) {
        // The tops are 72, 88, 104 and 120. The position in this array is the answer's number less
        // one, which checkedAnswer relies on.
        radioButtons_[static_cast<std::size_t>(i)] =
            place<QRadioButton>(panel1_, names[i], {8, 72 + 16 * i, 201, 17});
        radioButtons_[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(names[i]));
    }
    connect(button(panel1_, "Button1", {160, 136, 49, 25}, QStringLiteral("OK")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button1Click(); }); });
}

void TForm3::createNamePanel() {
    panel2_ = panel(stage_, "Panel2", {8, 234, 217, 57}, true);
    label(panel2_, "Label4", {16, 8, 81, 13}, QStringLiteral("Введите имя:"), windowFont(11, true));
    edit1_ = place<QLineEdit>(panel2_, "Edit1", {8, 24, 169, 21});
    setBackground(edit1_, kFieldColor);
    connect(button(panel2_, "Button2", {184, 24, 25, 21}, QStringLiteral("ок")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button2Click(); }); });
    // Enter in the name field is the panel's OK, as a player expects.
    connect(edit1_, &QLineEdit::returnPressed, this,
            [this] { program_.guard([this] { Button2Click(); }); });
}

void TForm3::createInventoryPanels() {
    panel4_ = panel(stage_, "Panel4", {276, 72, 121, 201}, false);
    listBox1_ = place<QListWidget>(panel4_, "ListBox1", {8, 8, 105, 185});
    setBackground(listBox1_, kFieldColor);
    // This signal follows the keyboard as well as the mouse, and it stays silent when the entry
    // that is already current is clicked again.
    connect(listBox1_, &QListWidget::currentRowChanged, this,
            [this] { program_.guard([this] { ListBox1Click(); }); });

    panel5_ = panel(stage_, "Panel5", {48, 72, 225, 129}, false);
    itemPicture_ = picture(panel5_, "Image3", {136, 16, 81, 81});
    itemCount_ = label(panel5_, "Label5", {136, 110, 52, 13}, QStringLiteral("Label5"),
                       windowFont(11, true));
    itemName_ =
        label(panel5_, "Label6", {8, 6, 120, 13}, QStringLiteral("Label6"), windowFont(11, true));
    for (auto [name, top] : {std::pair{"Bevel1", 8}, std::pair{"Bevel2", 104}}) {
        place<QFrame>(panel5_, name, {136, top, 81, 9})
            ->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    }
    itemDescription_ = textBox(panel5_, "Memo2", {8, 24, 121, 97}, kDescriptionColor);
    itemDescription_->setFrameShape(QFrame::NoFrame);
}

void TForm3::createDebugPanels() {
    panel3_ = panel(stage_, "Panel3", {8, 8, 313, 65}, false);
    auto* heading =
        label(panel3_, "Label3", {5, 0, 76, 20}, QStringLiteral("Отладка"), windowFont(16, true));
    setTextColor(heading, toQColor(0x000080u));  // clMaroon
    // The three captions are placeholders until the first shower tick. The index of each label is
    // the index of the line showerTimer writes into it.
    debugLines_[0] =
        label(panel3_, "Label1", {8, 18, 44, 13}, QStringLiteral("Шаг: 000"), windowFont(11));
    debugLines_[1] =
        label(panel3_, "Label2", {8, 32, 66, 13}, QStringLiteral("Строка: йййй"), windowFont(11));
    debugLines_[2] =
        label(panel3_, "Label7", {8, 48, 32, 13}, QStringLiteral("Label7"), windowFont(11));
    connect(button(panel3_, "Button4", {248, 8, 59, 17}, QStringLiteral("Листинг")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button4Click(); }); });
    openPopupMenuOn(panel3_);

    panel6_ = panel(stage_, "Panel6", {8, 80, 385, 209}, false);
    memo3_ = place<QPlainTextEdit>(panel6_, "Memo3", {8, 8, 369, 193});
    memo3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo3_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo3_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // This button and the next overlap the edges of Memo3, so they are created after it to lie on
    // top and stay clickable.
    connect(button(panel6_, "Button3", {368, 0, 17, 17}, QStringLiteral("x")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button3Click(); }); });
    connect(button(panel6_, "Button5", {0, 0, 57, 17}, QStringLiteral("Обновить")),
            &QPushButton::clicked, this, [this] { program_.guard([this] { Button5Click(); }); });
}

void TForm3::createPopupMenu() {
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    const auto entry = [this](QMenu* menu, const char* name, const QString& caption,
                              bool checkable) {
        QAction* action = menu->addAction(caption);
        // The object name is the key by which other methods find an entry: N3, N5, N6 and N31 are
        // looked up with findChild.
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };
    connect(entry(popupMenu1_, "N6", QStringLiteral("Полный экран"), true), &QAction::triggered,
            this, [this] { program_.guard([this] { N6Click(); }); });
    connect(entry(popupMenu1_, "N3", QStringLiteral("Слайд шоу"), true), &QAction::triggered, this,
            [this] { program_.guard([this] { N3Click(); }); });
    QMenu* intervals = popupMenu1_->addMenu(QStringLiteral("Интервал слайд шоу"));
    intervals->setObjectName("N4");
    // An action group is exclusive by default, so checking one interval clears the mark of the
    // previous one.
    auto* group = new QActionGroup(intervals);
    // N11 "1 сек", N21 "2 сек" … N151 "15 сек", then N5 "Другое" (no interval).
    const auto intervalEntry = [&, this](const QString& name, const QString& caption, int seconds) {
        QAction* action = entry(intervals, name.toLatin1().constData(), caption, true);
        group->addAction(action);
        // The action and its seconds are captured by value, because the connection outlives this
        // call.
        connect(action, &QAction::triggered, this, [this, action, seconds] {
            program_.guard([=, this] { chooseInterval(action, seconds); });
        });
    };
    for (int seconds : kSlideIntervals) {
        intervalEntry(QStringLiteral("N") + QString::number(seconds) + QStringLiteral("1"),
                      QStringLiteral("%1 сек").arg(seconds), seconds);
    }
    intervalEntry(QStringLiteral("N5"), QStringLiteral("Другое"), 0);
    // findChild searches at all depths, which is needed because the entry belongs to the submenu
    // and not directly to the window. markedInterval_ must point at a valid entry from here on, as
    // chooseInterval uses it without a test.
    markedInterval_ = findChild<QAction*>("N31");
    // setChecked does not emit triggered, so marking an entry from code does not run
    // chooseInterval. The other places that set marks count on this too.
    markedInterval_->setChecked(true);
    connect(entry(popupMenu1_, "N1", QStringLiteral("Опции"), false), &QAction::triggered, this,
            [this] { program_.guard([this] { N1Click(); }); });
    connect(entry(popupMenu1_, "N2", QStringLiteral("Перезагрузить программу"), false),
            &QAction::triggered, this, [this] { program_.guard([this] { N2Click(); }); });
}

void TForm3::openPopupMenuOn(QWidget* control) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the control's own coordinates and the menu needs global ones. popup
    // returns at once, so the event loop and the timers go on running while the menu is open.
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { popupMenu1_->popup(control->mapToGlobal(at)); });
}

// Screen

void TForm3::setStepTimer(bool on) {
    // Once the program is ending, requests are ignored, so a late call from the interpreter cannot
    // start the stepping again.
    if (program_.ending()) return;
    if (on) {
        obrab.start();
    } else {
        obrab.stop();
    }
}

void TForm3::setNextEnabled(bool enabled) {
    speedButton1_->setEnabled(enabled);
}
void TForm3::setNarration(const std::string& text) {
    memo1_->setPlainText(utf8(text));
}
void TForm3::appendNarration(const std::string& line) {
    memo1_->appendPlainText(utf8(line));
}

void TForm3::showChoice(const ChoicePanel& choice) {
    richEdit1_->clear();
    richEdit1_->append(utf8(choice.question));
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) {
        radioButtons_[i]->setText(utf8(choice.answers[i]));
        radioButtons_[i]->setVisible(choice.shown[i]);
        // Qt refuses to uncheck the checked button of an exclusive set, so exclusiveness is lifted
        // for the moment of clearing. Without this the answer to the previous question would stay
        // checked and checkedAnswer would report it. Hidden buttons are cleared as well and so
        // cannot be reported either.
        radioButtons_[i]->setAutoExclusive(false);
        radioButtons_[i]->setChecked(false);
        radioButtons_[i]->setAutoExclusive(true);
    }
    panel1_->show();
}

void TForm3::hideChoice() {
    panel1_->hide();
}

void TForm3::showNameEntry(const std::string& suggested) {
    edit1_->clear();
    edit1_->setText(utf8(suggested));
    panel2_->show();
    // Focus is requested after the panel is shown, so typing goes straight into the field and
    // Enter there confirms the name.
    edit1_->setFocus();
}

void TForm3::hideNameEntry() {
    panel2_->hide();
}

void TForm3::hideInventory() {
    panel4_->hide();
    panel5_->hide();
}

void TForm3::setTitleTexts(const TitleTexts& texts) {
    program_.titleWindow().setTitleTexts(texts);
}

void TForm3::setCaptions(const std::string& caption) {
    // The casts give the three windows one common pointer type, which the braced list needs.
    // showEvent later copies the launcher's title, so the launcher has to be among them.
    for (QWidget* window :
         {static_cast<QWidget*>(&program_.launcher()),
          static_cast<QWidget*>(&program_.titleWindow()), static_cast<QWidget*>(this)}) {
        window->setWindowTitle(utf8(caption));
    }
}

void TForm3::setInventoryButtonVisible(bool visible) {
    speedButton2_->setVisible(visible);
}
void TForm3::setLoadButtonVisible(bool visible) {
    program_.titleWindow().setLoadButtonVisible(visible);
}

void TForm3::showTitleScreen() {
    program_.launcher().hide();
    program_.titleWindow().show();
}

void TForm3::leaveTitleScreen() {
    program_.titleWindow().hide();
    show();
    // Black replaces the silver set in the constructor. enterFullScreen reads this colour for the
    // area around the layout.
    setBackground(this, Qt::black);
}

bool TForm3::isChoiceShown() const {
    // isHidden tells the panel's own state. isVisible would also be false whenever the window or
    // stage_ is hidden, as it is during a switch of the screen mode, and an open question would
    // seem to be gone.
    return !panel1_->isHidden();
}
bool TForm3::isNameEntryShown() const {
    return !panel2_->isHidden();
}

void TForm3::showInventoryList(const std::vector<std::string>& names) {
    panel4_->show();
    // A card left from an earlier choice would not belong to the new list, so it is closed.
    panel5_->hide();
    // Filling the list is no choice of an entry.
    const QSignalBlocker quiet(listBox1_);
    // clear and setCurrentRow would otherwise emit row changes and run ListBox1Click in the middle
    // of filling.
    listBox1_->clear();
    for (const std::string& name : names) {
        auto* entry = new QListWidgetItem(utf8(name), listBox1_);
        entry->setSizeHint(QSize(0, 13));
    }
    listBox1_->setCurrentRow(-1);
}

bool TForm3::isInventoryListShown() const {
    return !panel4_->isHidden();
}

void TForm3::showItemCard(const ItemCard& card) {
    // An item without a picture of its own gets the placeholder that the title window holds.
    itemPicture_->setImage(card.picture ? loadPicture(*card.picture).image
                                        : program_.titleWindow().placeholderPicture().image);
    itemCount_->setText(utf8(card.count));
    itemCount_->adjustSize();
    itemName_->setText(utf8(card.name));
    itemName_->adjustSize();
    itemDescription_->setPlainText(utf8(card.description));
    // The panel is shown last, when its fields already hold the new item.
    panel5_->show();
}

void TForm3::showBackground(const std::filesystem::path& file) {
    image1_->setImage(loadPicture(file).image);
}
void TForm3::showForeground(const std::filesystem::path& file) {
    image2_->setImage(transparentImage(loadPicture(file)));
}
void TForm3::clearForeground() {
    // The layer stays in place and gets the blank picture, treated for transparency like any
    // foreground.
    image2_->setImage(transparentImage(program_.titleWindow().blankPicture()));
}

QPoint TForm3::backgroundHome() const {
    // The full-screen offset is the one enterFullScreen passes to moveLayout; the two must stay
    // equal, or a shake would leave the background displaced.
    return fullScreen_ ? QPoint(196, 88) : QPoint(0, 0);
}
void TForm3::moveBackground(int dx, int dy) {
    // The offset counts from the home position and not from the present one, so shakes do not add
    // up: in full screen an offset of 3, -2 gives 199, 86, and 0, 0 puts the picture back exactly.
    image1_->move(backgroundHome() + QPoint(dx, dy));
}

void TForm3::setShakeTimer(bool on) {
    if (!on) {
        quake.stop();
    } else if (!quake.isActive()) {
        quake.start();  // a running shake keeps its phase
    }
}

void TForm3::showDrawing(const DrawingLayer& layer) {
    // For content other than a bitmap the layer shows the blank picture, which also removes an
    // earlier drawing.
    if (layer.content() != DrawingLayer::Content::Bitmap) {
        image4_->setImage(transparentImage(program_.titleWindow().blankPicture()));
        return;
    }
    // The bitmap's bottom-left pixel gives the see-through colour.
    QImage image(DrawingLayer::kWidth, DrawingLayer::kHeight, QImage::Format_ARGB32_Premultiplied);
    // The comparison below covers the whole bitmap, so pixels of this colour inside the drawing
    // become see-through too, not just those at its border.
    const QRgb seeThrough = toQColor(layer.pixel(0, DrawingLayer::kHeight - 1)).rgb();
    for (int y = 0; y < DrawingLayer::kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < DrawingLayer::kWidth; ++x) {
            const QRgb color = toQColor(layer.pixel(x, y)).rgb();
            // rgb() yields a fully opaque value, which is the same in premultiplied form, so it
            // can be stored as it is; 0 is full transparency.
            row[x] = color == seeThrough ? 0u : color;
        }
    }
    image4_->setImage(image);
}

MediaPlayer& TForm3::music() {
    return program_.music();
}
MediaPlayer& TForm3::sound() {
    return program_.sound();
}

void TForm3::setNextCaption(const std::string& caption) {
    speedButton1_->setText(utf8(caption));
}
void TForm3::setNarrationColor(uint32_t color) {
    setBackground(memo1_, toQColor(color));
}
void TForm3::setNarrationTextColor(uint32_t color) {
    setTextColor(memo1_, toQColor(color));
}

void TForm3::setNarrationFont(const std::string& face) {
    // Starting from the present font keeps its size and weight; only the face changes.
    QFont font = memo1_->font();
    font.setFamily(utf8(face));
    memo1_->setFont(font);
}

void TForm3::setControlColor(std::string_view control, ColorRole role, uint32_t color) {
    // The search covers stage_ and all its descendants, so controls of the other windows cannot be
    // reached by name. The length is passed because the name need not end in a null character.
    auto* widget = stage_->findChild<QWidget*>(
        QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size())));
    // A name that matches no control is ignored.
    if (!widget) return;
    if (role == ColorRole::Background) {
        setBackground(widget, toQColor(color));
    } else {
        setTextColor(widget, toQColor(color));
    }
}

// The core hands over only web and plain mail addresses; the scheme is
// checked once more here, where the desktop is reached.
void TForm3::openWebAddress(const std::string& address) {
    const QUrl url(utf8(address), QUrl::TolerantMode);
    // QUrl gives the scheme in lower case, so capitals in the address do not matter. An address
    // without a scheme opens nothing.
    if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) {
        QDesktopServices::openUrl(url);
    }
}

void TForm3::openMailLink(const std::string& link) {
    const QUrl url(utf8(link), QUrl::TolerantMode);
    if (url.scheme() == QStringLiteral("mailto")) QDesktopServices::openUrl(url);
}

void TForm3::setSlideShowTimer(bool on) {
    if (on) {
        // Starting a timer that already runs begins its interval anew, unlike setShakeTimer, which
        // leaves a running one alone.
        slideshower.start();
    } else {
        slideshower.stop();
    }
}

// A new interval starts a running timer's countdown afresh; the interval
// already in force changes nothing.
void TForm3::setSlideShowInterval(int milliseconds) {
    if (slideshower.interval() == milliseconds) return;
    const bool running = slideshower.isActive();
    slideshower.setInterval(milliseconds);
    if (running) slideshower.start();
}

void TForm3::setSlideShowChecked(bool checked) {
    findChild<QAction*>("N3")->setChecked(checked);
}

void TForm3::markOtherSlideInterval() {
    // The entry is remembered as well as checked, so a later click on "Другое" keeps the mark
    // there instead of returning it to an earlier interval.
    markedInterval_ = findChild<QAction*>("N5");
    markedInterval_->setChecked(true);
}

void TForm3::showSlideShowMark(SlideShowMark mark) {
    // For a mark that is neither Running nor Paused, both signs are hidden.
    image5_->setVisible(mark == SlideShowMark::Running);
    image6_->setVisible(mark == SlideShowMark::Paused);
}

bool TForm3::isGameWindowActive() const {
    return isActiveWindow();
}
bool TForm3::isFullScreen() const {
    return fullScreen_;
}

void TForm3::moveLayout(int dx, int dy) {
    for (const char* name :
         {"Image1", "Image2", "Image4", "Image5", "Image6", "Memo1", "Panel1", "Panel2", "Panel3",
          "Panel4", "Panel5", "SpeedButton1", "SpeedButton2"}) {
        // Only direct children are moved, since controls inside a panel travel with it. Each
        // listed name must belong to a direct child of stage_, because the result is used without
        // a test.
        auto* control =
            stage_->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        control->move(control->pos() + QPoint(dx, dy));
    }
}

// The display mode cannot be changed here, so full screen shows what the
// 800 x 600 mode showed: the 800 x 600 area with the layout at 196, 88,
// scaled up by the largest factor that fits the screen and centred on it,
// black (the window's colour) around it.
void TForm3::enterFullScreen(int, int) {
    // Set together with the shift of the layout, so backgroundHome agrees with where Image1 now
    // stands.
    fullScreen_ = true;
    moveLayout(196, 88);
    stage_->hide();
    // A widget can be embedded in a graphics scene only if it has no parent, so stage_ leaves the
    // window first.
    stage_->setParent(nullptr);
    stage_->resize(800, 600);
    // The enlarged stage_ paints the area around the layout itself, in the window's colour.
    setBackground(stage_, background(this));
    stage_->show();
    fullScreenView_ = new QGraphicsView(this);
    fullScreenView_->setObjectName("FullScreenView");
    fullScreenView_->setFrameShape(QFrame::NoFrame);
    fullScreenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fullScreenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fullScreenView_->setBackgroundBrush(background(this));
    // The view is the scene's parent, so deleting the view in leaveFullScreen deletes the scene
    // too.
    auto* scene = new QGraphicsScene(0, 0, 800, 600, fullScreenView_);
    // The proxy item made here takes ownership of stage_, which is why leaveFullScreen has to
    // release it before deleting the view.
    scene->addWidget(stage_);
    fullScreenView_->setScene(scene);
    // The constructor fixed the size at 400 by 390; both limits must be lifted or the window could
    // not grow.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showFullScreen();
    // Without a window manager the full-screen request alone changes nothing.
    if (screen()) setGeometry(screen()->geometry());
    fullScreenView_->show();
    // Fitted directly, because resizeEvent comes only when the size actually changes.
    fitFullScreenView();
}

void TForm3::leaveFullScreen() {
    fullScreen_ = false;
    stage_->hide();
    // The proxy from addWidget is the only item put into the scene, so the first item is that
    // proxy and the cast holds. Releasing the widget first is essential: deleting the view would
    // otherwise destroy stage_ and the controls on it.
    static_cast<QGraphicsProxyWidget*>(fullScreenView_->scene()->items().constFirst())
        ->setWidget(nullptr);
    delete fullScreenView_;
    // fitFullScreenView tests this pointer, and the size changes below can call it through
    // resizeEvent.
    fullScreenView_ = nullptr;
    stage_->setParent(this);
    // Undoes the fill set for full screen, so the window's own background shows through again.
    stage_->setAutoFillBackground(false);
    stage_->setGeometry(0, 0, 400, 390);
    // Must be the exact opposite of the shift in enterFullScreen, since moveLayout works relative
    // to the present positions.
    moveLayout(-196, -88);
    // setParent hides a widget, so stage_ has to be shown again explicitly.
    stage_->show();
    showNormal();
    setFixedSize(400, 390);
    centreOnScreen(this);
}

void TForm3::fitFullScreenView() {
    // In window mode there is no view and nothing to fit.
    if (!fullScreenView_) return;
    fullScreenView_->setGeometry(rect());
    // The smaller ratio keeps the whole area visible and undistorted. On a 1920 by 1080 screen the
    // ratios are 2.4 and 1.8, so 1.8 is taken: the picture is 1440 by 1080, with 240 pixels left
    // at each side.
    const qreal scale = std::min(width() / 800.0, height() / 600.0);
    // scale multiplies the present transform, so without the reset repeated resizing would enlarge
    // the picture again and again.
    fullScreenView_->resetTransform();
    fullScreenView_->scale(scale, scale);
    // 400, 300 is the middle of the 800 by 600 scene.
    fullScreenView_->centerOn(400, 300);
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFullScreenView();
}

void TForm3::openSlotsWindow(SlotsWindowMode mode) {
    program_.slotsWindow().open(mode);
}
void TForm3::closeSlotsWindow() {
    program_.slotsWindow().done(QDialog::Accepted);
}
void TForm3::setSlotNameLabels(const std::array<std::string, 3>& names) {
    program_.slotsWindow().setSlotNameLabels(names);
}

void TForm3::armSaveTimer() {
    // Saving does not happen in this call: the launcher's timer fires after 1 ms, so
    // TForm1::saveGame runs from the event loop once the present handler has returned.
    // armLoadTimer defers loading in the same way.
    TForm1::armOneShot(program_.launcher().savegame, 1);
}
void TForm3::armLoadTimer() {
    TForm1::armOneShot(program_.launcher().loadgame, 1);
}

void TForm3::showGameWindow() {
    if (!isVisible()) show();
}

bool TForm3::askOkCancel(const std::string& text) {
    return program_.dialogs.confirmOkCancel(this, utf8(text));
}

void TForm3::setButtonsFlat(bool flat) {
    for (QToolButton* button : {speedButton1_, speedButton2_}) {
        button->setAutoRaise(flat);
        setTextColor(button, flat ? QColor(Qt::white) : QColor(Qt::black));
    }
}

void TForm3::showMessage(const std::string& text) {
    program_.dialogs.message(this, utf8(text));
}
void TForm3::showErrorDialog(const std::string& text) {
    program_.dialogs.errorDialog(this, utf8(text));
}
void TForm3::endProgram() {
    program_.endProgram();
}

// Handlers

void TForm3::SpeedButton1Click() {
    nextAction(program_.game, *this);
}
void TForm3::SpeedButton2Click() {
    inventoryButton(program_.game, *this);
}

void TForm3::ListBox1Click() {
    // The current entry is null when the current row becomes -1, and then nothing has been chosen.
    QListWidgetItem* entry = listBox1_->currentItem();
    if (entry)
        inventoryEntryChosen(program_.game, *this, utf8ToCp1251(entry->text().toStdString()));
}

void TForm3::N3Click() {
    toggleSlideShow(program_.game, *this);
}

void TForm3::N6Click() {
    toggleFullScreen(program_.game, *this);
    // The click has already flipped the mark by itself. Setting it from the option afterwards
    // makes it show the mode in force, even if the toggle changed nothing.
    findChild<QAction*>("N6")->setChecked(program_.game.options.fullScreen);
}

// "Другое" has no interval of its own: choosing it changes neither the mark
// nor the interval.
void TForm3::chooseInterval(QAction* entry, int seconds) {
    if (seconds == 0) {
        // The exclusive group has already moved the mark to the clicked entry, so checking the
        // remembered one moves it back.
        markedInterval_->setChecked(true);
        return;
    }
    markedInterval_ = entry;
    chooseSlideInterval(program_.game, *this, seconds);
}

int TForm3::checkedAnswer() const {
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) {
        // Answers count from 1, so the second button gives 2, and 0 means that none is checked.
        // Button1Click passes the 0 on as well.
        if (radioButtons_[i]->isChecked()) return static_cast<int>(i) + 1;
    }
    return 0;
}

void TForm3::Button1Click() {
    choiceOk(program_.game, *this, checkedAnswer());
}
void TForm3::Button2Click() {
    // The field holds Unicode text, while the interpreter receives the name in code page 1251.
    nameOk(program_.game, *this, utf8ToCp1251(edit1_->text().toStdString()));
}

void TForm3::toggleDebugPanel() {
    const bool show = !panel3_->isVisible();
    panel3_->setVisible(show);
    // The refresh timer runs only while the panel is open. The first update comes one interval of
    // 100 ms after opening, and until then the labels keep their earlier text.
    if (show) {
        shower.start();
    } else {
        shower.stop();
    }
}

void TForm3::showerTimer() {
    const auto lines = debugLines(program_.game);
    // The number of lines comes from the interpreter and must not exceed the number of labels.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        debugLines_[i]->setText(utf8(lines[i]));
        debugLines_[i]->adjustSize();
    }
}

void TForm3::fillListing() {
    memo3_->clear();
    QStringList lines;
    for (const std::string& line : program_.game.scenario.scriptLines) {
        // Empty script lines are left out, so rows of the listing do not match script line
        // numbers: "a", "", "b" fills two rows.
        if (!line.empty()) lines << QString::fromStdString(cp1251ToUtf8(line));
    }
    memo3_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm3::Button4Click() {
    // The listing is a copy made at this moment. Button5Click makes a fresh one while the panel
    // stays open.
    fillListing();
    panel6_->show();
}

void TForm3::Button5Click() {
    fillListing();
}
void TForm3::Button3Click() {
    panel6_->hide();
}

void TForm3::N1Click() {
    TForm5& options = program_.optionsWindow();
    // An options window that is already open is brought to the front instead of being run modally
    // a second time.
    if (options.isVisible()) {
        options.raise();
        options.activateWindow();
    } else {
        options.showModally();
    }
}

void TForm3::N2Click() {
    if (!program_.dialogs.confirmYesNo(
            this, QStringLiteral("Вы действительно хотите перезапустить программу? "
                                 "(Весь несохраненный прогресс будет потерян)"))) {
        return;
    }
    // The program's own executable, started directly: no shell stands between.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    // The new process is detached and does not depend on this one, so this program can end right
    // after starting it.
    program_.endProgram();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes over the launcher's caption, so the window has the right title even when it is shown
    // for the first time after the caption was set.
    setWindowTitle(program_.launcher().windowTitle());
}

void TForm3::closeEvent(QCloseEvent* event) {
    event->accept();
    program_.endProgram();
}

// Key preview: "*" typed anywhere in this window toggles the debug panel and
// still reaches the control that has the focus.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    // False lets the event go on to its target. The filter returns it in every case, so it never
    // swallows a key.
    if (event->type() != QEvent::KeyPress) return false;
    // Qt can offer one key press to several objects in turn, such as the focused control and then
    // its parents. Counting it only at the control that receives it first keeps one "*" from
    // toggling the panel twice. Without a focused control the active window is the receiver.
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = focus ? focus : QApplication::activeWindow();
    // In full screen the client area is the top of its own tree, inside the view.
    if (watched != receiver || !receiver ||
        (receiver->window() != this && receiver->window() != stage_))
        return false;
    // Comparing the typed text and not a key code accepts "*" from the number pad as well as from
    // the main keys.
    if (static_cast<QKeyEvent*>(event)->text() == QStringLiteral("*"))
        program_.guard([this] { toggleDebugPanel(); });
    return false;
}

}  // namespace vkr::ui
