// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "accessibility.h"
#include "built_in_pictures.h"
#include "full_screen_stage.h"
#include "game_menu.h"
#include "interpreter/acts.h"
#include "interpreter/autosave.h"
#include "interpreter/debug.h"
#include "interpreter/flow.h"
#include "interpreter/inventory.h"
#include "interpreter/keys.h"
#include "interpreter/step.h"
#include "look.h"
#include "picture_view.h"
#include "pictures/picture_loader.h"
#include "scenario/messages.h"
#include "scenario/text.h"
#include "timers.h"
#include "window_host.h"
#include "window_texts.h"
#include "zoom.h"

namespace vkr::ui {
namespace {

using texts::qt;

// The three colours the window's look is built from.
const QColor kPanelColor = toQColor(14668501);
const QColor kFieldColor = toQColor(15854572);
const QColor kDescriptionColor = toQColor(14998236);

QFrame* panel(QWidget* parent, const char* name, const QRect& geometry, bool lowered) {
    auto* frame = place<QFrame>(parent, name, geometry);
    frame->setFrameStyle(QFrame::Panel | (lowered ? QFrame::Sunken : QFrame::Raised));
    setBackground(frame, kPanelColor);
    frame->hide();
    return frame;
}

// A line of the debug panel: it holds its whole text, and where the panel
// cuts it short it ends in "…" and shows the whole line as its tooltip.
class PanelLine : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

// A line of the panel as wide as its text, as far as the panel reaches.
void fitInPanel(QLabel* line) {
    line->adjustSize();
    const int room = line->parentWidget()->contentsRect().right() + 1 - line->x();
    line->resize(std::min(line->width(), room), line->height());
    line->setToolTip(line->width() < line->sizeHint().width() ? line->text() : QString());
}

template <class Label = QLabel>
Label* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
             const QFont& font) {
    auto* l = place<Label>(parent, name, geometry);
    l->setTextFormat(Qt::PlainText);  // scenario texts are shown as they stand
    l->setText(text);
    l->setFont(font);
    return l;
}

// A question or an answer as one spoken sentence: ended by its own mark, or a full stop.
QString asSentence(const QString& text) {
    const QString said = text.trimmed();
    if (said.isEmpty() || QStringLiteral(".!?…").contains(said.back())) return said;
    return said + QLatin1Char('.');
}

// A button's caption as a screen reader says it: without the arrows that
// captions draw with "<" and ">", which readers spell out sign by sign.
QString spokenCaption(const QString& caption) {
    QString said = caption;
    said.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    said = said.trimmed();
    return said.isEmpty() ? caption : said;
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
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(box, color);
    return box;
}

PictureView* picture(QWidget* parent, const char* name, const QRect& geometry) {
    return place<PictureView>(parent, name, geometry);
}

QString asText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The drawing layer as a transparent picture control draws it.
QImage drawingImage(const DrawingLayer& layer) {
    const std::vector<uint32_t> shown = layer.shownPixels();
    QImage image(DrawingLayer::kWidth, DrawingLayer::kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < DrawingLayer::kHeight; ++y) {
        std::copy_n(shown.begin() + y * DrawingLayer::kWidth, DrawingLayer::kWidth,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

}  // namespace

GameWindow::GameWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm3");
    setMainWindowFrame(this, {400, 390});
    setBackground(this, toQColor(0x00C0C0C0u));  // clSilver
    clientArea_ = place<QWidget>(this, "ClientArea", {0, 0, 400, 390});

    // Creation order is stacking order: pictures and push buttons first, then
    // the boxes and panels, which always lie above them.
    createPictureArea();
    createNarrationBox();
    createChoicePanel();
    createNamePanel();
    createInventoryPanels();
    createDebugPanels();
    announcer_ = new Announcer(this);  // beside the client area: in full screen too
    popupMenu_ = new GameMenu(host_, *this, *clientArea_);

    styledControls_ = {
        {"Memo1", narrationBox_},
        {"SpeedButton1", nextButton_},
        {"SpeedButton2", inventoryButton_},
        {"Panel1", choicePanel_},
        {"RadioButton1", answerButtons_[0]},
        {"RadioButton2", answerButtons_[1]},
        {"RadioButton3", answerButtons_[2]},
        {"RadioButton4", answerButtons_[3]},
        {"RichEdit1", questionBox_},
        {"Panel2", namePanel_},
        {"Edit1", nameField_},
        {"Panel3", debugPanel_},
        {"Label1", debugLines_[0]},
        {"Label2", debugLines_[1]},
        {"Label3", debugHeading_},
        {"Panel4", inventoryPanel_},
        {"ListBox1", inventoryList_},
        {"Panel5", itemCard_},
        {"Label5", itemCount_},
        {"Label6", itemName_},
        {"Memo2", itemDescription_},
    };
    fullScreen_ = std::make_unique<FullScreenStage>(
        *this, *clientArea_,
        std::vector<QWidget*>{backgroundPicture_, foregroundPicture_, drawingLayer_,
                              slideShowRunningMark_, slideShowPausedMark_, narrationBox_,
                              choicePanel_, namePanel_, debugPanel_, inventoryPanel_, itemCard_,
                              nextButton_, inventoryButton_});
    setReadingOrder();
    nameForScreenReaders();
    // Built when first needed: the options may have been read by then.
    setButtonsFlat(host_.game.options.transparentButtons);
    qApp->installEventFilter(this);
    centreOnScreen(this);
}

GameWindow::~GameWindow() {
    qApp->removeEventFilter(this);
}

template <class Handler>
void GameWindow::onClick(QPushButton* button, Handler handler) {
    connect(button, &QPushButton::clicked, this, host_.guarded(this, handler));
}

void GameWindow::createPictureArea() {
    backgroundPicture_ = picture(clientArea_, "Image1", {0, 0, 400, 300});
    drawingLayer_ = picture(clientArea_, "Image4", {0, 0, 401, 300});
    foregroundPicture_ = picture(clientArea_, "Image2", {96, 100, 200, 200});
    inventoryButton_ =
        speedButton(clientArea_, "SpeedButton2", {288, 278, 25, 23}, qt(texts::kInventory), true);
    inventoryButton_->hide();
    connect(inventoryButton_, &QToolButton::clicked, this,
            host_.guarded(this, &GameWindow::onInventoryClicked));
    nextButton_ = speedButton(clientArea_, "SpeedButton1", {320, 278, 80, 23},
                              qt(vkr::text::kNextButtonAtStart), false);
    connect(nextButton_, &QToolButton::clicked, this,
            host_.guarded(this, &GameWindow::onNextClicked));
    slideShowRunningMark_ = picture(clientArea_, "Image5", {360, 8, 33, 33});
    slideShowRunningMark_->setImage(host_.pictures().slideShowRunning());
    slideShowRunningMark_->hide();
    slideShowPausedMark_ = picture(clientArea_, "Image6", {360, 8, 33, 33});
    slideShowPausedMark_->setImage(host_.pictures().slideShowPaused());
    slideShowPausedMark_->hide();
    for (PictureView* view :
         {drawingLayer_, foregroundPicture_, slideShowRunningMark_, slideShowPausedMark_}) {
        openPopupMenuOn(view);
    }
}

void GameWindow::createNarrationBox() {
    narrationBox_ = textBox(clientArea_, "Memo1", {0, 300, 400, 90}, kPanelColor);
    narrationBox_->setFont(windowFont(13, true));
    openPopupMenuOn(narrationBox_);
}

void GameWindow::createChoicePanel() {
    choicePanel_ = panel(clientArea_, "Panel1", {24, 208, 217, 169}, true);
    questionBox_ = place<QTextEdit>(choicePanel_, "RichEdit1", {1, 1, 215, 65});
    questionBox_->setReadOnly(true);
    questionBox_->setFrameShape(QFrame::NoFrame);
    questionBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    questionBox_->setFont(windowFont(13, true));
    questionBox_->setPlainText(qt(vkr::text::kQuestionBoxAtStart));
    questionBox_->setContextMenuPolicy(Qt::NoContextMenu);
    setBackground(questionBox_, kPanelColor);
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    for (std::size_t i = 0; i < answerButtons_.size(); ++i) {
        const int top = 72 + 16 * static_cast<int>(i);
        answerButtons_[i] = place<QRadioButton>(choicePanel_, names[i], {8, top, 201, 17});
        answerButtons_[i]->setText(QString::fromLatin1(names[i]));
    }
    choiceOkButton_ =
        placeButton(choicePanel_, "Button1", {160, 136, 49, 25}, qt(texts::kChoiceOk));
    onClick(choiceOkButton_, &GameWindow::onChoiceOkClicked);
}

void GameWindow::createNamePanel() {
    namePanel_ = panel(clientArea_, "Panel2", {8, 234, 217, 57}, true);
    label(namePanel_, "Label4", {16, 8, 81, 13}, qt(texts::kEnterName), windowFont(11, true));
    nameField_ = place<QLineEdit>(namePanel_, "Edit1", {8, 24, 169, 21});
    setBackground(nameField_, kFieldColor);
    nameField_->setContextMenuPolicy(Qt::NoContextMenu);
    nameOkButton_ = placeButton(namePanel_, "Button2", {184, 24, 25, 21}, qt(texts::kNameOk));
    onClick(nameOkButton_, &GameWindow::onNameOkClicked);
    // Enter in the name field is the panel's OK, as a player expects.
    connect(nameField_, &QLineEdit::returnPressed, this,
            host_.guarded(this, &GameWindow::onNameOkClicked));
}

void GameWindow::createInventoryPanels() {
    inventoryPanel_ = panel(clientArea_, "Panel4", {276, 72, 121, 201}, false);
    inventoryList_ = place<QListWidget>(inventoryPanel_, "ListBox1", {8, 8, 105, 185});
    setBackground(inventoryList_, kFieldColor);
    setEntryHeight(inventoryList_, 13);
    connect(inventoryList_, &QListWidget::currentRowChanged, this,
            host_.guarded(this, &GameWindow::onItemChosen));

    itemCard_ = panel(clientArea_, "Panel5", {48, 72, 225, 129}, false);
    itemPicture_ = picture(itemCard_, "Image3", {136, 16, 81, 81});
    itemCount_ = label(itemCard_, "Label5", {136, 110, 52, 13}, QStringLiteral("Label5"),
                       windowFont(11, true));
    itemName_ =
        label(itemCard_, "Label6", {8, 6, 120, 13}, QStringLiteral("Label6"), windowFont(11, true));
    for (auto [name, top] : {std::pair{"Bevel1", 8}, std::pair{"Bevel2", 104}}) {
        place<QFrame>(itemCard_, name, {136, top, 81, 9})
            ->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    }
    sizeFollowsText(itemCount_);
    sizeFollowsText(itemName_);
    itemDescription_ = textBox(itemCard_, "Memo2", {8, 24, 121, 97}, kDescriptionColor);
    itemDescription_->setFrameShape(QFrame::NoFrame);
    itemDescription_->setContextMenuPolicy(Qt::NoContextMenu);
}

void GameWindow::createDebugPanels() {
    debugPanel_ = panel(clientArea_, "Panel3", {8, 8, 313, 65}, false);
    debugHeading_ = label(debugPanel_, "Label3", {5, 0, 76, 20}, qt(texts::kDebugHeading),
                          windowFont(16, true));
    setTextColor(debugHeading_, toQColor(0x000080u));  // clMaroon
    debugLines_[0] = label<PanelLine>(debugPanel_, "Label1", {8, 18, 44, 13},
                                      qt(texts::kDebugStepAtStart), windowFont(11));
    debugLines_[1] = label<PanelLine>(debugPanel_, "Label2", {8, 32, 66, 13},
                                      qt(texts::kDebugLineAtStart), windowFont(11));
    // The state line is as long as the panel is wide once its numbers grow:
    // a slightly narrower face keeps it whole.
    QFont stateFont = windowFont(11);
    stateFont.setStretch(90);
    debugLines_[2] = label<PanelLine>(debugPanel_, "Label7", {8, 48, 32, 13},
                                      QStringLiteral("Label7"), stateFont);
    for (QLabel* line : debugLines_)
        sizeFollowsText(line);
    onClick(placeButton(debugPanel_, "Button4", {248, 8, 59, 17}, qt(texts::kListing)),
            &GameWindow::onListingClicked);
    // Beside the heading, where the panel has room: a failed autosave.
    autosaveStatus_ = label(debugPanel_, "AutosaveStatus", {88, 4, 156, 13}, {}, windowFont(11));
    setTextColor(autosaveStatus_, toQColor(0x000080u));
    openPopupMenuOn(debugPanel_);

    listingPanel_ = panel(clientArea_, "Panel6", {8, 80, 385, 209}, false);
    listing_ = place<QPlainTextEdit>(listingPanel_, "Memo3", {8, 8, 369, 193});
    listing_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listing_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listing_->setLineWrapMode(QPlainTextEdit::NoWrap);
    listing_->setContextMenuPolicy(Qt::NoContextMenu);
    closeListingButton_ =
        placeButton(listingPanel_, "Button3", {368, 0, 17, 17}, qt(texts::kCloseListing));
    onClick(closeListingButton_, &GameWindow::onCloseListingClicked);
    refreshListingButton_ =
        placeButton(listingPanel_, "Button5", {0, 0, 57, 17}, qt(texts::kRefreshListing));
    onClick(refreshListingButton_, &GameWindow::onRefreshListingClicked);
}

void GameWindow::nameForScreenReaders() {
    using namespace texts::spoken;
    using vkr::ui::nameForScreenReaders;
    nameForScreenReaders(backgroundPicture_, kBackground);
    nameForScreenReaders(drawingLayer_, kDrawing);
    nameForScreenReaders(foregroundPicture_, kForeground);
    nameForScreenReaders(inventoryButton_, kInventoryButton, kInventoryButtonHelp);
    // Named by its caption, which a scenario may change.
    nextButton_->setAccessibleName(spokenCaption(nextButton_->text()));
    nextButton_->setAccessibleDescription(qt(kNextHelp));
    nameForScreenReaders(slideShowRunningMark_, kSlideShowRunning);
    nameForScreenReaders(slideShowPausedMark_, kSlideShowPaused);
    nameForScreenReaders(narrationBox_, kNarration);
    nameForScreenReaders(choicePanel_, kQuestionPanel);
    nameForScreenReaders(questionBox_, kQuestionText);
    for (std::size_t i = 0; i < answerButtons_.size(); ++i)
        answerButtons_[i]->setAccessibleDescription(qt(kAnswerHelp).arg(i + 1));
    nameForScreenReaders(choiceOkButton_, kAnswer, kAnswerOkHelp);
    nameForScreenReaders(namePanel_, kNamePanel);
    nameForScreenReaders(nameField_, kName);
    nameForScreenReaders(nameOkButton_, kNameOk, kNameOkHelp);
    nameForScreenReaders(inventoryPanel_, kInventoryPanel);
    nameForScreenReaders(inventoryList_, kInventoryList);
    nameForScreenReaders(itemCard_, kItemCard);
    nameForScreenReaders(itemPicture_, kItemPicture);
    nameForScreenReaders(itemCount_, kItemCount);
    nameForScreenReaders(itemName_, kItemName);
    nameForScreenReaders(itemDescription_, kItemDescription);
    nameForScreenReaders(itemCard_->findChild<QFrame*>("Bevel1"), kItemPictureTop);
    nameForScreenReaders(itemCard_->findChild<QFrame*>("Bevel2"), kItemPictureBottom);
    nameForScreenReaders(debugPanel_, kDebugPanel);
    nameForScreenReaders(listingPanel_, kListingPanel);
    nameForScreenReaders(listing_, kListingText);
    nameForScreenReaders(closeListingButton_, kCloseListing);
    nameForScreenReaders(refreshListingButton_, kRefreshListing);
}

// Tab goes the way a player reads: the story, the question and its answers,
// the name, the inventory, then Next; hidden controls are passed over.
void GameWindow::setReadingOrder() {
    for (QToolButton* button : {inventoryButton_, nextButton_})
        button->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {narrationBox_,     questionBox_,      answerButtons_[0],
                              answerButtons_[1], answerButtons_[2], answerButtons_[3],
                              choiceOkButton_,   nameField_,        nameOkButton_,
                              inventoryList_,    itemDescription_,  inventoryButton_,
                              nextButton_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void GameWindow::openPopupMenuOn(QWidget* control) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { popupMenu_->popup(control->mapToGlobal(at)); });
}

// What the script and the loads change.

void GameWindow::setNextEnabled(bool enabled) {
    nextButton_->setEnabled(enabled);
}

bool GameWindow::isNextEnabled() const {
    return nextButton_->isEnabled();
}
void GameWindow::setNarration(const std::string& text) {
    narrationBox_->setPlainText(asText(text));
    if (!text.empty()) tellStory(narrationBox_, asText(text));
}

void GameWindow::appendNarration(const std::string& line) {
    narrationBox_->appendPlainText(asText(line));
    tellStory(narrationBox_, asText(line));
}

// What is new in the story goes to screen readers, and is read aloud when
// the player asked for it.
void GameWindow::tellStory(QWidget* source, const QString& text) {
    announcer_->tell(source, text);
    host_.readAloud(text);
}

// The focus follows the story: to the question, the name field, or the
// narration, so that a screen reader reads on from there.
QWidget* GameWindow::storyControl(const QWidget* leaving) const {
    if (isChoiceShown() && choicePanel_ != leaving) return questionBox_;
    if (isNameEntryShown() && namePanel_ != leaving) return nameField_;
    return narrationBox_;
}

void GameWindow::focusStory() {
    storyControl(nullptr)->setFocus();
}

void GameWindow::showChoice(const ChoicePanel& panel) {
    const QString question = asText(panel.question);
    questionBox_->setPlainText(question);
    for (std::size_t i = 0; i < answerButtons_.size(); ++i) {
        QRadioButton* answer = answerButtons_[i];
        answer->setText(literalCaption(asText(panel.answers[i])));
        answer->setVisible(panel.shown[i]);
        answer->setAutoExclusive(false);
        answer->setChecked(false);
        answer->setAutoExclusive(true);
    }
    choicePanel_->show();
    focusStory();
    QStringList spoken{asSentence(qt(texts::spoken::kQuestionAnnounced).arg(question))};
    for (std::size_t i = 0; i < panel.answers.size(); ++i) {
        if (panel.shown[i])
            spoken << asSentence(
                qt(texts::spoken::kAnswerAnnounced).arg(i + 1).arg(asText(panel.answers[i])));
    }
    tellStory(choicePanel_, spoken.join(QLatin1Char(' ')));
}

// A panel that goes while it holds the focus leaves it on the story, not on
// whichever button follows in the reading order, which Space and Enter
// would then press.
void GameWindow::hidePanel(QWidget* panel) {
    if (panel->isAncestorOf(QApplication::focusWidget())) storyControl(panel)->setFocus();
    panel->hide();
}

void GameWindow::hideChoice() {
    hidePanel(choicePanel_);
}
bool GameWindow::isChoiceShown() const {
    return !choicePanel_->isHidden();
}

bool GameWindow::isAnswerShown(int answer) const {
    return answer >= 1 && answer <= 4 &&
           !answerButtons_[static_cast<std::size_t>(answer - 1)]->isHidden();
}

void GameWindow::checkAnswer(int answer) {
    QRadioButton* button = answerButtons_[static_cast<std::size_t>(answer - 1)];
    button->setChecked(true);
    button->setFocus(Qt::ShortcutFocusReason);
}

void GameWindow::showNameEntry(const std::string& suggested) {
    nameField_->clear();
    nameField_->setText(asText(suggested));
    namePanel_->show();
    focusStory();
    tellStory(namePanel_,
              qt(texts::spoken::kNameAsked).arg(qt(texts::kEnterName), asText(suggested)));
}

void GameWindow::hideNameEntry() {
    hidePanel(namePanel_);
}
bool GameWindow::isNameEntryShown() const {
    return !namePanel_->isHidden();
}

std::string GameWindow::typedName() const {
    return nameField_->text().toStdString();
}

void GameWindow::reportAutosaveFailure(const std::string& utf8) {
    const QString text = asText(utf8);
    autosaveStatus_->setText(
        autosaveStatus_->fontMetrics().elidedText(text, Qt::ElideMiddle, autosaveStatus_->width()));
    autosaveStatus_->setToolTip(text);
}

void GameWindow::showInventoryList(const std::vector<std::string>& names) {
    inventoryPanel_->show();
    itemCard_->hide();
    // Filling the list is no choice of an entry.
    const QSignalBlocker quiet(inventoryList_);
    inventoryList_->clear();
    for (const std::string& name : names) {
        auto* entry = new QListWidgetItem(asText(name), inventoryList_);
        entry->setSizeHint(QSize(0, entryHeight(inventoryList_)));
    }
    // The arrow keys go through the list at once; taking the focus makes the
    // first entry current, which is no choice either, and is undone.
    inventoryList_->setFocus();
    inventoryList_->setCurrentRow(-1);
}

bool GameWindow::isInventoryListShown() const {
    return !inventoryPanel_->isHidden();
}

void GameWindow::showItemCard(const ItemCard& card) {
    itemPicture_->setImage(card.picture ? host_.scenarioPicture(*card.picture).image
                                        : host_.pictures().placeholder().image);
    const QString count = asText(card.count);
    const QString name = asText(card.name);
    const QString description = asText(card.description);
    itemCount_->setText(count);
    itemCount_->adjustSize();
    itemName_->setText(name);
    itemName_->adjustSize();
    itemDescription_->setPlainText(description);
    itemCard_->show();
    tellStory(itemCard_, qt(texts::spoken::kItemAnnounced).arg(name, count, description));
}

bool GameWindow::isItemCardShown() const {
    return !itemCard_->isHidden();
}
void GameWindow::hideItemCard() {
    if (itemCard_->isAncestorOf(QApplication::focusWidget())) inventoryList_->setFocus();
    itemCard_->hide();
}

void GameWindow::hideInventory() {
    hidePanel(inventoryPanel_);
    hidePanel(itemCard_);
}

void GameWindow::setInventoryButtonVisible(bool visible) {
    inventoryButton_->setVisible(visible);
}

bool GameWindow::isInventoryButtonShown() const {
    return !inventoryButton_->isHidden();
}

void GameWindow::showBackground(const std::filesystem::path& file) {
    backgroundPicture_->setImage(host_.scenarioPicture(file).image);
}
void GameWindow::showForeground(const std::filesystem::path& file) {
    foregroundPicture_->setImage(transparentImage(host_.scenarioPicture(file)));
}
void GameWindow::clearForeground() {
    foregroundPicture_->setImage(transparentImage(host_.pictures().blank()));
}

void GameWindow::showDrawing(const DrawingLayer& layer) {
    drawingLayer_->setImage(layer.content() == DrawingLayer::Content::Bitmap
                                ? drawingImage(layer)
                                : transparentImage(host_.pictures().blank()));
}

// The shake moves the picture by pixels of the scenario, scaled by the zoom.
void GameWindow::moveBackground(int dx, int dy) {
    backgroundPicture_->move((fullScreen_->layoutOrigin() + QPoint(dx, dy)) * zoomOf(this));
}

void GameWindow::setNextCaption(const std::string& utf8) {
    const QString caption = asText(utf8);
    nextButton_->setText(literalCaption(caption));
    nextButton_->setAccessibleName(spokenCaption(caption));
}
void GameWindow::setNarrationColor(uint32_t color) {
    setBackground(narrationBox_, toQColor(color));
}
void GameWindow::setNarrationTextColor(uint32_t color) {
    setTextColor(narrationBox_, toQColor(color));
}

void GameWindow::setNarrationFont(const std::string& face) {
    QFont font = narrationBox_->font();
    font.setFamily(hostFontFamily(asText(face)));
    narrationBox_->setFont(font);
}

void GameWindow::setControlColor(std::string_view control, ColorRole role, uint32_t color) {
    const auto found = styledControls_.find(control);
    if (found == styledControls_.end()) return;
    if (role == ColorRole::Background) {
        setBackground(found->second, toQColor(color));
    } else {
        setTextColor(found->second, toQColor(color));
    }
}

void GameWindow::setSlideShowChecked(bool checked) {
    popupMenu_->setSlideShowChecked(checked);
}
void GameWindow::markOtherSlideInterval() {
    popupMenu_->markOtherSlideInterval();
}

void GameWindow::showSlideShowMark(SlideShowMark mark) {
    slideShowRunningMark_->setVisible(mark == SlideShowMark::Running);
    slideShowPausedMark_->setVisible(mark == SlideShowMark::Paused);
}

void GameWindow::setGoBackEnabled(bool enabled) {
    popupMenu_->setGoBackEnabled(enabled);
}

void GameWindow::showOnBlack() {
    show();
    setBackground(this, Qt::black);
}

bool GameWindow::isFullScreen() const {
    return fullScreen_->isShown();
}
// Full screen shows the layout of zoom 1 scaled to the screen; the window's
// zoom comes back when it leaves.
void GameWindow::enterFullScreen(int, int) {
    applyZoom(*this, 1);
    fullScreen_->enter();
}

void GameWindow::leaveFullScreen() {
    fullScreen_->leave();
    applyZoom(*this, host_.zoom());
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fullScreen_->fit();
}

void GameWindow::setButtonsFlat(bool flat) {
    for (QToolButton* button : {nextButton_, inventoryButton_}) {
        button->setAutoRaise(flat);
        setTextColor(button, flat ? QColor(Qt::white) : QColor(Qt::black));
    }
}

// The controls' handlers.

// Each handler of the player's acts also records the act, for a recording
// of the play that vkr-walk replays.
// Going on ends the reading aloud of what the player leaves behind.
void GameWindow::onNextClicked() {
    host_.stopReadingAloud();
    host_.recordAct(QString::fromStdString(actLine(ActKind::Next)));
    nextAction(host_.game, host_.screen());
}

void GameWindow::onInventoryClicked() {
    host_.recordAct(QString::fromStdString(actLine(ActKind::Inventory)));
    inventoryButton(host_.game, host_.screen());
}

void GameWindow::onItemChosen() {
    QListWidgetItem* entry = inventoryList_->currentItem();
    if (!entry) return;
    host_.recordAct(QString::fromStdString(actLine(ActKind::Item, entry->text().toStdString())));
    inventoryEntryChosen(host_.game, host_.screen(), utf8ToCp1251(entry->text().toStdString()));
}

int GameWindow::checkedAnswer() const {
    for (std::size_t i = 0; i < answerButtons_.size(); ++i) {
        if (answerButtons_[i]->isChecked()) return static_cast<int>(i) + 1;
    }
    return 0;
}

void GameWindow::onChoiceOkClicked() {
    host_.stopReadingAloud();
    host_.recordAct(
        QString::fromStdString(actLine(ActKind::Choose, std::to_string(checkedAnswer()))));
    choiceOk(host_.game, host_.screen(), checkedAnswer());
}

void GameWindow::onNameOkClicked() {
    host_.stopReadingAloud();
    host_.recordAct(
        QString::fromStdString(actLine(ActKind::Name, nameField_->text().toStdString())));
    nameOk(host_.game, host_.screen(), utf8ToCp1251(nameField_->text().toStdString()));
}

void GameWindow::toggleDebugPanel() {
    const bool show = !debugPanel_->isVisible();
    show ? debugPanel_->show() : hidePanel(debugPanel_);
    host_.timers().setRunning(host_.timers().shower, show);
}

void GameWindow::refreshDebugPanel() {
    const auto lines = debugLines(host_.game);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        debugLines_[i]->setText(asText(lines[i]));
        fitInPanel(debugLines_[i]);
    }
}

void GameWindow::fillListing() {
    listing_->clear();
    QStringList lines;
    for (const std::string& line : host_.game.scenario.scriptLines) {
        if (!line.empty()) lines << asText(cp1251ToUtf8(line));
    }
    listing_->setPlainText(lines.join(QLatin1Char('\n')));
}

void GameWindow::onListingClicked() {
    fillListing();
    listingPanel_->show();
}

void GameWindow::onRefreshListingClicked() {
    fillListing();
}
void GameWindow::onCloseListingClicked() {
    hidePanel(listingPanel_);
}
void GameWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setWindowTitle(host_.launcherCaption());
}

// The game is autosaved before the program ends, as the player left it.
void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    host_.guard([this] { autosave(host_.game, host_.screen()); });
    host_.endProgram();
}

namespace {

// The key of keyboard play a key press stands for, if any. "I" is also the
// key that gives "Ш" in a Russian layout.
std::optional<Key> playKey(const QKeyEvent& press) {
    if (press.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return std::nullopt;
    switch (press.key()) {
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Return;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_1:
            return Key::Answer1;
        case Qt::Key_2:
            return Key::Answer2;
        case Qt::Key_3:
            return Key::Answer3;
        case Qt::Key_4:
            return Key::Answer4;
        case Qt::Key_I:
            return Key::Inventory;
        case Qt::Key_F11:
            return Key::FullScreen;
    }
    if (press.text().compare(QStringLiteral("ш"), Qt::CaseInsensitive) == 0) return Key::Inventory;
    return std::nullopt;
}

// The keys that open a control's menu: Menu, and Shift+F10.
bool opensPopupMenu(const QKeyEvent& press) {
    return press.key() == Qt::Key_Menu ||
           (press.key() == Qt::Key_F10 && press.modifiers() == Qt::ShiftModifier);
}

// The push or tool button that has the focus: Space and Enter press it
// rather than Next. An answer takes Space itself, and Enter is its panel's OK.
QAbstractButton* focusedButton(QWidget* focus) {
    auto* button = qobject_cast<QAbstractButton*>(focus);
    return button && !qobject_cast<QRadioButton*>(button) ? button : nullptr;
}

}  // namespace

// What a key does now, as an act of vkr-walk: the act itself where it is
// one, so that a replay does what the player did whatever a field holds.
QString GameWindow::actOfKey(Key key) const {
    switch (key) {
        case Key::Return:
            if (isChoiceShown())
                return QString::fromStdString(
                    actLine(ActKind::Choose, std::to_string(checkedAnswer())));
            if (isNameEntryShown())
                return QString::fromStdString(
                    actLine(ActKind::Name, nameField_->text().toStdString()));
            return QString::fromStdString(actLine(ActKind::Next));
        case Key::Space:
            return QString::fromStdString(actLine(ActKind::Next));
        case Key::Inventory:
            return QString::fromStdString(actLine(ActKind::Inventory));
        case Key::FullScreen:
            return QString::fromStdString(actLine(ActKind::FullScreen));
        case Key::Escape:
            return QString::fromStdString(actLine(ActKind::Key, "Escape"));
        default:
            return QString::fromStdString(actLine(
                ActKind::Key,
                std::to_string(static_cast<int>(key) - static_cast<int>(Key::Answer1) + 1)));
    }
}

// Key preview: "*" typed anywhere in this window toggles the debug panel and
// still reaches the control that has the focus; the menu keys open the
// pop-up menu wherever the focus is, over the narration. The keys of keyboard
// play act when no box is open and the focus is in no field that takes
// typing, nor on a button that Space or Enter presses; a key that acted goes
// no further.
bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = focus ? focus : QApplication::activeWindow();
    // In full screen the client area is the top of its own tree, inside the view.
    if (watched != receiver || !receiver ||
        (receiver->window() != this && receiver->window() != clientArea_)) {
        return false;
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->text() == QStringLiteral("*")) host_.guard([this] { toggleDebugPanel(); });
    if (opensPopupMenu(*press) && !QApplication::activeModalWidget()) {
        popupMenu_->popup(isFullScreen() ? mapToGlobal(rect().center())
                                         : narrationBox_->mapToGlobal(QPoint(8, 8)));
        return true;
    }
    const bool typing = (receiver == nameField_ && isNameEntryShown()) ||
                        (receiver == listing_ && !listingPanel_->isHidden());
    if (QApplication::activeModalWidget() || typing) return false;
    const std::optional<Key> key = playKey(*press);
    if (!key) return false;
    if (auto* button = focusedButton(receiver);
        button && (*key == Key::Space || *key == Key::Return)) {
        // Outside a dialog a button takes Space itself, and Enter from here.
        if (*key == Key::Return) button->click();
        return *key == Key::Return;
    }
    if (!keyActs(host_.screen(), *key)) return false;
    // Recorded before it acts, as a button's click is: the acts of a box it
    // opens come after it.
    host_.recordAct(actOfKey(*key));
    if (*key == Key::Space || *key == Key::Return) host_.stopReadingAloud();
    host_.guard([&] { pressKey(host_.game, host_.screen(), *key); });
    popupMenu_->showFullScreenMode();
    return true;
}

}  // namespace vkr::ui
